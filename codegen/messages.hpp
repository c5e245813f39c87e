// The messages of the operator templates, one row each, as the generated text carries them:
// spelling, spaces and the leading "'" (a comment line) are the program's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace exprasm {

enum class Message : std::uint8_t { kTypeMismatch, kUntyped, kNotNumeric, kNotNumericError };

inline constexpr std::string_view kMessageTexts[] = {
    "'Error !:Varables must be of the same type",     // kTypeMismatch
    "'Must have type character at end of varable !",  // kUntyped
    "'Must be a Numeric Varable !",                   // kNotNumeric
    "'Error ! Must be a Numeric Varable.",            // kNotNumericError
};

// The message as a comment line of the generated text.
constexpr std::string_view CommentText(Message message) {
  return kMessageTexts[static_cast<std::size_t>(message)];
}
// The message without its comment mark: on the screen, in the comparison template's lines,
// and as it is named to the user outside the generated text.
constexpr std::string_view MessageText(Message message) {
  return CommentText(message).substr(1);
}

// A message as it is named to the user, and where in ExprText the operator stands whose
// template wrote it. Eight bytes: a line of millions of operators can give millions.
struct PlacedMessage {
  std::uint32_t Place = 0;
  Message Kind{};
  std::string_view Text() const { return MessageText(Kind); }
  bool operator==(const PlacedMessage&) const = default;
};

}  // namespace exprasm
