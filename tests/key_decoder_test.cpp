// The key decoder on its own: byte chunks arriving with gaps between them, and the DOS
// keys that must come out, for the sequences of the terminals Sorvel runs in.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

struct Chunk {
  int gapMs;  // since the previous chunk
  std::string bytes;
};

Key Ch(int code) {
  return PlainKey(code);
}
Key Ext(int scan) {
  return ExtendedKey(scan);
}

std::string Show(const std::vector<Key>& keys) {
  std::string s;
  for (const Key& k : keys)
    s += k.extended ? "<0;" + std::to_string(k.code) + ">" : "<" + std::to_string(k.code) + ">";
  return s;
}

// Plays the chunks as the terminal's key loop would: it wakes at the decoder's deadline
// when that comes before the next chunk, and after the last chunk it waits until
// nothing is held.
std::vector<Key> Play(const std::vector<Chunk>& chunks) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  milliseconds now{1000};
  for (const Chunk& c : chunks) {
    now += milliseconds(c.gapMs);
    if (auto deadline = decoder.Deadline(); deadline && *deadline <= now)
      decoder.Expire(*deadline, keys);
    decoder.Feed(c.bytes, now, keys);
  }
  if (auto deadline = decoder.Deadline()) decoder.Expire(*deadline, keys);
  EXPECT_FALSE(decoder.Deadline().has_value()) << "bytes still held after their time";
  return keys;
}

struct Case {
  const char* what;
  std::vector<Chunk> chunks;
  std::vector<Key> keys;
};

const int kF1 = scan::kF1;

