// The key decoder: ECMA-48 control sequences (CSI `ESC [`, SS3 `ESC O`) with the xterm
// modifier parameter, the Linux console's function keys, ESC as the Alt prefix, and
// UTF-8 characters, all mapped to the codes a PC keyboard delivers.
#include "platform/key_decoder.hpp"

#include <optional>

#include "platform/cp437.hpp"

namespace exprasm {

namespace {

constexpr unsigned char kEsc = 0x1B;

// PC scan codes of a key alone and with Shift, Ctrl and Alt; 0 where the PC has none.
struct ModifiedCodes {
  int Plain, Shift, Ctrl, Alt;
};

constexpr ModifiedCodes kUp = {72, 72, 141, 152};
constexpr ModifiedCodes kDown = {80, 80, 145, 160};
constexpr ModifiedCodes kRight = {77, 77, 116, 157};
constexpr ModifiedCodes kLeft = {75, 75, 115, 155};
constexpr ModifiedCodes kHome = {71, 71, 119, 151};
constexpr ModifiedCodes kEnd = {79, 79, 117, 159};
constexpr ModifiedCodes kCentre = {76, 76, 143, 0};
constexpr ModifiedCodes kInsert = {82, 82, 146, 162};
constexpr ModifiedCodes kDelete = {83, 83, 147, 163};
constexpr ModifiedCodes kPageUp = {73, 73, 132, 153};
constexpr ModifiedCodes kPageDown = {81, 81, 118, 161};
constexpr ModifiedCodes kBackTab = {15, 15, 0, 0};
constexpr ModifiedCodes kF1 = {59, 84, 94, 104};
constexpr ModifiedCodes kF2 = {60, 85, 95, 105};
constexpr ModifiedCodes kF3 = {61, 86, 96, 106};
constexpr ModifiedCodes kF4 = {62, 87, 97, 107};
constexpr ModifiedCodes kF5 = {63, 88, 98, 108};
constexpr ModifiedCodes kF6 = {64, 89, 99, 109};
constexpr ModifiedCodes kF7 = {65, 90, 100, 110};
constexpr ModifiedCodes kF8 = {66, 91, 101, 111};
constexpr ModifiedCodes kF9 = {67, 92, 102, 112};
constexpr ModifiedCodes kF10 = {68, 93, 103, 113};
constexpr ModifiedCodes kF11 = {133, 135, 137, 139};
constexpr ModifiedCodes kF12 = {134, 136, 138, 140};

// Sequences told apart by their final byte: `ESC [ x`, `ESC [ 1 ; m x`, `ESC O x`.
struct FinalByteKey {
  char Final;
  ModifiedCodes Codes;
};

constexpr FinalByteKey kFinalByteKeys[] = {
    {'A', kUp},  {'B', kDown},   {'C', kRight}, {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'E', kCentre},  // keypad 5 with Num Lock off
    {'P', kF1},  {'Q', kF2},     {'R', kF3},    {'S', kF4},   {'Z', kBackTab},  // Shift+Tab
};

// Sequences told apart by their number: `ESC [ n ~` and `ESC [ n ; m ~` (VT220, xterm).
struct NumberedKey {
  int Number;
  ModifiedCodes Codes;
};

constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd},  {5, kPageUp}, {6, kPageDown}, {7, kHome},
    {8, kEnd},  {11, kF1},    {12, kF2},    {13, kF3},  {14, kF4},    {15, kF5},      {17, kF6},
    {18, kF7},  {19, kF8},    {20, kF9},    {21, kF10}, {23, kF11},   {24, kF12},
};

// The Linux console's F1..F5: `ESC [ [ A`..`E`.
constexpr ModifiedCodes kLinuxFunctionKeys[] = {kF1, kF2, kF3, kF4, kF5};

// The keypad in application mode, `ESC O x`, gives the characters of its keys.
struct KeypadKey {
  char Final;
  char Character;
};

