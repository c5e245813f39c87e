// The two phases of the clipboard export. Each call of the service answers 0 for failure
// and anything else for success.
#include "shell/clipboard_export.hpp"

namespace exprasm {

bool ClipboardClear(ClipboardService& clipboard) {
  if (clipboard.Open() == 0) return false;
  bool succeeded = clipboard.Empty() != 0;
  if (clipboard.Close() == 0) succeeded = false;
  return succeeded;
}

void ClipboardPutText(ClipboardService& clipboard, int format, std::string_view data,
                      std::uint32_t size) {
  if (clipboard.Open() == 0) return;
  // Neither of the remaining answers changes what happens next.
  clipboard.SetData(format, data, size);
  clipboard.Close();
}

void ClipboardExport(ClipboardService& clipboard, const std::string& text) {
  if (!ClipboardClear(clipboard)) return;
  std::string clipboardText = text;
  clipboardText.push_back('\0');
  ClipboardPutText(clipboard, kClipboardOemText, clipboardText,
                   static_cast<std::uint32_t>(clipboardText.size()));
}

}  // namespace exprasm