const Case kCases[] = {
    // Plain bytes.
    {"letters", {{0, "aZ1 "}}, {Ch('a'), Ch('Z'), Ch('1'), Ch(' ')}},
    {"DEL is Backspace", {{0, "\x7f"}}, {Ch(8)}},
    {"BS is Backspace", {{0, "\b"}}, {Ch(8)}},
    {"CR is Enter", {{0, "\r"}}, {Ch(13)}},
    {"LF stays Ctrl-J", {{0, "\n"}}, {Ch(10)}},
    {"Tab", {{0, "\t"}}, {Ch(9)}},
    {"Ctrl-Z, Ctrl-S, Ctrl-Q come as keys", {{0, "\x1a\x13\x11"}}, {Ch(26), Ch(19), Ch(17)}},
    {"NUL is Ctrl-@, never a bare 0", {{0, std::string(1, '\0')}}, {Ext(3)}},

    // Esc against Alt and the sequences.
    {"lone Esc after the timeout", {{0, "\e"}}, {Ch(27)}},
    {"Esc then x in one chunk is Alt-X", {{0, "\ex"}}, {Ext(scan::kAltX)}},
    {"Alt with Shift is the same key", {{0, "\eX"}}, {Ext(scan::kAltX)}},
    {"Esc, x within the timeout is Alt-X", {{0, "\e"}, {10, "x"}}, {Ext(scan::kAltX)}},
    {"Esc, x after the timeout is Esc and x", {{0, "\e"}, {40, "x"}}, {Ch(27), Ch('x')}},
    {"Alt letters", {{0, "\eq\em\ea\ez"}}, {Ext(16), Ext(50), Ext(30), Ext(44)}},
    {"Esc Esc", {{0, "\e\e"}}, {Ch(27), Ch(27)}},
    {"Esc, then an arrow after the timeout", {{0, "\e"}, {40, "\e[A"}}, {Ch(27), Ext(scan::kUp)}},
    {"Esc Esc x is Esc and Alt-X", {{0, "\e\ex"}}, {Ch(27), Ext(scan::kAltX)}},
    {"Esc, then a digit after the timeout", {{0, "\e"}, {40, "1"}}, {Ch(27), Ch('1')}},
    // Alt+Enter and Alt+Backspace: one extended key each, as on the PC.
    {"Esc then Enter is Alt+Enter", {{0, "\e\r"}}, {Ext(28)}},
    {"Esc then Backspace is Alt+Backspace", {{0, "\e\x7f\e\b"}}, {Ext(14), Ext(14)}},
    {"Esc, Enter after the timeout is Esc and Enter", {{0, "\e"}, {40, "\r"}}, {Ch(27), Ch(13)}},
    {"lone \\eO is Alt-O", {{0, "\eO"}}, {Ext(24)}},
    {"lone \\e[ is Alt-[", {{0, "\e["}}, {Ext(26)}},
    {"lone \\e[[ is Alt-[ and [", {{0, "\e[["}}, {Ext(26), Ch('[')}},

    // Cursor and editing keys.
    {"xterm arrows",
     {{0, "\e[A\e[B\e[C\e[D"}},
     {Ext(scan::kUp), Ext(scan::kDown), Ext(scan::kRight), Ext(scan::kLeft)}},
    {"application-mode arrows",
     {{0, "\eOA\eOB\eOC\eOD"}},
     {Ext(scan::kUp), Ext(scan::kDown), Ext(scan::kRight), Ext(scan::kLeft)}},
    {"xterm Home End",
     {{0, "\e[H\e[F\eOH\eOF"}},
     {Ext(scan::kHome), Ext(scan::kEnd), Ext(scan::kHome), Ext(scan::kEnd)}},
    {"VT220 editing keys",
     {{0, "\e[1~\e[2~\e[3~\e[4~\e[5~\e[6~"}},
     {Ext(scan::kHome), Ext(scan::kIns), Ext(scan::kDel), Ext(scan::kEnd), Ext(scan::kPgUp),
      Ext(scan::kPgDn)}},
    {"rxvt Home End", {{0, "\e[7~\e[8~"}}, {Ext(scan::kHome), Ext(scan::kEnd)}},
    {"Shift-Tab", {{0, "\e[Z"}}, {Ext(15)}},

    // Function keys.
    {"VT100 PF1-PF4",
     {{0, "\eOP\eOQ\eOR\eOS"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3)}},
    {"rxvt F1-F5",
     {{0, "\e[11~\e[12~\e[13~\e[14~\e[15~"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3), Ext(kF1 + 4)}},
    {"F6-F12",
     {{0, "\e[17~\e[18~\e[19~\e[20~\e[21~\e[23~\e[24~"}},
     {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68), Ext(133), Ext(134)}},
    {"Linux console F1-F5",
     {{0, "\e[[A\e[[B\e[[C\e[[D\e[[E"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3), Ext(kF1 + 4)}},

    // Alt with a key of the main keyboard: the PC's scan code of the key, with or without
    // Shift (a US keyboard's shifted sign stands for its key).
    {"Alt-1", {{0, "\e1"}}, {Ext(120)}},
    {"Alt-2", {{0, "\e2"}}, {Ext(121)}},
    {"Alt-3", {{0, "\e3"}}, {Ext(122)}},
    {"Alt-4", {{0, "\e4"}}, {Ext(123)}},
    {"Alt-5", {{0, "\e5"}}, {Ext(124)}},
    {"Alt-6", {{0, "\e6"}}, {Ext(125)}},
    {"Alt-7", {{0, "\e7"}}, {Ext(126)}},
    {"Alt-8", {{0, "\e8"}}, {Ext(127)}},
    {"Alt-9", {{0, "\e9"}}, {Ext(128)}},
    {"Alt-0", {{0, "\e0"}}, {Ext(129)}},
    {"Alt--", {{0, "\e-"}}, {Ext(130)}},
    {"Alt-=", {{0, "\e="}}, {Ext(131)}},
    {"Alt-] (Alt-[ is the lone \\e[ above)", {{0, "\e]"}}, {Ext(27)}},
    {"Alt-;", {{0, "\e;"}}, {Ext(39)}},
    {"Alt-'", {{0, "\e'"}}, {Ext(40)}},
    {"Alt-`", {{0, "\e`"}}, {Ext(41)}},
    {"Alt-\\", {{0, "\e\\"}}, {Ext(43)}},
    {"Alt-,", {{0, "\e,"}}, {Ext(51)}},
    {"Alt-.", {{0, "\e."}}, {Ext(52)}},
    {"Alt-/", {{0, "\e/"}}, {Ext(53)}},
    {"Alt-!", {{0, "\e!"}}, {Ext(120)}},
    {"Alt-@", {{0, "\e@"}}, {Ext(121)}},
    {"Alt-#", {{0, "\e#"}}, {Ext(122)}},
    {"Alt-$", {{0, "\e$"}}, {Ext(123)}},
    {"Alt-%", {{0, "\e%"}}, {Ext(124)}},
    {"Alt-^", {{0, "\e^"}}, {Ext(125)}},
    {"Alt-&", {{0, "\e&"}}, {Ext(126)}},
    {"Alt-*", {{0, "\e*"}}, {Ext(127)}},
    {"Alt-(", {{0, "\e("}}, {Ext(128)}},
    {"Alt-)", {{0, "\e)"}}, {Ext(129)}},
    {"Alt-_", {{0, "\e_"}}, {Ext(130)}},
    {"Alt-+", {{0, "\e+"}}, {Ext(131)}},
    {"Alt-{", {{0, "\e{"}}, {Ext(26)}},
    {"Alt-}", {{0, "\e}"}}, {Ext(27)}},
    {"Alt-:", {{0, "\e:"}}, {Ext(39)}},
    {"Alt-\"", {{0, "\e\""}}, {Ext(40)}},
    {"Alt-~", {{0, "\e~"}}, {Ext(41)}},
    {"Alt-|", {{0, "\e|"}}, {Ext(43)}},
    {"Alt-<", {{0, "\e<"}}, {Ext(51)}},
    {"Alt->", {{0, "\e>"}}, {Ext(52)}},
    {"Alt-?", {{0, "\e?"}}, {Ext(53)}},
    {"Alt-Tab", {{0, "\e\t"}}, {Ext(165)}},
    {"Alt-Space types a blank, as on the PC", {{0, "\e "}}, {Ch(' ')}},
    {"Ctrl-Alt and a letter is no key of the PC", {{0, "\e\x01"}}, {Ext(255)}},
    {"Esc before a character beyond ASCII is Esc and the character",
     {{0, "\e\xc3\xa9"}},
     {Ch(27), Ch(130)}},
    {"Alt-1 split after the Esc", {{0, "\e"}, {10, "1"}}, {Ext(120)}},

    // Ctrl, Alt and Shift on cursor and editing keys, xterm's way: "\e[1;" modifier
    // letter, or number ";" modifier "~". 2 Shift, 3 Alt, 5 Ctrl, 9 Meta, summed + 1.
    {"xterm Ctrl-Up", {{0, "\e[1;5A"}}, {Ext(141)}},
    {"xterm Ctrl-Down", {{0, "\e[1;5B"}}, {Ext(145)}},
    {"xterm Ctrl-Right", {{0, "\e[1;5C"}}, {Ext(116)}},
    {"xterm Ctrl-Left", {{0, "\e[1;5D"}}, {Ext(115)}},
    {"xterm Ctrl-Home", {{0, "\e[1;5H"}}, {Ext(119)}},
    {"xterm Ctrl-End", {{0, "\e[1;5F"}}, {Ext(117)}},
    {"xterm Ctrl-PgUp", {{0, "\e[5;5~"}}, {Ext(132)}},
    {"xterm Ctrl-PgDn", {{0, "\e[6;5~"}}, {Ext(118)}},
    {"xterm Ctrl-Ins", {{0, "\e[2;5~"}}, {Ext(146)}},
    {"xterm Ctrl-Del", {{0, "\e[3;5~"}}, {Ext(147)}},
    {"xterm Alt-Up", {{0, "\e[1;3A"}}, {Ext(152)}},
    {"xterm Alt-Down", {{0, "\e[1;3B"}}, {Ext(160)}},
    {"xterm Alt-Right", {{0, "\e[1;3C"}}, {Ext(scan::kAltRight)}},
    {"xterm Alt-Left", {{0, "\e[1;3D"}}, {Ext(scan::kAltLeft)}},
    {"xterm Alt-Home", {{0, "\e[1;3H"}}, {Ext(151)}},
    {"xterm Alt-End", {{0, "\e[1;3F"}}, {Ext(159)}},
    {"xterm Alt-PgUp", {{0, "\e[5;3~"}}, {Ext(153)}},
    {"xterm Alt-PgDn", {{0, "\e[6;3~"}}, {Ext(161)}},
    {"xterm Alt-Ins", {{0, "\e[2;3~"}}, {Ext(162)}},
    {"xterm Alt-Del", {{0, "\e[3;3~"}}, {Ext(163)}},
    {"tmux, Linux console Ctrl-Home", {{0, "\e[1;5~"}}, {Ext(119)}},
    {"tmux, Linux console Ctrl-End", {{0, "\e[4;5~"}}, {Ext(117)}},
    {"xterm Shift-Up is Up, as on the PC", {{0, "\e[1;2A"}}, {Ext(scan::kUp)}},
    {"xterm Shift-Home is Home", {{0, "\e[1;2H"}}, {Ext(scan::kHome)}},
    {"xterm Shift-PgDn is PgDn", {{0, "\e[6;2~"}}, {Ext(scan::kPgDn)}},
    {"xterm Ctrl-Shift-Left is Ctrl-Left", {{0, "\e[1;6D"}}, {Ext(115)}},
    {"xterm Alt-Shift-Left is Alt-Left", {{0, "\e[1;4D"}}, {Ext(scan::kAltLeft)}},
    {"xterm Meta-Left is Alt-Left", {{0, "\e[1;9D"}}, {Ext(scan::kAltLeft)}},
    {"xterm Ctrl-Alt-Left is no key of the PC", {{0, "\e[1;7D"}}, {Ext(255)}},
    {"xterm Ctrl-Shift-Tab is no key of the PC", {{0, "\e[1;5Z"}}, {Ext(255)}},
    // Function keys with modifiers.
    {"xterm Shift-F1", {{0, "\e[1;2P"}}, {Ext(84)}},
    {"xterm Ctrl-F1", {{0, "\e[1;5P"}}, {Ext(94)}},
    {"xterm Alt-F1", {{0, "\e[1;3P"}}, {Ext(104)}},
    {"xterm Ctrl-F4", {{0, "\e[1;5S"}}, {Ext(97)}},
    {"xterm Shift-F5", {{0, "\e[15;2~"}}, {Ext(88)}},
    {"xterm Ctrl-F6", {{0, "\e[17;5~"}}, {Ext(99)}},
    {"xterm Alt-F10", {{0, "\e[21;3~"}}, {Ext(113)}},
    {"xterm Shift-F12", {{0, "\e[24;2~"}}, {Ext(136)}},
    {"xterm Ctrl-F11", {{0, "\e[23;5~"}}, {Ext(137)}},
    {"xterm Alt-F12", {{0, "\e[24;3~"}}, {Ext(140)}},
    {"old xterm Ctrl-F1", {{0, "\eO5P"}}, {Ext(94)}},
    {"old xterm Shift-F2", {{0, "\eO2Q"}}, {Ext(85)}},
    // rxvt's way: '^' Ctrl, '$' Shift, '@' Ctrl-Shift after the number; lower-case
    // arrows, Shift after "\e[" and Ctrl after "\eO"; Alt as an Esc in front.
    {"rxvt Ctrl-PgUp", {{0, "\e[5^"}}, {Ext(132)}},
    {"rxvt Ctrl-PgDn", {{0, "\e[6^"}}, {Ext(118)}},
    {"rxvt Ctrl-Home", {{0, "\e[7^"}}, {Ext(119)}},
    {"rxvt Ctrl-End", {{0, "\e[8^"}}, {Ext(117)}},
    {"rxvt Ctrl-F1", {{0, "\e[11^"}}, {Ext(94)}},
    {"rxvt Shift-Ins is Ins", {{0, "\e[2$"}}, {Ext(scan::kIns)}},
    {"rxvt Ctrl-Shift-Del is Ctrl-Del", {{0, "\e[3@"}}, {Ext(147)}},
    {"rxvt Shift-Up is Up", {{0, "\e[a"}}, {Ext(scan::kUp)}},
    {"rxvt Shift-Left is Left", {{0, "\e[d"}}, {Ext(scan::kLeft)}},
    {"rxvt Ctrl-Up", {{0, "\eOa"}}, {Ext(141)}},
    {"rxvt Ctrl-Down", {{0, "\eOb"}}, {Ext(145)}},
    {"rxvt Ctrl-Right", {{0, "\eOc"}}, {Ext(116)}},
    {"rxvt Ctrl-Left", {{0, "\eOd"}}, {Ext(115)}},
    {"rxvt Alt-Up", {{0, "\e\e[A"}}, {Ext(152)}},
    {"rxvt Alt-Right", {{0, "\e\e[C"}}, {Ext(scan::kAltRight)}},
    {"rxvt Alt-Left", {{0, "\e\e[D"}}, {Ext(scan::kAltLeft)}},
    {"rxvt Alt-PgUp", {{0, "\e\e[5~"}}, {Ext(153)}},
    {"rxvt Alt-PgDn", {{0, "\e\e[6~"}}, {Ext(161)}},
    {"rxvt Alt-Home", {{0, "\e\e[7~"}}, {Ext(151)}},
    {"rxvt Alt-End", {{0, "\e\e[8~"}}, {Ext(159)}},
    {"rxvt Alt-F1", {{0, "\e\e[11~"}}, {Ext(104)}},
    {"rxvt Alt-Shift-Ins is Alt-Ins", {{0, "\e\e[2$"}}, {Ext(162)}},
    {"rxvt Ctrl-Alt-Up is no key of the PC", {{0, "\e\eOa"}}, {Ext(255)}},
    {"Alt-Left in application cursor mode", {{0, "\e\eOD"}}, {Ext(scan::kAltLeft)}},
    {"Alt and the keypad's 1 is Alt-1", {{0, "\e\eOq"}}, {Ext(120)}},
    {"Alt-Left split after the first Esc", {{0, "\e"}, {10, "\e[D"}}, {Ext(scan::kAltLeft)}},
    {"Esc before an unknown sequence is Esc", {{0, "\e\e[99~x"}}, {Ch(27), Ch('x')}},

    // Sequences arriving in pieces.
    {"split after Esc", {{0, "\e"}, {10, "[A"}}, {Ext(scan::kUp)}},
    {"split in three", {{0, "\e"}, {10, "["}, {10, "6~"}}, {Ext(scan::kPgDn)}},
    {"split in the parameters", {{0, "\e[1;"}, {5, "5A"}}, {Ext(141)}},
    {"split Linux F-key", {{0, "\e[["}, {20, "A"}}, {Ext(kF1)}},
    // A gap longer than the timeout breaks the sequence: Esc goes out alone and the
    // rest is typed text. (That is the price of a quick Esc; terminals send a key's
    // sequence in one write.)
    {"a 40 ms gap breaks a sequence into Esc and text",
     {{0, "\e"}, {40, "[A"}},
     {Ch(27), Ch('['), Ch('A')}},
    {"an unfinished sequence whose time is up is dropped", {{0, "\e[1;"}, {40, "b"}}, {Ch('b')}},

    // Sequences that are no key are swallowed whole.
    {"focus report", {{0, "\e[Ia"}}, {Ch('a')}},
    {"bracketed paste marker", {{0, "\e[200~x"}}, {Ch('x')}},
    {"SGR mouse report", {{0, "\e[<0;12;5Mq"}}, {Ch('q')}},
    {"cursor position report", {{0, "\e[12;40R"}}, {}},
    {"unknown number", {{0, "\e[99~\e[42X"}}, {}},
    {"unknown SS3", {{0, "\eOzk"}}, {Ch('k')}},
    {"intermediate byte", {{0, "\e[2 qz"}}, {Ch('z')}},
    {"broken off by a control", {{0, "\e[1\r"}}, {Ch(13)}},
    // A run past any known sequence is one unknown key, its rest skipped up to its final
    // byte or to a byte that cannot belong to it, across reads and up to its time.
    {"an endless parameter run is not held forever",
     {{0, "\e[" + std::string(40, '1')}},
     {Ext(255)}},
    {"3,000 digits in pieces are one key",
     {{0, "\e[" + std::string(254, '7')},
      {5, std::string(1500, '7')},
      {5, std::string(1246, '7') + "Bx"}},
     {Ext(255), Ch('x')}},
    {"an overlong run broken off by Enter",
     {{0, "\e[" + std::string(50, ';') + "\r"}},
     {Ext(255), Ch(13)}},
    {"a short unknown sequence is still nothing",
     {{0, "\e[" + std::string(20, '9') + "~a"}},
     {Ch('a')}},
    // Held bytes and what waited behind them decide together, however late they are read;
    // the timeout of an Esc runs from its own arrival.
    {"a split arrow read late", {{0, "ab\e"}, {0, "[B"}}, {Ch('a'), Ch('b'), Ext(scan::kDown)}},
    {"a UTF-8 character split at a read", {{0, "x\xc3"}, {0, "\xa9"}}, {Ch('x'), Ch(130)}},

    // Text typed on a UTF-8 keyboard.
    {"letters of code page 437",
     {{0, "\xc3\xa9\xc3\xbc\xc2\xa3\xc3\x87"}},
     {Ch(130), Ch(129), Ch(156), Ch(128)}},
    {"a character split between reads", {{0, "\xc3"}, {5, "\xa9"}}, {Ch(130)}},
    {"three-byte character", {{0, "\xe2\x96\x91"}}, {Ch(176)}},
    {"characters the code page lacks are dropped",
     {{0,
       "\xe2\x82\xac\xe6\x97\xa5"
       "a"}},
     {Ch('a')}},
    {"pictures of control codes are no controls", {{0, "\xe2\x98\xba\xe2\x86\x91"}}, {}},
    // Marks pasted from a document type their ASCII forms; an ellipsis is three dots.
    {"an en dash pasted in a range",
     {{0,
       "16\xe2\x80\x93"
       "18"}},
     {Ch('1'), Ch('6'), Ch('-'), Ch('1'), Ch('8')}},
    {"em dash, curly quotes, ellipsis, no-break space",
     {{0, "\xe2\x80\x94\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\xa6\xc2\xa0"}},
     {Ch('-'), Ch('\''), Ch('\''), Ch('"'), Ch('"'), Ch('.'), Ch('.'), Ch('.'), Ch(' ')}},
    {"an en dash split between reads", {{0, "\xe2\x80"}, {5, "\x93"}}, {Ch('-')}},
    {"broken UTF-8 is dropped",
     {{0,
       "\xff\xc3"
       "a\x80"}},
     {Ch('a')}},
    {"overlong encoding is dropped",
     {{0,
       "\xe0\x81\x81"
       "b"}},
     {Ch('b')}},
    {"a lone lead byte whose time is up", {{0, "\xc3"}, {40, "c"}}, {Ch('c')}},

    // Keys typed together.
    {"mixed",
     {{0, "ab\e[Bc\eOP\x7f"}},
     {Ch('a'), Ch('b'), Ext(scan::kDown), Ch('c'), Ext(kF1), Ch(8)}},
};

