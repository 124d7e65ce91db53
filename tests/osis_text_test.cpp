// OSIS markup to plain text on small hand-made records: what a reader sees of each kind
// of markup the Bible and commentary modules carry, and where the kept elements' words
// stand in the result.
#include "data/builder/osis_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the table below. The osis string goes through the converter with its default options
// and must come out exactly as plain. The name ends up in the test's own name, so it has to be
// unique in the table and hold only letters, digits and underscores, as GoogleTest demands.
struct PlainCase {
  const char* name;
  std::string osis;
  std::string plain;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PlainCase. It shows a failing case by its short name in place of the whole markup.
void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << c.name;
}

class OsisPlainTest : public testing::TestWithParam<PlainCase> {};

// Only the text is compared here; the spans have tests of their own further down.
TEST_P(OsisPlainTest, GivesTheTextAReaderSees) {
  EXPECT_EQ(OsisToPlain(GetParam().osis).text, GetParam().plain);
}

// A literal is split in two where a letter that is also a hex digit follows a hex escape: in
// "\x9C" "Behold" the B would otherwise be read as part of the escape. The lambda at the end names
// each test after its case, so a failure reads as the case's name and not as a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsisPlainTest,
    testing::Values(
        PlainCase{"wordTags", R"(In the <w lemma="strong:H7225">beginning</w> God.)",
                  "In the beginning God."},
        // The footnote sits between two words with no blank on either side.
        PlainCase{"footnoteWithoutBlanks",
                  "his only born</q><note placement=\"foot\"><reference "
                  "type=\"annotateRef\">3:16 </reference>The phrase \xE2\x80\x9Conly "
                  "born\xE2\x80\x9D</note><q who=\"Jesus\">Son, that",
                  "his only born Son, that"},
        // Before closing punctuation a removed note leaves no blank; after opening
        // punctuation neither.
        PlainCase{"footnoteBeforePunctuation",
                  "the evil spirit<note placement=\"foot\">Gr. demon.</note>; because",
                  "the evil spirit; because"},
        PlainCase{"footnoteBeforeQuote", "sacrifice,\xE2\x80\x99<note>x</note>for I came",
                  "sacrifice,\xE2\x80\x99 for I came"},
        PlainCase{"footnoteAfterOpeningQuote", "said, \xE2\x80\x9C<note>x</note>Behold",
                  "said, \xE2\x80\x9C"
                  "Behold"},
        PlainCase{"footnoteAtTheEnd", "from the darkness.<note>Heb. between</note>",
                  "from the darkness."},
        PlainCase{"nestedFootnote",
                  "Bdellium<note><note>inner</note> outer <rdg>reading</rdg></note> and onyx",
                  "Bdellium and onyx"},
        PlainCase{"crossReference",
                  "evaluated,<note type=\"crossReference\"><reference>Exodus "
                  "30:12</reference></note> and all",
                  "evaluated, and all"},
        PlainCase{"psalmTitle",
                  "<title canonical=\"true\" type=\"psalm\">A Psalm of <w "
                  "lemma=\"strong:H1732\">David</w>.</title> <lg sID=\"a\"/> <l level=\"1\" "
                  "sID=\"b\"/><divineName><w>LORD</w></divineName>, how",
                  "LORD, how"},
        PlainCase{"speaker", "rooms.<l eID=\"x\"/> <speaker>Friends</speaker> <l sID=\"y\"/>We",
                  "rooms. We"},
        PlainCase{"milestonesAndParagraphs",
                  "<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv1\"/><div "
                  "sID=\"gen4\" type=\"x-p\"/> <div type=\"x-milestone\" eID=\"pv1\"/>And God "
                  "said.  <div eID=\"gen4\" type=\"x-p\"/> <chapter eID=\"Gen.1\"/>",
                  "And God said."},
        // Line tags with no blank between them still part the words of two lines.
        PlainCase{"poetryLines", "increased!<l eID=\"a\"/><l sID=\"b\"/>Many are",
                  "increased! Many are"},
        PlainCase{"pilcrow", "<q marker=\"\" who=\"Jesus\">\xC2\xB6 <w>For</w> God", "For God"},
        PlainCase{"nestedInline",
                  "<transChange type=\"added\">of the <seg type=\"x-nested\"><divineName>"
                  "LORD</divineName></seg></transChange>, and",
                  "of the LORD, and"},
        PlainCase{"entities", "Tom &amp; Jerry &lt;b&gt; &#233;t&#xE9; &quot;x&quot; &bogus; &",
                  "Tom & Jerry <b> \xC3\xA9t\xC3\xA9 \"x\" &bogus; &"},
        PlainCase{"utf8Kept",
                  "<w>Se\xC3\xB1or</w> \xC2\xBF"
                  "Cu\xC3\xA1nto?",
                  "Se\xC3\xB1or \xC2\xBF"
                  "Cu\xC3\xA1nto?"},
        // The KJV edition's defect: a USFM marker and an end tag with no start.
        PlainCase{"strayUsfmMarker",
                  "by my <w>name</w> \\nd <w lemma=\"strong:H3068\">JEHOVAH</w></divineName> "
                  "was I",
                  "by my name JEHOVAH was I"},
        // An added word with no blank beside the tagged words around it.
        PlainCase{"addedWordsApart",
                  "<w>Rehum</w><transChange type=\"added\">y</transChange><w>Baana</w>. "
                  "(<transChange>are</transChange>), x",
                  "Rehum y Baana. (are), x"},
        PlainCase{"blanksCollapse", "  a\t\tb\r\n c  ", "a b c"},
        PlainCase{"commentAndCutOffTag", "a <!-- hidden --> b <w lemma=", "a b"},
        PlainCase{"onlyMarkup", "<chapter eID=\"Jonah.1\"/><div eID=\"g\" type=\"x-p\"/>", ""}),
    [](const testing::TestParamInfo<PlainCase>& p) { return std::string(p.param.name); });

