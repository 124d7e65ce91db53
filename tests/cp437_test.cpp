// Code page 437 against Unicode: the glyphs the screens use, the pictures of the control
// codes, and the way back for typed characters.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Glyph(uint8_t code) {
  std::string s;
  AppendCp437Utf8(s, code);
  return s;
}

TEST(Cp437Test, GlyphsTheScreensUse) {
  const struct {
    int code;
    const char* utf8;
  } kCases[] = {
      {179, "│"}, {191, "┐"}, {192, "└"}, {196, "─"}, {217, "┘"},      {218, "┌"},
      {24, "↑"},  {25, "↓"},  {16, "►"},  {3, "♥"},   {255, "\u00a0"}, {0, " "},
      {32, " "},  {'A', "A"}, {'~', "~"}, {127, "⌂"}, {130, "é"},      {156, "£"},
      {205, "═"}, {219, "█"}, {176, "░"}, {225, "ß"}, {227, "π"},      {254, "■"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Glyph(static_cast<uint8_t>(c.code)), c.utf8) << c.code;
}

TEST(Cp437Test, ControlCodesShowTheirPictures) {
  std::string all;
  for (int code = 1; code < 32; ++code) all += Glyph(static_cast<uint8_t>(code));
  EXPECT_EQ(all, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
}

TEST(Cp437Test, EveryCodeButZeroHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(cp).second) << "code " << code << " repeats a glyph";
    EXPECT_EQ(UnicodeToCp437(cp), code);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 32);  // a typed space is a space, not code 0
}

TEST(Cp437Test, TheWayBack) {
  const struct {
    char32_t cp;
    int code;
  } kCases[] = {
      {U'é', 130},   {U'ü', 129},   {U'£', 156},
      {0x00A0, 255}, {U'ÿ', 152},   {0x03B2, 225},  // Greek beta typed: the PC's sharp s
      {0x03BC, 230},                                // Greek mu: the micro sign
      {0x20AC, -1},                                 // euro sign: none
      {0x65E5, -1},  {0x1F600, -1}, {U'a', 'a'},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(UnicodeToCp437(c.cp), c.code) << std::hex << static_cast<uint32_t>(c.cp);
}

TEST(Cp437Test, Utf8EncodingLengths) {
  const struct {
    char32_t cp;
    const char* utf8;
  } kCases[] = {
      {0x41, "A"},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : kCases) {
    std::string s;
    AppendUtf8(s, c.cp);
    EXPECT_EQ(s, c.utf8) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

}  // namespace
