// Strong's numbers in the forms the modules and users write them.
#include "text/strongs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs one table of spellings through ParseStrongsNumber, comparing an optional result so that
// accepted and refused forms share a single check. A separate test writes parsed numbers back as
// text and compares the sort keys.
struct NumberCase {
  std::string text;
  std::optional<StrongsNumber> number;
};

// googletest finds this by argument-dependent lookup and prints a failing case by its spelling.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.text;
}

class StrongsNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(StrongsNumberTest, ReadsWhateverThePadding) {
  EXPECT_EQ(ParseStrongsNumber(GetParam().text), GetParam().number);
}

const StrongsNumber kG25{'G', 25};

// The limit is on the value, not the digit count: G000000025 has nine digits and is still 25,
// while H99999 passes and H100000 is refused. Zero is refused however it is padded.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrongsNumberTest,
    testing::Values(NumberCase{"G25", kG25}, NumberCase{"G0025", kG25}, NumberCase{"G00025", kG25},
                    NumberCase{"g25", kG25}, NumberCase{"G000000025", kG25},
                    NumberCase{"H7225", StrongsNumber{'H', 7225}},
                    NumberCase{"h07225", StrongsNumber{'H', 7225}},
                    NumberCase{"H99999", StrongsNumber{'H', 99999}},
                    NumberCase{"H100000", std::nullopt}, NumberCase{"G0", std::nullopt},
                    NumberCase{"G000", std::nullopt}, NumberCase{"G", std::nullopt},
                    NumberCase{"25", std::nullopt}, NumberCase{"X25", std::nullopt},
                    NumberCase{"G25a", std::nullopt}, NumberCase{"G 25", std::nullopt},
                    NumberCase{"", std::nullopt}));

TEST(StrongsNumber, IsWrittenWithoutPaddingAndOrdersGreekFirst) {
  EXPECT_EQ(StrongsText(*ParseStrongsNumber("G00025")), "G25");
  EXPECT_EQ(StrongsText(*ParseStrongsNumber("H0430")), "H430");
  // The letter must outweigh the number: G5624 sorts before H1.
  EXPECT_LT(StrongsKey({'G', 5624}), StrongsKey({'H', 1}));
  EXPECT_LT(StrongsKey({'G', 25}), StrongsKey({'G', 26}));
}

}  // namespace
