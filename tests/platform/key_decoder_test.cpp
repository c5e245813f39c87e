// The key decoder on the byte strings terminals send: every key of the PC keyboard that
// the system knows, the modifiers, the Alt prefix, the escape wait and UTF-8 input.
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exprasm {
namespace {

// An extended key is NUL followed by its scan code. The braces build a string of exactly two
// chars, so the leading NUL is kept; a C string would end there.
std::string Ext(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
// An ordinary key is a string of one byte, which keeps it apart from the two-byte extended keys by
// length alone.
std::string Key(int byte) {
  return std::string(1, static_cast<char>(byte));
}

// Runs the bytes through a fresh decoder and returns every key in order. Without timeoutAtEnd,
// bytes that still wait for a successor fail the check on Pending, even if the keys so far are
// right.
std::vector<std::string> Decode(const std::string& bytes, bool timeoutAtEnd) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (char byte : bytes)
    decoder.Feed(static_cast<unsigned char>(byte), keys);
  // Only a partial sequence is settled by the wait, as in a program that starts its timer when
  // something is pending.
  if (timeoutAtEnd && decoder.Pending()) decoder.Timeout(keys);
  EXPECT_FALSE(decoder.Pending());
  return keys;
}

struct KeyCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the name as the parameter, instead
// of a dump of the object.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.Name;
}

// Sequences complete without the wait.
const KeyCase kSequenceCases[] = {
    {"Left", "\x1b[D", {Ext(75)}},
    {"Right", "\x1b[C", {Ext(77)}},
    {"Up", "\x1b[A", {Ext(72)}},
    {"Down", "\x1b[B", {Ext(80)}},
    {"LeftSs3", "\x1bOD", {Ext(75)}},
    {"RightSs3", "\x1bOC", {Ext(77)}},
    {"UpSs3", "\x1bOA", {Ext(72)}},
    {"DownSs3", "\x1bOB", {Ext(80)}},
    {"HomeCsi", "\x1b[H", {Ext(71)}},
    {"HomeSs3", "\x1bOH", {Ext(71)}},
    {"HomeVt220", "\x1b[1~", {Ext(71)}},
    {"HomeRxvt", "\x1b[7~", {Ext(71)}},
    {"EndCsi", "\x1b[F", {Ext(79)}},
    {"EndSs3", "\x1bOF", {Ext(79)}},
    {"EndVt220", "\x1b[4~", {Ext(79)}},
    {"EndRxvt", "\x1b[8~", {Ext(79)}},
    {"Ins", "\x1b[2~", {Ext(82)}},
    {"Del", "\x1b[3~", {Ext(83)}},
    {"PgUp", "\x1b[5~", {Ext(73)}},
    {"PgDn", "\x1b[6~", {Ext(81)}},
    {"F1Ss3", "\x1bOP", {Ext(59)}},
    {"F2Ss3", "\x1bOQ", {Ext(60)}},
    {"F3Ss3", "\x1bOR", {Ext(61)}},
    {"F4Ss3", "\x1bOS", {Ext(62)}},
    {"F1Vt220", "\x1b[11~", {Ext(59)}},
    {"F2Vt220", "\x1b[12~", {Ext(60)}},
    {"F3Vt220", "\x1b[13~", {Ext(61)}},
    {"F4Vt220", "\x1b[14~", {Ext(62)}},
    {"F5", "\x1b[15~", {Ext(63)}},
    {"F6", "\x1b[17~", {Ext(64)}},
    {"F7", "\x1b[18~", {Ext(65)}},
    {"F8", "\x1b[19~", {Ext(66)}},
    {"F9", "\x1b[20~", {Ext(67)}},
    {"F10", "\x1b[21~", {Ext(68)}},
    {"F11", "\x1b[23~", {Ext(133)}},
    {"F12", "\x1b[24~", {Ext(134)}},
    {"F1Linux", "\x1b[[A", {Ext(59)}},
    {"F5Linux", "\x1b[[E", {Ext(63)}},
    {"ShiftTab", "\x1b[Z", {Ext(15)}},
    {"KeypadEnterApplicationMode", "\x1bOM", {Key(13)}},
    {"KeypadSevenApplicationMode", "\x1bOw", {Key('7')}},
};

// The xterm modifier parameter on every key it can carry.
const KeyCase kModifierCases[] = {
    {"ShiftF1", "\x1b[1;2P", {Ext(84)}},
    {"ShiftF4", "\x1b[1;2S", {Ext(87)}},
    {"ShiftF5", "\x1b[15;2~", {Ext(88)}},
    {"ShiftF10", "\x1b[21;2~", {Ext(93)}},
    {"CtrlF1", "\x1b[1;5P", {Ext(94)}},
    {"CtrlF2", "\x1b[1;5Q", {Ext(95)}},
    {"CtrlF6", "\x1b[17;5~", {Ext(99)}},
    {"CtrlF10", "\x1b[21;5~", {Ext(103)}},
    {"AltF1", "\x1b[1;3P", {Ext(104)}},
    {"AltF3", "\x1b[1;3R", {Ext(106)}},
    {"AltF9", "\x1b[20;3~", {Ext(112)}},
    {"AltF10", "\x1b[21;3~", {Ext(113)}},
    {"ShiftF11", "\x1b[23;2~", {Ext(135)}},
    {"CtrlF12", "\x1b[24;5~", {Ext(138)}},
    {"AltF12", "\x1b[24;3~", {Ext(140)}},
    {"CtrlShiftF10IsCtrl", "\x1b[21;6~", {Ext(103)}},
    {"CtrlAltF10IsAlt", "\x1b[21;7~", {Ext(113)}},
    {"MetaF10IsAlt", "\x1b[21;9~", {Ext(113)}},
    {"ShiftLeftIsLeft", "\x1b[1;2D", {Ext(75)}},
    {"CtrlLeft", "\x1b[1;5D", {Ext(115)}},
    {"CtrlRight", "\x1b[1;5C", {Ext(116)}},
    {"CtrlHome", "\x1b[1;5H", {Ext(119)}},
    {"CtrlEnd", "\x1b[1;5F", {Ext(117)}},
    {"AltUp", "\x1b[1;3A", {Ext(152)}},
    {"AltDown", "\x1b[1;3B", {Ext(160)}},
    {"CtrlDel", "\x1b[3;5~", {Ext(147)}},
    {"AltIns", "\x1b[2;3~", {Ext(162)}},
    {"CtrlPgUp", "\x1b[5;5~", {Ext(132)}},
    {"CtrlPgDn", "\x1b[6;5~", {Ext(118)}},
    {"ModifierWithoutNumber", "\x1b[;5P", {Ext(94)}},
    {"OldXtermCtrlF1", "\x1bO5P", {Ext(94)}},
    {"PlainModifierOne", "\x1b[21;1~", {Ext(68)}},
};

// Single bytes: ordinary keys and the control keys.
const KeyCase kByteCases[] = {
    {"Letter", "a", {Key('a')}},          {"Digits", "12", {Key('1'), Key('2')}},
    {"Blank", " ", {Key(' ')}},           {"Enter", "\r", {Key(13)}},
    {"CtrlJ", "\n", {Key(10)}},           {"Tab", "\t", {Key(9)}},
    {"BackspaceDel", "\x7f", {Key(8)}},   {"BackspaceCtrlH", "\x08", {Key(8)}},
    {"CtrlA", "\x01", {Key(1)}},          {"CtrlZ", "\x1a", {Key(26)}},
    {"CtrlBackslash", "\x1c", {Key(28)}}, {"CtrlAtIsNul", std::string(1, '\0'), {Ext(3)}},
};

// ESC and a key: Alt with the key's scan code; control keys after ESC.
const KeyCase kAltCases[] = {
    {"AltQ", "\x1bq", {Ext(16)}},
    {"AltP", "\x1bp", {Ext(25)}},
    {"AltA",
     "\x1b"
     "a",
     {Ext(30)}},
    {"AltL", "\x1bl", {Ext(38)}},
    {"AltZ", "\x1bz", {Ext(44)}},
    {"AltM", "\x1bm", {Ext(50)}},
    {"AltShiftX", "\x1bX", {Ext(45)}},
    {"Alt1",
     "\x1b"
     "1",
     {Ext(120)}},
    {"Alt0",
     "\x1b"
     "0",
     {Ext(129)}},
    {"AltExclamationIsAlt1", "\x1b!", {Ext(120)}},
    {"AltMinus", "\x1b-", {Ext(130)}},
    {"AltEquals", "\x1b=", {Ext(131)}},
    {"AltSlash", "\x1b/", {Ext(53)}},
    {"AltSpaceIsBlank", "\x1b ", {Key(' ')}},
    {"AltEnter", "\x1b\r", {Ext(28)}},
    {"AltBackspace", "\x1b\x7f", {Ext(14)}},
    {"AltTab", "\x1b\t", {Ext(165)}},
    {"AltLetterThenLetter", "\x1bqa", {Ext(16), Key('a')}},
    {"EscThenControlKey", "\x1b\x01", {Key(27), Key(1)}},
    {"AltUmlautIsNoKey",
     "\x1b\xC3\xA4"
     "b",
     {Key('b')}},
};

// Several keys in one read, and ESC before a sequence.
const KeyCase kRunCases[] = {
    {"TypedLine", "a%+b%\r", {Key('a'), Key('%'), Key('+'), Key('b'), Key('%'), Key(13)}},
    {"ArrowsInARow", "\x1b[A\x1b[B\x1bOC", {Ext(72), Ext(80), Ext(77)}},
    {"EscBeforeSequenceIsAlt", "\x1b\x1b[A", {Ext(152)}},
    {"EscBeforeF10IsAltF10", "\x1b\x1b[21~", {Ext(113)}},
    {"EscEscLetter", "\x1b\x1bq", {Key(27), Ext(16)}},
    {"ThreeEscBeforeSequence", "\x1b\x1b\x1b[D", {Key(27), Ext(155)}},
};

// Sequences that name no key the PC has are consumed whole and give nothing.
const KeyCase kUnknownCases[] = {
    {"UnknownFinal", "\x1b[5xa", {Key('a')}},
    {"UnknownNumber", "\x1b[99~a", {Key('a')}},
    {"FocusIn", "\x1b[Ia", {Key('a')}},
    {"PrivateMarker", "\x1b[?1;2ca", {Key('a')}},
    {"SubParameters", "\x1b[21;5:1~a", {Key('a')}},
    {"ThreeParameters", "\x1b[21;5;1~a", {Key('a')}},
    {"ModifierOutOfRange", "\x1b[21;99~a", {Key('a')}},
    {"HugeNumber", "\x1b[123456789~a", {Key('a')}},
    {"TooLong", "\x1b[" + std::string(200, '1') + "~a", {Key('a')}},
    {"TooLongSs3", "\x1bO" + std::string(200, '1') + "Pa", {Key('a')}},
    {"CtrlWithoutPcCode",
     "\x1b[1;5Z"
     "a",
     {Key('a')}},
    {"AltCentreWithoutPcCode",
     "\x1b[1;3E"
     "a",
     {Key('a')}},
    {"LinuxUnknown", "\x1b[[Za", {Key('a')}},
    {"UnknownSs3", "\x1bO~a", {Key('a')}},
    {"BrokenByControl", "\x1b[1\ra", {Key(13), Key('a')}},
    {"BrokenByEsc", "\x1b[1\x1b[D", {Ext(75)}},
};

// UTF-8 characters become their code page 437 byte.
const KeyCase kUtf8Cases[] = {
    {"AUmlaut", "ä", {Key(132)}},
    {"CapitalOUmlaut", "Ö", {Key(153)}},
    {"SharpS", "ß", {Key(225)}},
    {"BoxCorner", "╔", {Key(201)}},
    {"NoBreakSpace", "\u00A0", {Key(255)}},
    {"EuroIsNoKey", "€x", {Key('x')}},
    // Glyphs of control bytes never act as the keys Esc, Enter or Backspace.
    {"ArrowGlyphIsNotEsc", "←x", {Key('x')}},
    {"NoteGlyphIsNotEnter", "♪x", {Key('x')}},
    {"BulletGlyphIsNotBackspace", "◘x", {Key('x')}},
    {"HouseGlyphIsItsCharacter", "⌂", {Key(127)}},
    {"EmojiIsNoKey", "\U0001F600x", {Key('x')}},
    {"StrayContinuation", "\x80x", {Key('x')}},
    {"InvalidLead", "\xFFx", {Key('x')}},
    {"OverlongSlash", "\xC0\xAFx", {Key('x')}},
    {"Surrogate", "\xED\xA0\x80x", {Key('x')}},
    {"BrokenByAscii", "\xC3x", {Key('x')}},
    {"BrokenByEsc", "\xE2\x82\x1b[D", {Ext(75)}},
    {"BrokenByNewLead", "\xC3\xC3\xA4", {Key(132)}},
};

// Takes its rows from several tables; each row must decode completely from its bytes alone.
class KeyDecoderCases : public testing::TestWithParam<KeyCase> {};

// Passing false means that no wait may be needed: "\x1bq" has to give Alt-Q as soon as the q
// arrives.
TEST_P(KeyDecoderCases, DecodesAtOnce) {
  EXPECT_EQ(Decode(GetParam().Bytes, false), GetParam().Keys);
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within its instantiation, so a new row needs a Name that keeps to both.
auto CaseName = [](const testing::TestParamInfo<KeyCase>& info) {
  return std::string(info.param.Name);
};

// A sequence gives its key only with its last byte, however the reads split it.
class SingleKeySequences : public testing::TestWithParam<KeyCase> {};

// For F10, "\x1b[21~", the first four bytes must give no key and leave the decoder pending; the
// '~' then gives Ext(68) and clears it. A decoder that answered early would deliver Esc or Alt-[
// and leave the rest as typed text.
TEST_P(SingleKeySequences, GiveTheKeyOnlyWithTheLastByte) {
  const std::string& bytes = GetParam().Bytes;
  KeyDecoder decoder;
  std::vector<std::string> keys;
  // Stops before the last byte, which is fed separately below. Each row must hold at least one
  // byte, since back() on an empty string is undefined.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    decoder.Feed(static_cast<unsigned char>(bytes[i]), keys);
    EXPECT_TRUE(keys.empty()) << "after " << i + 1 << " bytes";
    EXPECT_TRUE(decoder.Pending()) << "after " << i + 1 << " bytes";
  }
  decoder.Feed(static_cast<unsigned char>(bytes.back()), keys);
  EXPECT_EQ(keys, GetParam().Keys);
  EXPECT_FALSE(decoder.Pending());
}

// Only tables whose rows give a single key at their last byte fit this test. A row such as
// "TypedLine" delivers a key with its first byte and would fail.
INSTANTIATE_TEST_SUITE_P(Sequences, SingleKeySequences, testing::ValuesIn(kSequenceCases),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Modifiers, SingleKeySequences, testing::ValuesIn(kModifierCases),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderCases, testing::ValuesIn(kSequenceCases), CaseName);
// In xterm's scheme the parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. So 6 is
// Shift and Ctrl, and F10 gives the Ctrl code 103; 7 is Alt and Ctrl, where Alt wins with 113; 9
// is Meta, which counts as Alt. A parameter of 1 means no modifier.
INSTANTIATE_TEST_SUITE_P(Modifiers, KeyDecoderCases, testing::ValuesIn(kModifierCases), CaseName);
// A NUL byte arrives as Ext(3), because NUL alone would look like the start of an extended key.
// Both 0x7F and 0x08 become the Backspace key 8.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoderCases, testing::ValuesIn(kByteCases), CaseName);
// Where Alt has no code for the second key, the rows expect different results: ESC and byte 1 give
// both keys, ESC and a blank give only the blank, and ESC before an umlaut drops the whole
// character, so that only the following b is left.
INSTANTIATE_TEST_SUITE_P(Alt, KeyDecoderCases, testing::ValuesIn(kAltCases), CaseName);
// An ESC right before a sequence acts as Alt. With three in a row the first comes out as Key(27),
// and the other two with "[D" form Alt-Left, Ext(155).
INSTANTIATE_TEST_SUITE_P(Runs, KeyDecoderCases, testing::ValuesIn(kRunCases), CaseName);
// The trailing 'a' shows that the decoder took the sequence to its end and no further. When a
// sequence is broken off, the byte that broke it keeps its meaning: the carriage return is
// delivered as Enter, and an ESC starts the next sequence.
INSTANTIATE_TEST_SUITE_P(Unknown, KeyDecoderCases, testing::ValuesIn(kUnknownCases), CaseName);
// A broken character is dropped, but the byte that broke it is read afresh: after E2 82 the ESC
// still starts Left, and in C3 C3 A4 the second C3 begins the umlaut, byte 132. The house glyph
// may pass as 127 because Backspace is delivered as 8.
INSTANTIATE_TEST_SUITE_P(Utf8, KeyDecoderCases, testing::ValuesIn(kUtf8Cases), CaseName);

// Partial sequences wait for the next byte; the escape wait running out settles them.
const KeyCase kTimeoutCases[] = {
    {"LoneEsc", "\x1b", {Key(27)}},
    {"TwoEsc", "\x1b\x1b", {Key(27), Key(27)}},
    {"ThreeEsc", "\x1b\x1b\x1b", {Key(27), Key(27), Key(27)}},
    {"AltOpenBracket", "\x1b[", {Ext(26)}},
    {"AltCapitalO", "\x1bO", {Ext(24)}},
    {"EscThenAltO", "\x1b\x1bO", {Key(27), Ext(24)}},
    {"UnfinishedSequence", "\x1b[21;5", {}},
    {"UnfinishedLinuxKey", "\x1b[[", {}},
    {"UnfinishedUtf8", "\xE2\x82", {}},
    {"KeyThenEsc", "a\x1b", {Key('a'), Key(27)}},
};

// What the wait gives depends on how far the sequence got. "\x1b[" can still be Alt and a bracket
// and gives Ext(26), whereas "\x1b[21;5" can only be an unfinished sequence and gives nothing.
TEST(KeyDecoder, TheWaitSettlesPartialSequences) {
  for (const KeyCase& c : kTimeoutCases) {
    SCOPED_TRACE(c.Name);
    KeyDecoder decoder;
    std::vector<std::string> keys;
    for (char byte : c.Bytes)
      decoder.Feed(static_cast<unsigned char>(byte), keys);
    // Holds for "KeyThenEsc" as well: the 'a' has already been delivered, and only the ESC is
    // waiting.
    EXPECT_TRUE(decoder.Pending());
    decoder.Timeout(keys);
    EXPECT_EQ(keys, c.Keys);
    EXPECT_FALSE(decoder.Pending());
  }
}

// Timeout may be called at any moment, so with nothing pending it must not invent a key. An
// ordinary letter is delivered at once and leaves nothing to wait for.
TEST(KeyDecoder, NothingIsPendingWithoutAPartialSequence) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  EXPECT_FALSE(decoder.Pending());
  decoder.Timeout(keys);  // a stray call changes nothing
  EXPECT_TRUE(keys.empty());
  decoder.Feed('x', keys);
  EXPECT_FALSE(decoder.Pending());
}

