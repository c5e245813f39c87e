// From generated text to nasm source, and from there through nasm to machine code.
#include "tests/execution/assembled_code.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace exprasm::testing {

namespace {

// Each cell has a slot of its own, so that the bytes around it are the random ones the
// machine puts there and a wider read of the cell shows.
constexpr std::uint16_t kFirstCell = 0x0100;
constexpr std::uint16_t kCellSlot = 16;

bool IsTypeChar(char c) {
  return c == '?' || c == '%' || c == '&';
}

int WidthOf(char typeChar) {
  if (typeChar == '?') return 1;
  if (typeChar == '%') return 2;
  return 4;
}

const char* SizeName(int width) {
  if (width == 1) return "byte";
  if (width == 2) return "word";
  return "dword";
}

std::uint32_t Truncated(std::uint64_t value, int width) {
  return width == 4 ? static_cast<std::uint32_t>(value)
                    : static_cast<std::uint32_t>(value & ((std::uint64_t{1} << (8 * width)) - 1));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// The value of a number such as 300? in its width: digits, then the type character.
std::optional<std::uint32_t> NumberValue(std::string_view operand) {
  const std::string_view digits = operand.substr(0, operand.size() - 1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = (value * 10 + static_cast<std::uint64_t>(c - '0')) & 0xFFFFFFFFu;
  }
  return Truncated(value, WidthOf(operand.back()));
}

class Translation {
 public:
  explicit Translation(AssembledCode& code) : code_(code) {}

  // One line of the generated text as a line of nasm source, the line itself behind it
  // as a comment; false, with the reason in code_.Error, for a line that is no code.
  bool Line(std::string_view line, std::string& out) {
    if (line.empty()) return Fail("an empty line");
    if (!line.starts_with("! ")) {
      if (line.back() != ':' || line.find(' ') != std::string_view::npos)
        return Fail("a line that is neither instruction nor label: " + std::string(line));
      out.append(line).append("\n");
      return true;
    }
    const std::string_view rest = Trimmed(line.substr(2));
    const std::size_t blank = rest.find(' ');
    const std::string mnemonic(rest.substr(0, blank));
    std::vector<std::string_view> operands;
    if (blank != std::string_view::npos) {
      std::string_view list = rest.substr(blank + 1);
      while (true) {
        const std::size_t comma = list.find(',');
        operands.push_back(Trimmed(list.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }

    std::string instruction;
    if ((mnemonic == "MUL" || mnemonic == "DIV" || mnemonic == "IDIV") && operands.size() == 2) {
      // "DIV AL, B?" is written with the accumulator; the instruction names only B?.
      instruction = mnemonic + " " + Operand(operands[1], kNoImmediate);
    } else if (mnemonic == "CALL" && operands.size() == 1) {
      // The routines end with RETF: the call is far, into the one code segment.
      instruction = "CALL " + std::to_string(kCodeSegment) + ":" + std::string(operands[0]);
    } else {
      const Use use = mnemonic == "PUSH" ? kPush : HasImmediateForm(mnemonic) ? kAny : kNoImmediate;
      instruction = mnemonic;
      for (std::size_t i = 0; i < operands.size(); ++i)
        instruction += (i == 0 ? " " : ", ") + Operand(operands[i], use);
    }
    out.append(instruction).append("  ; ").append(line).append("\n");
    return code_.Error.empty();
  }

 private:
  enum Use { kAny, kNoImmediate, kPush };

  static bool HasImmediateForm(const std::string& mnemonic) {
    for (const char* m : {"MOV", "ADD", "SUB", "AND", "OR", "XOR", "CMP", "IMUL"})
      if (mnemonic == m) return true;
    return false;
  }

  bool Fail(std::string why) {
    code_.Error = std::move(why);
    return false;
  }

  // A register, a stack slot or a label stays as written; a typed operand becomes its
  // cell, or the number itself where the instruction takes an immediate. A stack push is
  // never narrower than a word, so a byte cell is pushed with the byte behind it.
  std::string Operand(std::string_view operand, Use use) {
    if (operand.empty() || !IsTypeChar(operand.back())) return std::string(operand);
    const int width = WidthOf(operand.back());
    const int size = use == kPush ? std::max(width, 2) : width;
    const std::optional<std::uint32_t> number = NumberValue(operand);
    if (number && use != kNoImmediate) {
      const std::string value = std::to_string(*number);
      return use == kPush ? std::string(SizeName(size)) + " " + value : value;
    }
    std::ostringstream memory;
    memory << SizeName(size) << " [0x" << std::hex << CellOf(operand, width, number).Offset << "]";
    return memory.str();
  }

  const Cell& CellOf(std::string_view name, int width, std::optional<std::uint32_t> number) {
    for (const Cell& cell : code_.Cells)
      if (cell.Name == name) return cell;
    const auto offset = static_cast<std::uint16_t>(kFirstCell + kCellSlot * code_.Cells.size());
    code_.Cells.push_back(
        {std::string(name), width, offset, number.has_value(), number.value_or(0)});
    return code_.Cells.back();
  }

  AssembledCode& code_;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

AssembledCode TranslateGeneratedText(std::string_view text) {
  AssembledCode code;
  // 16-bit code for a 386: the long forms use the 32-bit registers.
  code.Source = "BITS 16\nCPU 386\n";
  if (!text.starts_with("\r\n")) {
    code.Error = "the text does not start with CR LF";
    return code;
  }
  Translation translation(code);
  std::size_t start = 2;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    if (!translation.Line(text.substr(start, end - start), code.Source)) return code;
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return code;
}

Assembler::Assembler() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/exprasm-execution-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
}

Assembler::~Assembler() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

AssembledCode Assembler::Assemble(std::string_view text) {
  AssembledCode code = TranslateGeneratedText(text);
  if (!code.Error.empty()) return code;

  const std::filesystem::path dir(directory_);
  const std::string source = (dir / "code.asm").string();
  const std::string binary = (dir / "code.bin").string();
  const std::string errors = (dir / "nasm.err").string();
  std::filesystem::remove(binary);
  std::ofstream(source, std::ios::binary) << code.Source;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::array<std::string, 7> args = {EXPRASM_NASM, "-f", "bin", "-Werror", "-o", binary, source};
  std::array<char*, args.size() + 1> argv{};
  for (std::size_t i = 0; i < args.size(); ++i)
    argv[i] = args[i].data();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    code.Error = "nasm could not be started";
    return code;
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    code.Error = "nasm: " + ReadFile(errors);
    return code;
  }
  const std::string bytes = ReadFile(binary);
  code.Code.assign(bytes.begin(), bytes.end());
  return code;
}

}  // namespace exprasm::testing
