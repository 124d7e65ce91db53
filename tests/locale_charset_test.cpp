// A terminal in a codeset other than UTF-8: the locale read, the line-drawing characters
// and ASCII stand-ins chosen, the renderer's bytes all below 128 with the VT100
// line-drawing set around the box lines, and typed bytes read in the codeset.
#include "console/locale_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ansi_output.h"
#include "console/key_decoder.h"
#include "support/locale_env.h"

namespace {

TEST(LocaleCharsetTest, LineDrawingCharacters) {
  struct Case {
    int code;
    char vt100;
  };
  const Case cases[] = {
      {218, 'l'}, {191, 'k'}, {192, 'm'}, {217, 'j'}, {196, 'q'}, {179, 'x'}, {195, 't'},
      {180, 'u'}, {194, 'w'}, {193, 'v'}, {197, 'n'}, {205, 'q'}, {186, 'x'}, {201, 'l'},
      {188, 'j'}, {'A', 0},   {3, 0},     {24, 0},    {130, 0},   {255, 0},   {0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437LineDrawing(static_cast<uint8_t>(c.code)), c.vt100) << "code " << c.code;
}

TEST(LocaleCharsetTest, AsciiStandIns) {
  struct Case {
    int code;
    char ascii;
  };
  const Case cases[] = {{24, '^'},  {25, 'v'},  {16, '>'},  {3, '*'},   {255, ' '}, {0, ' '},
                        {'A', 'A'}, {'~', '~'}, {130, 'e'}, {128, 'C'}, {165, 'N'}, {154, 'U'},
                        {225, 's'}, {219, '#'}, {158, '?'}, {127, '?'}};
  for (const Case& c : cases)
    EXPECT_EQ(Cp437AsciiStandIn(static_cast<uint8_t>(c.code)), c.ascii) << "code " << c.code;
  for (int code = 0; code < 256; ++code) {
    const char ch = Cp437AsciiStandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(ch >= 32 && ch < 127) << "code " << code << " gives byte " << int(ch);
  }
}

// A frame, a heart, the arrows, an accented letter and a bar's blank 255.
ScreenModel Sample() {
  ScreenModel m;
  for (auto& row : m.cells)
    for (Cell& c : row) c = Cell{' ', 0x0B};
  const std::string top = "\xDA\xC4\xC4\xBF";
  const std::string side = "\xB3  \xB3";
  const std::string bottom = "\xC0\xC4\xC4\xD9";
  const std::string text = "Sorvel \x03 KJV \x18\x19 caf\x82 \x10\xFF!";
  const std::string* rows[] = {&top, &side, &bottom, &text};
  for (int r = 0; r < 4; ++r)
    for (size_t c = 0; c < rows[r]->size(); ++c)
      m.cells[r + 2][c + 4].ch = static_cast<uint8_t>((*rows[r])[c]);
  return m;
}

// What a VT100 shows for the renderer's bytes, each row as UTF-8 with the line-drawing
// characters as the box glyphs they are; only what the renderer sends is understood.
class LineDrawingVt {
 public:
  void Feed(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '\e' && i + 1 < s.size() && s[i + 1] == '(') {
        ASSERT_LT(i + 2, s.size());
        ASSERT_TRUE(s[i + 2] == '0' || s[i + 2] == 'B') << "charset " << s[i + 2];
        lineDrawing = s[i + 2] == '0';
        i += 2;
      } else if (c == '\e' && i + 1 < s.size() && s[i + 1] == '[') {
        size_t j = i + 2;
        std::string params;
        while (j < s.size() && !(s[j] >= '@' && s[j] <= '~')) params += s[j++];
        ASSERT_LT(j, s.size());
        Csi(params, s[j]);
        i = j;
      } else if (c == '\r') {
        col = 1;
      } else {
        ASSERT_GE(static_cast<unsigned char>(c), 32u);
        ASSERT_LT(static_cast<unsigned char>(c), 127u);
        Put(c);
      }
    }
  }
  std::string Row(int which) const {
    std::string out;
    for (const std::string& cell : cells[which - 1]) out += cell;
    return out;
  }
  bool lineDrawing = false;