constexpr KeypadKey kKeypadKeys[] = {
    {'M', '\r'}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'},  {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},  {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// Alt with a character key gives the key's scan code, which runs along each row of the
// PC keyboard (US layout); a shifted character belongs to the same key.
struct AltKeyRow {
  const char* Keys;
  const char* ShiftedKeys;
  int FirstCode;
};

constexpr AltKeyRow kAltKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

// Alt with a control key.
constexpr int kAltEnter = 28;
constexpr int kAltBackspace = 14;
constexpr int kAltTab = 165;
// Ctrl+@ (Ctrl+2), which a terminal sends as NUL.
constexpr int kCtrlAt = 3;

void EmitOrdinary(unsigned char byte, std::vector<std::string>& keys) {
  keys.emplace_back(1, static_cast<char>(byte));
}

void EmitExtended(int scanCode, std::vector<std::string>& keys) {
  if (scanCode == 0) return;  // a combination the PC keyboard does not deliver
  keys.push_back(std::string{'\0', static_cast<char>(scanCode)});
}

// ESC and a printable character: Alt with that key. Alt+Space is a blank, as on the PC.
void EmitAlt(unsigned char character, std::vector<std::string>& keys) {
  if (character == ' ') {
    EmitOrdinary(' ', keys);
    return;
  }
  for (const AltKeyRow& row : kAltKeyRows) {
    for (int i = 0; row.Keys[i] != '\0'; ++i) {
      if (static_cast<unsigned char>(row.Keys[i]) == character ||
          static_cast<unsigned char>(row.ShiftedKeys[i]) == character) {
        EmitExtended(row.FirstCode + i, keys);
        return;
      }
    }
  }
}

// The xterm modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8 (Meta taken for
// Alt). The PC gives Alt precedence over Ctrl, and Ctrl over Shift.
int SelectCode(const ModifiedCodes& codes, int modifier, bool altPrefix) {
  if (modifier < 1 || modifier > 16) return 0;
  int bits = modifier - 1;
  if ((bits & 2) != 0 || (bits & 8) != 0 || altPrefix) return codes.Alt;
  if ((bits & 4) != 0) return codes.Ctrl;
  if ((bits & 1) != 0) return codes.Shift;
  return codes.Plain;
}

// Splits "n;m" into at most two numbers (an empty field stays -1). Anything but digits
// and one ';' (private markers, sub-parameters, intermediates) makes it unknown.
bool ParseParameters(const std::string& text, int (&numbers)[2], int& count) {
  numbers[0] = numbers[1] = -1;
  count = 0;
  if (text.empty()) return true;
  count = 1;
  for (char c : text) {
    if (c == ';') {
      if (count == 2) return false;
      ++count;
    } else if (c >= '0' && c <= '9') {
      int& n = numbers[count - 1];
      n = (n < 0 ? 0 : n) * 10 + (c - '0');
      if (n > 9999) return false;
    } else {
      return false;
    }
  }
  return true;
}

const ModifiedCodes* FindFinalByteKey(unsigned char finalByte) {
  for (const FinalByteKey& key : kFinalByteKeys) {
    if (key.Final == static_cast<char>(finalByte)) return &key.Codes;
  }
  return nullptr;
}

}  // namespace

void KeyDecoder::Feed(unsigned char byte, std::vector<std::string>& keys) {
  // Each repetition leaves a state closer to kGround, where every byte is taken.
  while (!Step(byte, keys)) {
  }
}

bool KeyDecoder::Step(unsigned char byte, std::vector<std::string>& keys) {
  switch (state_) {
    case State::kGround:
      return StepGround(byte, keys);
    case State::kEscape:
      return StepEscape(byte, keys);
    case State::kCsi:
      return StepCsi(byte, keys);
    case State::kCsiSkip:
      return StepCsiSkip(byte);
    case State::kSs3:
      return StepSs3(byte, keys);
    case State::kLinuxFunction:
      return StepLinuxFunction(byte, keys);
    case State::kUtf8:
      return StepUtf8(byte, keys);
  }
  return true;
}

bool KeyDecoder::StepGround(unsigned char byte, std::vector<std::string>& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    altPrefix_ = false;
  } else if (byte == 0) {
    EmitExtended(kCtrlAt, keys);
  } else if (byte == 0x7F || byte == 0x08) {
    EmitOrdinary(0x08, keys);  // Backspace, whichever byte the terminal uses
  } else if (byte < 0x80) {
    EmitOrdinary(byte, keys);
  } else if (StartUtf8(byte)) {
    utf8Alt_ = false;
  }  // else a byte that cannot begin a UTF-8 character: no key
  return true;
}

bool KeyDecoder::StepCsi(unsigned char byte, std::vector<std::string>& keys) {
  if (parameters_.empty() && byte == '[') {
    state_ = State::kLinuxFunction;
  } else if (byte >= 0x20 && byte <= 0x3F) {
    KeepParameter(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    FinishCsi(byte, keys);
    ToGround();
  } else {
    ToGround();  // a control or non-ASCII byte breaks the sequence: dropped
    return false;
  }
  return true;
}

bool KeyDecoder::StepCsiSkip(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x3F) return true;
  ToGround();
  return byte >= 0x40 && byte <= 0x7E;
}

bool KeyDecoder::StepSs3(unsigned char byte, std::vector<std::string>& keys) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    KeepParameter(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    FinishSs3(byte, keys);
    ToGround();
  } else {
    // ESC O and then a control: it was Alt+O, the next key follows.
    if (parameters_.empty()) {
      if (altPrefix_) EmitOrdinary(kEsc, keys);
      EmitAlt('O', keys);
    }
    ToGround();
    return false;
  }
  return true;
}

bool KeyDecoder::StepLinuxFunction(unsigned char byte, std::vector<std::string>& keys) {
  if (byte >= 'A' && byte <= 'E') {
    EmitExtended(SelectCode(kLinuxFunctionKeys[byte - 'A'], 1, altPrefix_), keys);
  } else if (byte < 0x40 || byte > 0x7E) {
    ToGround();
    return false;
  }
  ToGround();
  return true;
}