TEST(KeyDecoderTest, Sequences) {
  for (const Case& c : kCases) EXPECT_EQ(Show(Play(c.chunks)), Show(c.keys)) << c.what;
}

TEST(KeyDecoderTest, LoneEscComesAtTheTimeoutAndNotBefore) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\e", milliseconds(100), keys);
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), milliseconds(100) + KeyDecoder::kEscTimeout);
  decoder.Expire(milliseconds(124), keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(milliseconds(125), keys);
  EXPECT_EQ(Show(keys), Show({Ch(27)}));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoderTest, BytesOfOneReadAreNeverSplitEvenWithoutATimeout) {
  KeyDecoder decoder(milliseconds(0));
  std::vector<Key> keys;
  decoder.Feed("\ex\e[A", milliseconds(5), keys);
  EXPECT_EQ(Show(keys), Show({Ext(scan::kAltX), Ext(scan::kUp)}));
}

TEST(KeyDecoderTest, BytesReadLateContinueTheHeldEsc) {
  // The program was busy past the deadline (a beep) while "[B" waited behind the Esc:
  // the read that brings them still completes the arrow key.
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\e", milliseconds(0), keys);
  decoder.Feed("[B", milliseconds(150), keys);
  EXPECT_EQ(Show(keys), Show({Ext(scan::kDown)}));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoderTest, AnEscIsTimedFromItsOwnArrival) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  // An Esc that came before this read keeps its time...
  decoder.Feed("\e[1", milliseconds(0), keys);
  decoder.Feed(";", milliseconds(20), keys);
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), KeyDecoder::kEscTimeout);
  // ...and one that this read brings after complete keys gets the read's time.
  decoder.Feed("5Ax\e", milliseconds(60), keys);
  EXPECT_EQ(Show(keys), Show({Ext(141), Ch('x')}));  // Ctrl-Up
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), milliseconds(60) + KeyDecoder::kEscTimeout);
}

TEST(KeyDecoderTest, EveryByteValueAfterEscGivesAKeyOrNothingAndHoldsNothingLong) {
  for (int b = 0; b < 256; ++b) {
    for (const char* prefix : {"\e", "\e[", "\eO", "\e[1;"}) {
      std::string bytes = prefix;
      bytes += static_cast<char>(b);
      const std::vector<Key> keys = Play({{0, bytes}, {40, "z"}});
      ASSERT_FALSE(keys.empty()) << "byte " << b;
      // The text after it is never eaten by the sequence.
      EXPECT_EQ(keys.back().code, 'z') << "prefix " << prefix + 1 << " byte " << b;
      for (const Key& k : keys) EXPECT_FALSE(k == ExtendedKey(0)) << "byte " << b;
    }
  }
}

}  // namespace
