// Puts the generated text of an expression on the clipboard in two phases: first empty the
// clipboard, then set the text. A failing call only ends the export early; nobody is told.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clipboard_service.hpp"

namespace exprasm {

// Exports `text` as OEM text (format 7), followed by a NUL byte that the size counts.
void ClipboardExport(ClipboardService& clipboard, const std::string& text);

// First phase: open, empty, close. Returns true when all of its calls succeeded. A failed
// open ends the phase at once; a failed empty still closes.
bool ClipboardClear(ClipboardService& clipboard);

// Second phase: open, set data, close. A failed open ends it without a close; a failed set
// data still closes.
void ClipboardPutText(ClipboardService& clipboard, int format, std::string_view data,
                      std::uint32_t size);

}  // namespace exprasm