// The words each span covers, as element:words.
std::vector<std::string> Covered(const OsisPlain& plain) {
  std::vector<std::string> out;
  // A span is a half-open range of byte offsets into the finished plain text, not into the markup,
  // so its length is end less begin.
  for (const OsisSpan& s : plain.spans)
    out.push_back(s.element + ":" + plain.text.substr(s.begin, s.end - s.begin));
  return out;
}

// Spans come in the order in which their elements start, an outer one before those inside it: q
// covers bytes 0 to 21, the first w 0 to 3, transChange 8 to 10 and the second w 11 to 20. The
// divineName is not among the spanned names, so its word stays in the text but gets no span.
TEST(OsisSpans, CoverTheWordsOfTheNamedElementsOnly) {
  OsisOptions options;
  options.spanned = {"w", "transChange", "q"};
  const OsisPlain plain = OsisToPlain(
      "<q marker=\"\" who=\"Jesus\">\xC2\xB6 <w lemma=\"strong:G1063\">For</w> God "
      "<transChange type=\"added\">is</transChange> <w lemma=\"strong:G2889\">the "
      "world</w>.</q> <divineName>LORD</divineName>",
      options);
  EXPECT_EQ(plain.text, "For God is the world. LORD");
  EXPECT_EQ(Covered(plain), (std::vector<std::string>{"q:For God is the world.", "w:For",
                                                      "transChange:is", "w:the world"}));
  // Span 1 is the first w and span 0 the q around it, by the order checked just above. Each span
  // keeps the attributes of its start tag as text, which OsisAttribute then reads.
  EXPECT_EQ(OsisAttribute(plain.spans[1].attributes, "lemma"), "strong:G1063");
  EXPECT_EQ(OsisAttribute(plain.spans[0].attributes, "who"), "Jesus");
}

// The first w holds " b", yet its span begins at byte 2, past the blank that parts it from "a".
// The second w holds "c ", and the blank after its word is left out likewise. The removed note
// still parts "b" from "c".
TEST(OsisSpans, NeverTakeTheBlankBeforeTheirFirstWord) {
  OsisOptions options;
  options.spanned = {"w"};
  const OsisPlain plain = OsisToPlain("a<w> b</w><note>n</note><w>c </w>d", options);
  EXPECT_EQ(plain.text, "a b c d");
  EXPECT_EQ(Covered(plain), (std::vector<std::string>{"w:b", "w:c"}));
}

