// The page's way into the compiler: a C interface over Playground, called by the page's
// script through the WebAssembly module's exports. The script writes its input as UTF-8
// into the room that the session gives it, compiles, and reads each line's texts where
// they lie. A C interface needs no generated glue that evaluates code, so the page can
// forbid that in its content security policy.
#include <string>

#include "web/playground.hpp"

namespace {

// What the page holds through a handle: the compiler and the room for its input.
struct PageSession {
  exprasm::Playground Compiler;
  std::string Input;
};

// The texts of a line, by the numbers the script uses.
enum Field : int { kScreen = 0, kMessages = 1, kOutput = 2 };

// Bits of a line's state, by the script's numbers.
enum LineState : int { kCompiled = 1, kRejected = 2, kFlagged = 4 };

const exprasm::PlaygroundLine* LineAt(const PageSession* session, int index) {
  const auto& lines = session->Compiler.Lines();
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(index)];
}

const std::string* TextOf(const PageSession* session, int index, int field) {
  const exprasm::PlaygroundLine* line = LineAt(session, index);
  if (line == nullptr) return nullptr;
  switch (field) {
    case kScreen:
      return &line->Screen;
    case kMessages:
      return &line->Messages;
    case kOutput:
      return &line->Output;
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" {

PageSession* exprasm_open() {
  return new PageSession;
}

void exprasm_close(PageSession* session) {
  delete session;
}

// Room for `size` bytes of input, valid until the next call on the session.
char* exprasm_input(PageSession* session, int size) {
  session->Input.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return session->Input.data();
}

// Compiles the input as one batch run; returns the number of lines.
int exprasm_compile(PageSession* session) {
  session->Compiler.CompileRun(session->Input);
  return static_cast<int>(session->Compiler.Lines().size());
}

const char* exprasm_text(PageSession* session, int line, int field) {
  const std::string* text = TextOf(session, line, field);
  return text == nullptr ? "" : text->data();
}

int exprasm_text_size(PageSession* session, int line, int field) {
  const std::string* text = TextOf(session, line, field);
  return text == nullptr ? 0 : static_cast<int>(text->size());
}

int exprasm_line_state(PageSession* session, int line) {
  const exprasm::PlaygroundLine* shown = LineAt(session, line);
  if (shown == nullptr) return 0;
  return (shown->Compiled ? kCompiled : 0) | (shown->Rejected ? kRejected : 0) |
         (shown->Flagged ? kFlagged : 0);
}

}  // extern "C"
