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
    {"Esc then an arrow", {{0, "\e\e[A"}}, {Ch(27), Ext(scan::kUp)}},
    {"Esc then a digit", {{0, "\e1"}}, {Ch(27), Ch('1')}},
    // Alt+Enter and Alt+Backspace: one extended key each, as on the PC.
    {"Esc then Enter is Alt+Enter", {{0, "\e\r"}}, {Ext(28)}},
    {"Esc then Backspace is Alt+Backspace", {{0, "\e\x7f\e\b"}}, {Ext(14), Ext(14)}},
    {"Esc, Enter after the timeout is Esc and Enter", {{0, "\e"}, {40, "\r"}}, {Ch(27), Ch(13)}},
    {"lone \\eO is Alt-O", {{0, "\eO"}}, {Ext(24)}},
    {"lone \\e[ is Esc and [", {{0, "\e["}}, {Ch(27), Ch('[')}},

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
    {"xterm modifiers land on the plain key",
     {{0, "\e[1;5A\e[1;2H\e[5;5~\e[3;3~"}},
     {Ext(scan::kUp), Ext(scan::kHome), Ext(scan::kPgUp), Ext(scan::kDel)}},
    {"rxvt modifiers",
     {{0, "\e[5^\e[2$\e[3@\e[a\eOd"}},
     {Ext(scan::kPgUp), Ext(scan::kIns), Ext(scan::kDel), Ext(scan::kUp), Ext(scan::kLeft)}},
    {"Shift-Tab", {{0, "\e[Z"}}, {Ext(15)}},

    // Function keys.
    {"VT100 PF1-PF4",
     {{0, "\eOP\eOQ\eOR\eOS"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3)}},
    {"xterm F1-F4 with a modifier", {{0, "\e[1;2P\e[1;5S"}}, {Ext(kF1), Ext(kF1 + 3)}},
    {"rxvt F1-F5",
     {{0, "\e[11~\e[12~\e[13~\e[14~\e[15~"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3), Ext(kF1 + 4)}},
    {"F6-F12",
     {{0, "\e[17~\e[18~\e[19~\e[20~\e[21~\e[23~\e[24~"}},
     {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68), Ext(133), Ext(134)}},
    {"Linux console F1-F5",
     {{0, "\e[[A\e[[B\e[[C\e[[D\e[[E"}},
     {Ext(kF1), Ext(kF1 + 1), Ext(kF1 + 2), Ext(kF1 + 3), Ext(kF1 + 4)}},

    // Sequences arriving in pieces.
    {"split after Esc", {{0, "\e"}, {10, "[A"}}, {Ext(scan::kUp)}},
    {"split in three", {{0, "\e"}, {10, "["}, {10, "6~"}}, {Ext(scan::kPgDn)}},
    {"split in the parameters", {{0, "\e[1;"}, {5, "5A"}}, {Ext(scan::kUp)}},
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
  EXPECT_EQ(Show(keys), Show({Ext(scan::kUp), Ch('x')}));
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