// The first end tag finds no open w, so it makes no span and the x before it stays uncovered. The
// q is never closed and so runs to the end of the text, past the w that is closed inside it.
TEST(OsisSpans, AnUnclosedElementEndsWithTheTextAndAStrayEndTagIsIgnored) {
  OsisOptions options;
  options.spanned = {"q", "w"};
  const OsisPlain plain = OsisToPlain("x</w> <q who=\"Jesus\">I say <w>unto</w> you", options);
  EXPECT_EQ(Covered(plain), (std::vector<std::string>{"q:I say unto you", "w:unto"}));
}

// The end tag of q arrives while w is still open. Both spans end there, after "b", and the "c"
// that follows belongs to neither.
TEST(OsisSpans, AnEndTagClosesWhatWasOpenedInsideItsElement) {
  OsisOptions options;
  options.spanned = {"q", "w"};
  const OsisPlain plain = OsisToPlain("<q>a <w>b</q> c", options);
  EXPECT_EQ(Covered(plain), (std::vector<std::string>{"q:a b", "w:b"}));
}

TEST(OsisOptions, ChooseWhatIsDroppedAndWhereParagraphsEnd) {
  OsisOptions options;
  // This replaces the default set, under which a title is dropped as the psalmTitle case shows;
  // with only note named, the title's words stay.
  options.dropped = {"note"};
  options.paragraphs = {"p"};
  // The line breaks part the title from the first p and the two p elements from each other, taking
  // the place of the blanks between the tags. None is left after the last p.
  EXPECT_EQ(
      OsisToPlain("<title>Verses 3-5</title> <p>One.<note>n</note></p> <p>Two.</p>", options).text,
      "Verses 3-5\nOne.\nTwo.");
  // The same options go on with both switches off. By default the pilcrow and the \nd marker
  // vanish, as the pilcrow and strayUsfmMarker cases show; here both must come through unchanged.
  options.dropUsfmMarkers = false;
  options.dropPilcrows = false;
  EXPECT_EQ(OsisToPlain("\xC2\xB6 a \\nd b", options).text, "\xC2\xB6 a \\nd b");
}

// The text between a tag's name and its closing bracket, the attribute asked for, and the value
// expected. An empty value stands alike for an attribute that is empty, absent or cut off before
// its closing quote.
struct AttributeCase {
  std::string attributes;
  std::string name;
  std::string value;
};

// Shows a failing case by its attribute text, since these cases carry no name.
void PrintTo(const AttributeCase& c, std::ostream* os) {
  *os << c.attributes;
}

class OsisAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(OsisAttributeTest, ReadsOneAttribute) {
  EXPECT_EQ(OsisAttribute(GetParam().attributes, GetParam().name), GetParam().value);
}

// A name must match whole: asking for lemma passes over xlemma="1" and gives "2". Blanks around
// the equals sign and single quotes are accepted, and entities in a value are decoded, so a&amp;b
// gives a&b. With no naming function the tests are numbered by position, so a case put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, OsisAttributeTest,
                         testing::Values(AttributeCase{"lemma=\"strong:G25\"", "lemma",
                                                       "strong:G25"},
                                         AttributeCase{"marker=\"\" who=\"Jesus\"", "who", "Jesus"},
                                         AttributeCase{"marker=\"\" who=\"Jesus\"", "marker", ""},
                                         AttributeCase{"type = 'added'", "type", "added"},
                                         AttributeCase{"osisRef=\"a&amp;b\"", "osisRef", "a&b"},
                                         AttributeCase{"xlemma=\"1\" lemma=\"2\"", "lemma", "2"},
                                         AttributeCase{"lemma=\"strong:G25\"", "morph", ""},
                                         AttributeCase{"lemma=\"unclosed", "lemma", ""}));

}  // namespace
