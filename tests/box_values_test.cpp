// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "box_values.h"

#include <gtest/gtest.h>

#include <bitset>
#include <clocale>
#include <cstdint>
#include <locale>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmarin {
namespace {

// Checks the arithmetic from table to text: a reader made from a bit mask plays the part of the
// window's boxes, SumOfChecked adds up their values and SumText writes the digits. As box i is
// worth 2^i, the mask itself is the expected sum, so listed and random cases need no second way of
// adding. Other tests cover bad indices, grayed boxes, the order of reads, national number formats
// and the limits of SumText. The mask here has the low 33 bits set, 8589934591.
constexpr std::uint64_t AllBoxesMask = (std::uint64_t{1} << BoxCount) - 1;

BoxValueTable FilledTable()
{
    BoxValueTable table;
    FillBoxValues(table);
    return table;
}

// Box i is ticked when bit i of the mask is set.
BoxStateReader TickedByMask(std::uint64_t mask)
{
    // The mask is captured by value, so the reader stays valid after this function returns.
    return
        [mask](BoxIndex i) { return (mask >> i) & 1U ? BoxState::Checked : BoxState::Unchecked; };
}

TEST(BoxValueTable, IsAllZeroUntilFilledAndThenHoldsExactPowersOfTwo)
{
    BoxValueTable table;
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        EXPECT_EQ(table.at(i), 0.0) << "slot " << i;
    }
    FillBoxValues(table);
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        // The shifted 1 must be 64 bits wide: for box 32 the result, 2^32, does not fit in 32
        // bits.
        EXPECT_EQ(table.at(i), static_cast<double>(std::uint64_t{1} << i)) << "slot " << i;
    }
    EXPECT_EQ(table.at(32), 4294967296.0);
}

TEST(BoxValueTable, RejectsIndicesOutsideTheGrid)
{
    BoxValueTable table = FilledTable();
    // The const reference picks the const overload of at(), so both overloads are tested for the
    // same bad indices.
    const BoxValueTable& readOnly = table;
    for (BoxIndex bad : {-1, BoxCount, BoxCount + 1, -1000}) {
        EXPECT_THROW((void)readOnly.at(bad), std::out_of_range) << "index " << bad;
        EXPECT_THROW(table.at(bad) = 1.0, std::out_of_range) << "index " << bad;
    }
    EXPECT_NO_THROW((void)readOnly.at(0));
    EXPECT_NO_THROW((void)readOnly.at(BoxCount - 1));
}

struct SumCase {
    const char* name;
    std::vector<BoxIndex> ticked;
    const char* text;
};

// Names the case in test listings and failure messages.
void PrintTo(const SumCase& sumCase, std::ostream* out)
{
    *out << sumCase.name << ": boxes {";
    for (std::size_t i = 0; i < sumCase.ticked.size(); ++i) {
        *out << (i == 0 ? "" : ", ") << sumCase.ticked[i];
    }
    *out << "} read \"" << sumCase.text << '"';
}

class ReadoutForTickedBoxes : public ::testing::TestWithParam<SumCase> {};

