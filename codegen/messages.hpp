// The messages of the operator templates, each as the program writes it: spelling, spaces
// and the leading "'" (a comment line of the generated text) are the program's format.
#pragma once

#include <string_view>

namespace exprasm {

inline constexpr std::string_view kMismatchShown = "Error !:Varables must be of the same type";
inline constexpr std::string_view kMismatchComment = "'Error !:Varables must be of the same type";
inline constexpr std::string_view kUntypedLine = "Must have type character at end of varable !";
inline constexpr std::string_view kUntypedComment = "'Must have type character at end of varable !";
inline constexpr std::string_view kNotNumericComment = "'Must be a Numeric Varable !";
inline constexpr std::string_view kNotNumericErrorComment = "'Error ! Must be a Numeric Varable.";

// The text of a message as it is named to the user outside the generated text: without the
// comment mark.
constexpr std::string_view MessageText(std::string_view message) {
  return message.starts_with('\'') ? message.substr(1) : message;
}

}  // namespace exprasm
