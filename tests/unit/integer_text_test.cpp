// Integer texts of stream parameters: "|"-separated lists, single decimal
// integers, and "first:second" pairs, read the way strtol reads base 10.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "integer_list.h"
#include "integer_text.h"
#include "thrown.h"

using namespace Varnix;

namespace {

// One row of the table: the text, the values expected from it and the exception expected. Rows
// that throw state no values.
struct ListCase {
    const char* text;
    std::vector<int32_t> values;
    Thrown thrown;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its text.
std::ostream& operator<<(std::ostream& out, const ListCase& c) {
    return out << '"' << c.text << '"';
}

// Adds nothing to the base class; the name ties the test body to the table of rows below.
class IntegerListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(IntegerListTest, ConvertsEveryPieceOrThrows) {
    const ListCase& c = GetParam();
    std::vector<int32_t> values;
    EXPECT_EQ(thrownBy([&] {
                  // A throw here skips the assign, so values stays empty. That is why "1|a"
                  // expects {} although its first piece is a good number.
                  const IntegerList list = readIntegerList(c.text);
                  // Copied out because the list ends with the lambda, while the comparison comes
                  // after it.
                  values.assign(list.data(), list.data() + list.size());
                  // The length is in bytes, not elements: two values give 8.
                  EXPECT_EQ(list.byteLength(), list.size() * sizeof(int32_t));
              }),
              c.thrown);
    EXPECT_EQ(values, c.values);
}

// The rows with 16, 17 and 33 numbers lie at and beyond the inline capacity, and the one ending in
// "17|x" throws after the list has outgrown it. An empty text is an empty list, but a single space
// is a piece without digits and throws. "0x1F" gives 0 because base 10 reading stops at the x. In
// "1|2147483648|x" the second piece decides the exception, so out_of_range wins over the invalid
// x.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerListTest,
    ::testing::Values(ListCase{"44100", {44100}, kNothingThrown},
                      ListCase{"8000|11025|22050|44100|48000", {8000, 11025, 22050, 44100, 48000}, kNothingThrown},
                      ListCase{"48000|44100", {48000, 44100}, kNothingThrown},  // text order, not sorted
                      // Sixteen values are kept inside the list, more spill over to the heap.
                      ListCase{"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, kNothingThrown},
                      ListCase{"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, kNothingThrown},
                      ListCase{"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|"
                               "32|33",
                               {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33},
                               kNothingThrown},
                      ListCase{"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|x", {}, kInvalidArgument},
                      ListCase{"", {}, kNothingThrown},
                      // Empty pieces around or between separators have no digit.
                      ListCase{"|", {}, kInvalidArgument}, ListCase{"1|", {}, kInvalidArgument},
                      ListCase{"|1", {}, kInvalidArgument}, ListCase{"1||2", {}, kInvalidArgument},
                      ListCase{" ", {}, kInvalidArgument}, ListCase{"1| |2", {}, kInvalidArgument},
                      ListCase{"-", {}, kInvalidArgument}, ListCase{"+|1", {}, kInvalidArgument},
                      // A trailing space ends a number, a leading one is skipped.
                      ListCase{"1 | 2", {1, 2}, kNothingThrown}, ListCase{" 7|-3", {7, -3}, kNothingThrown},
                      ListCase{"\t\n\v\f\r9", {9}, kNothingThrown}, ListCase{"+5", {5}, kNothingThrown},
                      ListCase{"12abc", {12}, kNothingThrown}, ListCase{"0x1F", {0}, kNothingThrown},
                      ListCase{"1.5", {1}, kNothingThrown}, ListCase{"007", {7}, kNothingThrown},
                      ListCase{"2147483647", {2147483647}, kNothingThrown},
                      ListCase{"-2147483648", {INT32_MIN}, kNothingThrown},
                      ListCase{"2147483648", {}, kOutOfRange}, ListCase{"-2147483649", {}, kOutOfRange},
                      ListCase{"99999999999999999999999", {}, kOutOfRange},
                      ListCase{"00000000000000000000042", {42}, kNothingThrown},
                      // Nine digits and the tenth on either side of the limit, after leading zeros too.
                      ListCase{"999999999|1000000000", {999999999, 1000000000}, kNothingThrown},
                      ListCase{"0000000002147483647|-0000000002147483648", {INT32_MAX, INT32_MIN}, kNothingThrown},
                      ListCase{"0000000002147483648", {}, kOutOfRange}, ListCase{"4294967296", {}, kOutOfRange},
                      // What follows a piece's digits is skipped up to the next separator.
                      ListCase{"12ab|3", {12, 3}, kNothingThrown}, ListCase{"1 x:2|-4", {1, -4}, kNothingThrown},
                      // The first bad piece ends the operation, whatever follows it.
                      ListCase{"a|1", {}, kInvalidArgument}, ListCase{"1|a", {}, kInvalidArgument},
                      ListCase{"1|2147483648|x", {}, kOutOfRange}, ListCase{"x|2147483648", {}, kInvalidArgument},
                      ListCase{"- 5", {}, kInvalidArgument}, ListCase{"--5", {}, kInvalidArgument},
                      ListCase{"x5", {}, kInvalidArgument}));

// One row for the pair reader. The pair counts only where nothing is thrown; the {} in the other
// rows is not compared.
struct PairCase {
    const char* text;
    IntegerPair pair;
    Thrown thrown;
};

// "25" has no colon, so both halves read 25. In "16:9:1" the second half is "9:1", whose number
// ends at the next colon and gives 9. A "|" does not separate anything here: in "1|2:3" it merely
// ends the 1, and the second half is 3.
TEST(IntegerPairText, SplitsAtTheFirstColonOrReadsTheWholeTextTwice) {
    const PairCase cases[] = {
        {"30000:1001", {30000, 1001}, kNothingThrown},
        {"120:1", {120, 1}, kNothingThrown},
        {"16:9:1", {16, 9}, kNothingThrown},
        {"16x:9", {16, 9}, kNothingThrown},  // the first half's rest is skipped up to the colon
        {"1|2:3", {1, 3}, kNothingThrown},
        {"25", {25, 25}, kNothingThrown},
        {" 4 : 3", {4, 3}, kNothingThrown},
        {"-1:-2", {-1, -2}, kNothingThrown},
        {"25:", {}, kInvalidArgument},
        {":1", {}, kInvalidArgument},
        {":", {}, kInvalidArgument},
        {"x", {}, kInvalidArgument},
        {"1:2147483648", {}, kOutOfRange},
        {"2147483648:x", {}, kOutOfRange},  // the first half is converted first
        {"x:2147483648", {}, kInvalidArgument},
    };
    // A plain loop gives the rows no names of their own, so each check adds the text to its
    // message. EXPECT lets the remaining rows run after a failure.
    for (const PairCase& c : cases) {
        // A fresh pair for each row, so no result carries over from the row before.
        IntegerPair pair{0, 0};
        EXPECT_EQ(thrownBy([&] { pair = parseIntegerPair(c.text); }), c.thrown) << c.text;
        // After an expected throw the assignment never happened, and the pair still holds its
        // zeros.
        if (c.thrown == kNothingThrown) {
            EXPECT_EQ(pair.first, c.pair.first) << c.text;
            EXPECT_EQ(pair.second, c.pair.second) << c.text;
        }
    }
}

// Guards the length limit of the view. The digits go on behind it, so a reader that looked for a
// terminator would return 123456 instead of 123.
TEST(DecimalText, StopsAtTheEndOfTheViewNotAtATerminator) {
    // A named string, because the views below only point into it and need it alive.
    const std::string text = "123456";
    EXPECT_EQ(parseDecimalInt(std::string_view(text).substr(0, 3)), 123);
    // The empty view has a '1' right behind its end; reading even one character too many would
    // return a number instead of throwing.
    EXPECT_EQ(thrownBy([&] { parseDecimalInt(std::string_view(text).substr(0, 0)); }), kInvalidArgument);
}

}  // namespace