 private:
  void Csi(const std::string& params, char final) {
    const int n = params.empty() ? 1 : std::atoi(params.c_str());
    if (final == 'H') {
      const size_t semi = params.find(';');
      row = params.empty() ? 1 : std::atoi(params.c_str());
      col = semi == std::string::npos ? 1 : std::atoi(params.c_str() + semi + 1);
    } else if (final == 'C') {
      col += n;
    } else if (final == 'D') {
      col -= n;
    } else if (final == 'K') {
      for (int c = col; c <= 80; ++c) cells[row - 1][c - 1] = " ";
    } else if (final == 'J') {
      for (auto& r : cells)
        for (std::string& cell : r) cell = " ";
    }
  }
  void Put(char c) {
    static const std::pair<char, const char*> kGlyphs[] = {{'l', "\u250C"}, {'k', "\u2510"},
                                                           {'m', "\u2514"}, {'j', "\u2518"},
                                                           {'q', "\u2500"}, {'x', "\u2502"}};
    std::string shown(1, c);
    if (lineDrawing && c >= 0x5F) {
      shown = "?";
      for (const auto& g : kGlyphs)
        if (g.first == c) shown = g.second;
    }
    cells[row - 1][col - 1] = shown;
    if (col < 80) ++col;
  }
  std::string cells[25][80];
  int row = 1, col = 1;
};

TEST(LocaleCharsetTest, SingleByteRendererSendsOnlyAsciiWithLineDrawing) {
  AnsiRenderer r(false, false);
  ScreenModel m = Sample();
  const std::string out = r.Render(m);
  for (unsigned char b : out) ASSERT_LT(b, 128) << "byte " << int(b);
  LineDrawingVt vt;
  vt.Feed(out);
  const std::string pad(76 - 4, ' ');
  EXPECT_EQ(vt.Row(3), "    \u250C\u2500\u2500\u2510" + pad);
  EXPECT_EQ(vt.Row(4), "    \u2502  \u2502" + pad);
  EXPECT_EQ(vt.Row(5), "    \u2514\u2500\u2500\u2518" + pad);
  EXPECT_EQ(vt.Row(6), "    Sorvel * KJV ^v cafe > !" + std::string(80 - 28, ' '));
  // The terminal is left in ASCII for the restore strings and the shell.
  EXPECT_FALSE(vt.lineDrawing);

  // A change next to a box line: only the changed cells, and ASCII again after.
  m.cells[3][5].ch = 'a';
  const std::string change = r.Render(m);
  vt.Feed(change);
  EXPECT_EQ(vt.Row(4), "    \u2502a \u2502" + pad);
  EXPECT_FALSE(vt.lineDrawing);
  EXPECT_LT(change.size(), 30u) << change;
}

TEST(LocaleCharsetTest, Utf8RendererKeepsItsGlyphs) {
  AnsiRenderer r;
  const std::string out = r.Render(Sample());
  EXPECT_EQ(out.find("\e(0"), std::string::npos);
  EXPECT_NE(out.find("\u250C\u2500\u2500\u2510"), std::string::npos);
  EXPECT_NE(out.find("Sorvel \u2665 KJV \u2191\u2193 caf\u00E9 \u25BA\u00A0!"), std::string::npos);
}

TEST(LocaleCharsetTest, TypedBytesOfASingleByteCodeset) {
  std::array<char32_t, 128> codeset{};
  codeset[0xE9 - 0x80] = 0xE9;    // e acute
  codeset[0xFC - 0x80] = 0xFC;    // u diaeresis
  codeset[0x96 - 0x80] = 0x2013;  // an en dash, where Windows-1252 has it
  codeset[0x85 - 0x80] = 0x2026;  // the ellipsis
  KeyDecoder d;
  d.UseSingleByteCodeset(codeset);
  std::vector<Key> keys;
  // A byte with no character is dropped; an Esc before a byte is still the Esc key; the
  // marks type their ASCII forms.
  d.Feed("\xE9x\xFC\xA4\e\xE9\x96\x85", std::chrono::milliseconds(0), keys);
  std::string shown;
  for (const Key& k : keys)
    shown += std::to_string(k.extended ? 0 : k.code) + "/" +
             std::to_string(k.extended ? k.code : 0) + " ";
  EXPECT_EQ(shown, "130/0 120/0 129/0 27/0 130/0 45/0 46/0 46/0 46/0 ");

  // Without the codeset the same bytes are broken UTF-8 and give nothing but the x.
  KeyDecoder utf8;
  keys.clear();
  utf8.Feed("\xE9x", std::chrono::milliseconds(0), keys);
  utf8.Expire(std::chrono::milliseconds(1000), keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].code, 'x');
}

