// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Fitting text to fixed rectangles, on bare widgets: each font, size and
// rectangle gets the largest size that fits by Qt's own measure, whatever
// the font is given in and whichever font draws the letters.
#include "font_fit.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>

#include <optional>
#include <ostream>
#include <string>

#include "font_steps.h"
#include "ink.h"
#include "puzzle_content.h"

namespace velmarin {
namespace {

// A font as a desktop may give it: in points, or in pixels when `points` is 0.
struct FontCase {
    const char* family;
    qreal points;
    int pixels;
};

QFont FontOf(const FontCase& font)
{
    QFont made{QString::fromLatin1(font.family)};
    if (font.points > 0) {
        made.setPointSizeF(font.points);
    } else {
        made.setPixelSize(font.pixels);
    }
    return made;
}

bool Smaller(const QFont& font, const QFont& than)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() < than.pointSizeF()
                                 : font.pixelSize() < than.pixelSize();
}

std::string Describe(const QFont& font) { return font.family().toStdString() + " " + SizeOf(font); }

// Why a case that names a font cannot run here, if it cannot: the machine
// would give it another font, and the case would test that one instead.
std::optional<std::string> Unavailable(const FontCase& font)
{
    const QString given = QFontInfo(FontOf(font)).family();
    if (given == QLatin1String(font.family)) {
        return std::nullopt;
    }
    return std::string(font.family) + " is not installed: the fonts give " + given.toStdString();
}

// ---- the task text ---------------------------------------------------------

struct TaskCase {
    FontCase font;
    QSize label;
    int height;  // what the text may take from the label's top
};

void PrintTo(const TaskCase& c, std::ostream* out)
{
    *out << Describe(FontOf(c.font)) << " in " << c.label.width() << "x" << c.label.height() << ", "
         << c.height << " high";
}

class TaskTextFit : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskTextFit, TakesTheLargestSizeThatFits)
{
    const TaskCase& c = GetParam();
    if (const auto why = Unavailable(c.font)) {
        GTEST_SKIP() << *why;
    }
    QLabel label(QString::fromStdString(TaskText()));
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setFont(FontOf(c.font));
    label.resize(c.label);
    const QFont own = label.font();
    FitWrappedText(&label, c.height);

    const QFont chosen = label.font();
    const QRect room(0, 0, c.label.width(), std::min(c.label.height(), c.height));
    const auto needed = [&](const QFont& font) {
        return QFontMetrics(font).boundingRect(
            room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.text());
    };
    EXPECT_EQ(chosen.pointSizeF() > 0, own.pointSizeF() > 0) << "the size changed its unit";
    EXPECT_TRUE(room.contains(needed(chosen))) << "overflows at " << Describe(chosen);
    EXPECT_FALSE(Smaller(own, chosen)) << Describe(chosen) << " is larger than its own";
    if (Smaller(chosen, own)) {
        EXPECT_FALSE(room.contains(needed(StepLarger(chosen))))
            << Describe(chosen) << " is smaller than it need be";
    }
}

// Noto Sans Myanmar has no Cyrillic letters: a fallback font draws them.
constexpr FontCase NoCyrillic{"Noto Sans Myanmar", 9, 0};

INSTANTIATE_TEST_SUITE_P(Fonts, TaskTextFit,
                         ::testing::Values(TaskCase{{"DejaVu Sans", 9, 0}, {265, 73}, 71},
                                           TaskCase{{"DejaVu Sans", 9, 0}, {200, 120}, 120},
                                           TaskCase{{"Noto Sans", 11, 0}, {265, 73}, 71},
                                           TaskCase{{"Noto Sans", 7, 0}, {400, 80}, 80},
                                           TaskCase{{"Noto Sans", 0, 13}, {265, 73}, 71},
                                           TaskCase{{"Noto Sans", 0, 40}, {265, 73}, 71},
                                           TaskCase{{"DejaVu Sans", 0, 16}, {400, 40}, 40},
                                           TaskCase{NoCyrillic, {265, 73}, 71},
                                           TaskCase{{"Noto Sans Myanmar", 0, 20}, {265, 73}, 71}));

TEST(TaskTextFitCases, OneFontDrawsNoneOfTheLetters)
{
    // Else the fallback case above would test nothing of its own.
    if (const auto why = Unavailable(NoCyrillic)) {
        GTEST_SKIP() << *why;
    }
    EXPECT_FALSE(QRawFont::fromFont(FontOf(NoCyrillic)).supportsCharacter(QChar(0x041A)));
}

// ---- the read-out ------------------------------------------------------------

struct DigitsCase {
    FontCase font;
    int width;
};

void PrintTo(const DigitsCase& c, std::ostream* out)
{
    *out << Describe(FontOf(c.font)) << " in " << c.width << " px";
}

bool TenDigitsShowWhole(QLineEdit& edit, const QFont& font)
{
    edit.setFont(font);
    return velmarin::TenDigitsShowWhole(edit);
}

class ReadoutFit : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(ReadoutFit, TenDigitsShowWholeAsLargeAsTheyCan)
{
    const DigitsCase& c = GetParam();
    if (const auto why = Unavailable(c.font)) {
        GTEST_SKIP() << *why;
    }
    QLineEdit edit;
    edit.setReadOnly(true);
    edit.setFont(FontOf(c.font));
    edit.resize(c.width, 25);
    edit.ensurePolished();
    const QFont own = edit.font();
    FitDigits(&edit, 10);

    const QFont chosen = edit.font();
    EXPECT_FALSE(Smaller(own, chosen)) << Describe(chosen) << " is larger than its own";
    QLineEdit probe;
    probe.setReadOnly(true);
    probe.resize(c.width, 25);
    EXPECT_TRUE(TenDigitsShowWhole(probe, chosen)) << "scrolls at " << Describe(chosen);
    if (Smaller(chosen, own)) {
        EXPECT_FALSE(TenDigitsShowWhole(probe, StepLarger(chosen)))
            << Describe(chosen) << " is smaller than it need be";
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ReadoutFit,
                         ::testing::Values(DigitsCase{{"DejaVu Sans", 9.75, 0}, 89},
                                           DigitsCase{{"Noto Sans", 9.75, 0}, 89},
                                           DigitsCase{{"DejaVu Sans", 14, 0}, 89},
                                           DigitsCase{{"Noto Sans", 0, 20}, 89},
                                           DigitsCase{{"DejaVu Sans", 9.75, 0}, 50},
                                           // where the first guess falls short
                                           DigitsCase{{"DejaVu Sans", 8, 0}, 52}));

// A read-out with no room for text at all still gets the smallest size,
// rather than none.
TEST(ReadoutFitCases, NoRoomGivesTheSmallestSize)
{
    QLineEdit edit;
    edit.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    edit.resize(4, 25);
    FitDigits(&edit, 10);
    EXPECT_DOUBLE_EQ(edit.font().pointSizeF(), 0.25);
}

// A font DPI of a hundred thousand, with Qt's scaling off, gives a label of
// tens of thousands of pixels a side: its area is still reckoned exactly.
TEST(TaskTextFitCases, AHugeLabelKeepsItsOwnFont)
{
    QLabel label(QStringLiteral("Каждому флажку присвоено какое-то числовое значение."));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    label.setFont(font);
    label.setWordWrap(true);
    label.resize(60000, 60000);
    FitWrappedText(&label, 60000);
    EXPECT_EQ(label.font().pointSizeF(), 10);
}

}  // namespace
}  // namespace velmarin
