// The four calls of the clipboard service. Each answers non-zero for success and 0
// for failure, as the AX register did after the call.
#pragma once

#include <cstdint>
#include <string_view>

namespace exprasm {

inline constexpr int kClipboardOemText = 7;

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual int Open() = 0;
  virtual int Empty() = 0;
  // `data` is the text followed by its NUL byte; `size` counts the NUL.
  virtual int SetData(int format, std::string_view data, std::uint32_t size) = 0;
  virtual int Close() = 0;
};

}  // namespace exprasm