bool KeyDecoder::StepUtf8(unsigned char byte, std::vector<std::string>& keys) {
  if (byte < utf8Low_ || byte > utf8High_) {
    ToGround();  // an ill-formed character gives no key
    return false;
  }
  utf8CodePoint_ = (utf8CodePoint_ << 6) | (byte & 0x3F);
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (--utf8Left_ == 0) {
    // The pictures of the control bytes (a pasted arrow or note, say) are text, not the
    // Esc, Enter or Backspace keys that share their bytes: they give no key.
    std::optional<unsigned char> cp437 = CodePointToCp437(utf8CodePoint_);
    if (cp437 && *cp437 >= 0x20 && !utf8Alt_) EmitOrdinary(*cp437, keys);
    ToGround();
  }
  return true;
}

void KeyDecoder::KeepParameter(unsigned char byte) {
  if (parameters_.size() == kMaxParameterBytes) {
    state_ = State::kCsiSkip;
  } else {
    parameters_.push_back(static_cast<char>(byte));
  }
}

bool KeyDecoder::StepEscape(unsigned char byte, std::vector<std::string>& keys) {
  if (byte == kEsc) {
    // ESC ESC may be Alt with a sequence (ESC ESC [ A); a third ESC settles the first.
    if (altPrefix_) EmitOrdinary(kEsc, keys);
    altPrefix_ = true;
    return true;
  }
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    parameters_.clear();
    return true;
  }
  if (altPrefix_) {
    // Not a sequence after all: the first ESC was the key Esc, the second starts anew.
    EmitOrdinary(kEsc, keys);
    altPrefix_ = false;
    return false;
  }
  if (byte >= 0x20 && byte <= 0x7E) {
    EmitAlt(byte, keys);
  } else if (byte == '\r') {
    EmitExtended(kAltEnter, keys);
  } else if (byte == '\t') {
    EmitExtended(kAltTab, keys);
  } else if (byte == 0x7F || byte == 0x08) {
    EmitExtended(kAltBackspace, keys);
  } else if (byte >= 0x80 && StartUtf8(byte)) {
    utf8Alt_ = true;
    return true;
  } else {
    EmitOrdinary(kEsc, keys);  // Esc, then a key of its own
    ToGround();
    return false;
  }
  ToGround();
  return true;
}

void KeyDecoder::FinishCsi(unsigned char finalByte, std::vector<std::string>& keys) {
  int numbers[2];
  int count;
  if (!ParseParameters(parameters_, numbers, count)) return;
  int modifier = count == 2 ? numbers[1] : 1;
  if (finalByte == '~') {
    if (count == 0) return;
    for (const NumberedKey& key : kNumberedKeys) {
      if (key.Number == numbers[0]) {
        EmitExtended(SelectCode(key.Codes, modifier, altPrefix_), keys);
        return;
      }
    }
    return;
  }
  // `ESC [ x` or `ESC [ 1 ; m x`.
  if (count == 1 || (count == 2 && numbers[0] != 1 && numbers[0] != -1)) return;
  if (const ModifiedCodes* codes = FindFinalByteKey(finalByte)) {
    EmitExtended(SelectCode(*codes, modifier, altPrefix_), keys);
  }
}

void KeyDecoder::FinishSs3(unsigned char finalByte, std::vector<std::string>& keys) {
  int numbers[2];
  int count;
  if (!ParseParameters(parameters_, numbers, count) || count > 1) return;
  // Older xterms put the modifier alone in front of the final byte: `ESC O 5 P`.
  int modifier = count == 1 ? numbers[0] : 1;
  if (const ModifiedCodes* codes = FindFinalByteKey(finalByte)) {
    EmitExtended(SelectCode(*codes, modifier, altPrefix_), keys);
    return;
  }
  if (altPrefix_ || modifier != 1) return;
  for (const KeypadKey& key : kKeypadKeys) {
    if (key.Final == static_cast<char>(finalByte)) {
      EmitOrdinary(static_cast<unsigned char>(key.Character), keys);
      return;
    }
  }
}

bool KeyDecoder::StartUtf8(unsigned char lead) {
  std::optional<Utf8Lead> form = DecodeUtf8Lead(lead);
  if (!form) {
    ToGround();
    return false;
  }
  utf8Left_ = form->ContinuationBytes;
  utf8CodePoint_ = form->Bits;
  utf8Low_ = form->SecondLow;
  utf8High_ = form->SecondHigh;
  state_ = State::kUtf8;
  return true;
}

void KeyDecoder::Timeout(std::vector<std::string>& keys) {
  switch (state_) {
    case State::kEscape:
      if (altPrefix_) EmitOrdinary(kEsc, keys);
      EmitOrdinary(kEsc, keys);
      break;
    case State::kCsi:
    case State::kSs3:
      // ESC [ or ESC O and nothing more: Alt+[ or Alt+O.
      if (parameters_.empty()) {
        if (altPrefix_) EmitOrdinary(kEsc, keys);
        EmitAlt(state_ == State::kCsi ? '[' : 'O', keys);
      }
      break;
    default:
      break;  // a partial sequence or character that never finished: no key
  }
  ToGround();
}

void KeyDecoder::Reset() {
  ToGround();
}

void KeyDecoder::ToGround() {
  state_ = State::kGround;
  altPrefix_ = false;
  utf8Alt_ = false;
  parameters_.clear();
}

}  // namespace exprasm
