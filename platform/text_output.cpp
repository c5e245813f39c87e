// Splitting standard output at CR LF. A lone CR or LF is not a line break of the
// generated text; it is shown as its glyph like any other byte.
#include "platform/text_output.hpp"

#include <utility>

namespace exprasm {

TextOutput::TextOutput(std::function<void(std::string_view)> print, std::function<void()> newLine,
                       std::function<void()> flush)
    : print_(std::move(print)), newLine_(std::move(newLine)), flush_(std::move(flush)) {}

void TextOutput::Write(std::string_view bytes) {
  if (heldCarriageReturn_ && !bytes.empty()) {
    heldCarriageReturn_ = false;
    if (bytes.front() == '\n') {
      newLine_();
      bytes.remove_prefix(1);
    } else {
      print_("\r");
    }
  }
  while (!bytes.empty()) {
    std::size_t cr = bytes.find('\r');
    if (cr == std::string_view::npos) {
      print_(bytes);
      return;
    }
    if (cr > 0) print_(bytes.substr(0, cr));
    if (cr + 1 == bytes.size()) {
      heldCarriageReturn_ = true;
      return;
    }
    if (bytes[cr + 1] == '\n') {
      newLine_();
      bytes.remove_prefix(cr + 2);
    } else {
      print_("\r");
      bytes.remove_prefix(cr + 1);
    }
  }
}

void TextOutput::Flush() {
  if (heldCarriageReturn_) {
    heldCarriageReturn_ = false;
    print_("\r");
  }
  flush_();
}

}  // namespace exprasm