TEST(LocaleCharsetTest, WesternCodesetsAreReadByTheirName) {
  struct Case {
    const char* locale;
    int byte;
    std::string typed;  // the CP437 codes the byte types (none: empty)
  };
  const Case cases[] = {
      {"xx_XX.ISO-8859-1", 0xE9, "\x82"},        // e acute
      {"xx_XX.ISO-8859-1", 0xBD, "\xAB"},        // one half
      {"xx_XX.iso88591", 0xFC, "\x81"},          // u diaeresis
      {"xx_XX.ISO-8859-1", 0xA0, " "},           // no-break space: a blank
      {"xx_XX.ISO-8859-1", 0x96, ""},            // a control in Latin-1
      {"xx_XX.ISO-8859-15@euro", 0xE9, "\x82"},  //
      {"xx_XX.ISO-8859-15@euro", 0xBD, ""},      // oe in Latin-9, not in the code page
      {"xx_XX.ISO-8859-1", 0xA4, ""},            // currency sign: none
      {"xx_XX.CP1252", 0x96, "-"},               // en dash
      {"xx_XX.CP1252", 0x85, "..."},             // ellipsis
      {"xx_XX.windows-1252", 0x92, "'"},         // right single quotation mark
      {"xx_XX.CP1252", 0x94, "\""},              // right double quotation mark
      {"xx_XX.CP1252", 0xE9, "\x82"},            // e acute, as in Latin-1
      {"xx_XX.KOI8-R", 0xE9, ""},                // not known by name
      {"C", 0xE9, ""},
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.locale, nullptr);
    const TerminalCharset cs = CharsetFromLocale();
    EXPECT_FALSE(cs.utf8) << c.locale;
    EXPECT_EQ(TypedText(std::string(1, static_cast<char>(c.byte)), cs), c.typed)
        << c.locale << " byte " << c.byte;
  }
}

TEST(LocaleCharsetTest, TextIsReadAsTypedCharacters) {
  struct Case {
    const char* locale;
    std::string bytes;
    std::string cp437;
  };
  const Case cases[] = {
      {"C.UTF-8",
       "John 3:16\xE2\x80\x93"
       "18",
       "John 3:16-18"},
      {"C.UTF-8",
       "Gen 1\xE2\x80\x94"
       "Exo 2",
       "Gen 1-Exo 2"},
      {"C.UTF-8", "God\xE2\x80\x99s house", "God's house"},
      {"C.UTF-8",
       "\xE2\x80\x9C"
       "living water\xE2\x80\x9D",
       "\"living water\""},
      {"C.UTF-8",
       "\xE2\x80\x98"
       "a\xE2\x80\x99",
       "'a'"},
      {"C.UTF-8", "and\xE2\x80\xA6", "and..."},
      {"C.UTF-8",
       "Ps\xC2\xA0"
       "23",
       "Ps 23"},
      {"C.UTF-8", "caf\xC3\xA9 \xC2\xBD", "caf\x82 \xAB"},  // glyphs of the code page kept
      {"C.UTF-8", "\xE6\x97\xA5x\xFF\xE2\x80", "x"},        // none, broken, cut off
      {"C.UTF-8", "tab\there", "tab\there"},                // ASCII as it stands
      {"xx_XX.ISO-8859-1", "caf\xE9\xA0!", "caf\x82 !"},
      {"xx_XX.CP1252",
       "16\x96"
       "18 \x93x\x94",
       "16-18 \"x\""},
      {"C", "caf\xE9", "caf"},
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.locale, nullptr);
    EXPECT_EQ(TypedText(c.bytes, CharsetFromLocale()), c.cp437) << c.locale << " " << c.bytes;
  }
}

TEST(LocaleCharsetTest, TheLocaleSaysWhichCharset) {
  struct Case {
    const char* lcAll;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C", nullptr, false},
      {"POSIX", "C.UTF-8", false},  // LC_ALL wins over LANG
      {"C.UTF-8", nullptr, true},
      {nullptr, "C.UTF-8", true},
      {nullptr, nullptr, false},
      // Not installed here: the name says what the terminal speaks.
      {"xx_XX.UTF-8", nullptr, true},
      {nullptr, "xx_XX.utf8", true},
      {"xx_XX.ISO-8859-1", nullptr, false},
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.lcAll, c.lang);
    const TerminalCharset cs = CharsetFromLocale();
    EXPECT_EQ(cs.utf8, c.utf8) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-")
                               << " gave " << cs.codeset;
    if (!cs.utf8 && std::string_view(c.lcAll ? c.lcAll : "C").find("8859") == std::string::npos) {
      // Plain ASCII has nothing above 127 to type.
      for (char32_t cp : cs.typedHigh) EXPECT_EQ(cp, 0u);
    }
  }
}

}  // namespace