TEST_P(ReadoutForTickedBoxes, ShowsTheExactSum)
{
    std::uint64_t mask = 0;
    for (BoxIndex i : GetParam().ticked) {
        mask |= std::uint64_t{1} << i;
    }
    EXPECT_EQ(SumText(SumOfChecked(FilledTable(), TickedByMask(mask))), GetParam().text);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Core, ReadoutForTickedBoxes,
    ::testing::Values(SumCase{"None", {}, ""}, SumCase{"Box0", {0}, "1"}, SumCase{"Box1", {1}, "2"},
                      SumCase{"Boxes0And1", {0, 1}, "3"}, SumCase{"Box31", {31}, "2147483648"},
                      SumCase{"Box32", {32}, "4294967296"}, SumCase{"Ends", {0, 32}, "4294967297"},
                      SumCase{"All",
                              {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
                              "8589934591"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every set of boxes has its own sum: the read-out is the set's bit mask in
// decimal, so two sets never share a text.
TEST(SumOfChecked, EverySetOfBoxesReadsAsItsOwnNumber)
{
    const BoxValueTable table = FilledTable();
    // The fixed seed makes each run draw the same masks from a given standard library, so a
    // failure can be repeated.
    std::mt19937_64 random(20261218);
    // Starts at 1 because the empty set reads as an empty text, while std::to_string(0) gives "0".
    std::uniform_int_distribution<std::uint64_t> anySet(1, AllBoxesMask);
    for (int round = 0; round < 20000; ++round) {
        const std::uint64_t mask = anySet(random);
        ASSERT_EQ(SumText(SumOfChecked(table, TickedByMask(mask))), std::to_string(mask))
            << "boxes " << std::bitset<BoxCount>(mask);
    }
}

TEST(SumOfChecked, CountsOnlyCheckedBoxesNotGrayedOnes)
{
    const BoxValueTable table = FilledTable();
    EXPECT_EQ(SumOfChecked(table, [](BoxIndex) { return BoxState::Grayed; }), 0.0);
    // Box 3 checked, its neighbours grayed, the rest unchecked.
    auto states = [](BoxIndex i) {
        if (i == 3) return BoxState::Checked;
        if (i == 2 || i == 4) return BoxState::Grayed;
        return BoxState::Unchecked;
    };
    // Box 3 alone gives 2^3 = 8; were the grayed neighbours counted too, the sum would be 4 + 8 +
    // 16 = 28.
    EXPECT_EQ(SumOfChecked(table, states), 8.0);
}

TEST(SumOfChecked, ReadsEveryBoxOnceInAscendingOrderOnEachCall)
{
    const BoxValueTable table = FilledTable();
    std::vector<BoxIndex> reads;
    auto recording = [&reads](BoxIndex i) {
        reads.push_back(i);
        return i % 3 == 0 ? BoxState::Checked : BoxState::Unchecked;
    };
    const double first = SumOfChecked(table, recording);
    const double second = SumOfChecked(table, recording);
    EXPECT_EQ(first, second);

    // Two calls must leave 66 reads, 0 to 32 and then 0 to 32 again; a cached state or a skipped
    // box would change the list.
    std::vector<BoxIndex> expected;
    for (int call = 0; call < 2; ++call) {
        for (BoxIndex i = 0; i < BoxCount; ++i) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(reads, expected);
}

// Russian conventions group thousands with a space and use a decimal comma;
// none of that may reach the read-out.
struct RussianNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return ' '; }
    // One character of value 3, not the digit: groups of three, repeated leftwards, so a stream
    // using this facet writes 1234567 as "1 234 567".
    std::string do_grouping() const override { return "\3"; }
};

class UnderRussianLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locale owns the new facet and deletes it with its last copy, so there is no delete
        // here.
        previous_ = std::locale::global(std::locale(std::locale::classic(), new RussianNumbers));
        // Copied into a string because a later setlocale call may overwrite the text that the
        // returned pointer refers to.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "ru_RU.UTF-8");  // where the machine has it
    }
    void TearDown() override
    {
        // Setting a named C++ locale also sets the C locale, so the C locale is restored after it,
        // not before.
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }

private:
    std::locale previous_;
    std::string previousC_;
};

TEST_F(UnderRussianLocale, SumTextIsStillPlainDigits)
{
    EXPECT_EQ(SumText(0.0), "");
    EXPECT_EQ(SumText(1.0), "1");
    EXPECT_EQ(SumText(1234567.0), "1234567");
    EXPECT_EQ(SumText(8589934591.0), "8589934591");
    EXPECT_EQ(SumText(SumOfChecked(FilledTable(), TickedByMask(AllBoxesMask))), "8589934591");
}

// Only whole sums in range are written; anything else would show the
// player a number no set of boxes makes.
TEST(SumText, RefusesWhatNoSumIs)
{
    // The last value is the next double above 2^53, since 2^53 + 1 cannot be held; it shows that
    // the limit is exact.
    for (const double bad : {-1.0, 0.5, 1e300, 9007199254740994.0}) {
        EXPECT_THROW((void)SumText(bad), std::range_error) << bad;
    }
    EXPECT_EQ(SumText(9007199254740992.0), "9007199254740992");
}

}  // namespace
}  // namespace velmarin
