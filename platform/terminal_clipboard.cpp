// The terminal's clipboard service. Lines are joined with LF alone: that is what an
// editor on this system expects when the text is pasted, while the generated text's
// CR LF is the line break of the PC it was made for.
#include "platform/terminal_clipboard.hpp"

#include <algorithm>

#include "platform/base64.hpp"
#include "platform/cp437.hpp"
#include "platform/escape_sequences.hpp"

namespace exprasm {

std::string ClipboardUtf8(std::string_view data, std::uint32_t size) {
  data = data.substr(0, std::min<std::size_t>(data.size(), size));
  if (!data.empty() && data.back() == '\0') data.remove_suffix(1);
  std::string utf8;
  utf8.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
      utf8 += '\n';
      ++i;
    } else {
      AppendGlyphs(data.substr(i, 1), GlyphEncoding::kUtf8, utf8);
    }
  }
  return utf8;
}

std::string ClipboardControlString(std::string_view utf8) {
  std::string control;
  AppendClipboardText(EncodeBase64(utf8), control);
  return control;
}

int TerminalClipboard::SetData(int /*format*/, std::string_view data, std::uint32_t size) {
  std::string utf8 = ClipboardUtf8(data, size);
  console_.WriteControl(ClipboardControlString(utf8));
  console_.Flush();
  desktop_.Hand(utf8);
  return 1;
}

}  // namespace exprasm
