// Turns the bytes a terminal sends for key presses into PC key texts: one code page 437
// byte for an ordinary key, NUL and the scan code for an extended key. The decoder is
// pure: the caller feeds it bytes and tells it when the escape wait has run out.
#pragma once

#include <string>
#include <vector>

namespace exprasm {

class KeyDecoder {
 public:
  // How long a partial sequence (a lone ESC above all) may wait for its next byte.
  static constexpr int kEscapeWaitMs = 40;
  // No parameter string of a sequence grows beyond this; longer ones are skipped whole.
  static constexpr std::size_t kMaxParameterBytes = 16;

  // Takes one byte and appends every key that it completes to `keys` (none, one or two:
  // a byte that breaks a partial sequence may first resolve it).
  void Feed(unsigned char byte, std::vector<std::string>& keys);
  // To be called when kEscapeWaitMs passed without a byte while Pending(): resolves the
  // partial sequence (a lone ESC is the key Esc, ESC and a key is Alt with that key),
  // appending its keys, and leaves the decoder idle.
  void Timeout(std::vector<std::string>& keys);
  // A partial sequence or character is waiting for more bytes.
  bool Pending() const { return state_ != State::kGround; }
  // Forgets any partial sequence.
  void Reset();

 private:
  enum class State {
    kGround,         // between keys
    kEscape,         // after ESC (after ESC ESC when altPrefix_)
    kCsi,            // after ESC [
    kCsiSkip,        // inside a sequence too long to keep; dropped at its final byte
    kSs3,            // after ESC O
    kLinuxFunction,  // after ESC [ [ (F1..F5 of the Linux console)
    kUtf8,           // inside a UTF-8 character
  };

  // Handles `byte` in the current state; false when the byte ended a broken sequence
  // and must be looked at again in the state that this left. One step function per state.
  bool Step(unsigned char byte, std::vector<std::string>& keys);
  bool StepGround(unsigned char byte, std::vector<std::string>& keys);
  bool StepEscape(unsigned char byte, std::vector<std::string>& keys);
  bool StepCsi(unsigned char byte, std::vector<std::string>& keys);
  bool StepCsiSkip(unsigned char byte);
  bool StepSs3(unsigned char byte, std::vector<std::string>& keys);
  bool StepLinuxFunction(unsigned char byte, std::vector<std::string>& keys);
  bool StepUtf8(unsigned char byte, std::vector<std::string>& keys);
  // A parameter byte of CSI or SS3; past the longest kept, the rest of the sequence is skipped.
  void KeepParameter(unsigned char byte);
  void FinishCsi(unsigned char finalByte, std::vector<std::string>& keys);
  void FinishSs3(unsigned char finalByte, std::vector<std::string>& keys);
  bool StartUtf8(unsigned char lead);
  void ToGround();

  State state_ = State::kGround;
  bool altPrefix_ = false;  // an ESC came before the ESC of this sequence: Alt
  std::string parameters_;  // parameter and intermediate bytes of CSI or SS3
  bool utf8Alt_ = false;    // ESC before the character: Alt with a key the PC lacks
  char32_t utf8CodePoint_ = 0;
  int utf8Left_ = 0;
  unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;  // allowed range of the next byte
};

}  // namespace exprasm