// The same three bytes without the wait would be the Left key, Ext(75). After it Esc has been
// delivered, so '[' and 'D' are ordinary characters.
TEST(KeyDecoder, EscAfterTheWaitStartsAfresh) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed(0x1b, keys);
  decoder.Timeout(keys);
  decoder.Feed('[', keys);  // no longer part of a sequence
  decoder.Feed('D', keys);
  EXPECT_EQ(keys, (std::vector<std::string>{Key(27), Key('['), Key('D')}));
}

// Unlike Timeout, Reset delivers nothing for the bytes it drops. Had the sequence survived, the 5
// and '~' would have completed Ctrl-F10, Ext(103); instead they arrive as two typed characters.
TEST(KeyDecoder, ResetDropsThePartialSequence) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (char byte : std::string("\x1b[21;"))
    decoder.Feed(static_cast<unsigned char>(byte), keys);
  decoder.Reset();
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed('5', keys);
  decoder.Feed('~', keys);
  EXPECT_EQ(keys, (std::vector<std::string>{Key('5'), Key('~')}));
}

// Whatever arrives, every key is one the PC delivers: a byte 1..255, or NUL and a scan
// code; and the decoder never keeps more than a bounded partial sequence.
TEST(KeyDecoder, AnyBytesGiveOnlyPcKeys) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  // The fixed start value makes the byte stream the same on each run, so a failure can be
  // repeated.
  unsigned state = 12345;
  // These are the bytes that sequences and UTF-8 characters are made of, so that the random stream
  // often gets deep into one; evenly spread bytes would seldom do so.
  const std::string alphabet = "\x1b[O;0123456789~ABCDHFPQRSZ[a\r\x7f\xC3\xA4\xE2\x82\xAC\xF0";
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps by definition, which this generator relies on. Its lowest bits
    // repeat in short cycles, so the picks below use higher ones.
    state = state * 1103515245 + 12345;
    // The alphabet has 36 bytes, so picks run from 0 to 55: 0 to 35 choose from it, and the other
    // 20 take a byte from the generator's state.
    unsigned pick = (state >> 16) % (alphabet.size() + 20);
    unsigned char byte =
        pick < alphabet.size() ? alphabet[pick] : static_cast<unsigned char>(state >> 8);
    decoder.Feed(byte, keys);
    // Lets the wait run out at about one step in 17, so that sequences are cut off at many points
    // while others still complete.
    if ((state >> 4) % 17 == 0 && decoder.Pending()) decoder.Timeout(keys);
  }
  // Settles whatever the last bytes left open, so its keys are checked too.
  decoder.Timeout(keys);
  // With no keys the loop below would check nothing and the test would pass.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    if (key.size() == 1) {
      EXPECT_NE(key[0], '\0');
    } else {
      // Must stop the test, because key[1] is read next. An empty key is caught here as well.
      ASSERT_EQ(key.size(), 2u);
      EXPECT_EQ(key[0], '\0');
      // Where char is signed, codes such as 133 for F11 would be negative without this cast.
      int scanCode = static_cast<unsigned char>(key[1]);
      // 165, Alt-Tab, is the largest scan code in the tables above; a key with a higher code needs
      // this limit raised.
      EXPECT_TRUE(scanCode >= 1 && scanCode <= 165) << scanCode;
    }
  }
}

}  // namespace
}  // namespace exprasm
