// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The window as it shows on one desktop: whatever widget style, default font
// and font DPI the environment gives it (ctest runs this under a table of
// them), the task text, every box and every reading are drawn whole. Each
// check is made from the pixels the window paints.
#include "main_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "font_steps.h"
#include "ink.h"
#include "layout.h"
#include "puzzle_content.h"
#include "puzzle_window.h"

namespace velmarin {
namespace {

QString Environment(const char* name) { return qEnvironmentVariable(name); }

bool ScalingOff() { return Environment("QT_ENABLE_HIGHDPI_SCALING") == QLatin1String("0"); }

qreal FontDpi()
{
    const QString dpi = Environment("QT_FONT_DPI");
    return dpi.isEmpty() ? StandardDpi : dpi.toDouble();
}

// Differs from the window's background: anything the style drew.
bool IsDrawn(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
               std::abs(qBlue(pixel) - qBlue(background)) >
           24;
}

constexpr int AnimationFrameMilliseconds = 16;
constexpr int SettleMilliseconds = 5000;

// The font a label takes on this desktop before the window fits it:
// the desktop's default, or what a style sheet gives it.
QFont OwnFont()
{
    QLabel label;
    label.ensurePolished();
    return label.font();
}

class Desktop : public PuzzleWindowTest {
protected:
    void SetUp() override { Open(); }

    void Tick(std::uint64_t boxes) const
    {
        for (BoxIndex i = 0; i < BoxCount; ++i) {
            if (((boxes >> i) & 1U) != 0 && !Box(i)->isChecked()) {
                QTest::mouseClick(Box(i), Qt::LeftButton, {}, Box(i)->rect().center());
            }
        }
    }

    // The window as painted, in device pixels, once any animation of the
    // style's (Adwaita fades ticks in) has run its course: two shots taken
    // a few animation frames apart are alike.
    [[nodiscard]] QImage Shot() const
    {
        QImage shot = window_->grab().toImage();
        QImage previous;
        const bool settled = QTest::qWaitFor(
            [&] {
                QTest::qWait(AnimationFrameMilliseconds * 3);
                previous = std::exchange(shot, window_->grab().toImage());
                return shot == previous;
            },
            SettleMilliseconds);
        EXPECT_TRUE(settled) << "the window kept changing";
        return shot;
    }
    [[nodiscard]] qreal Dpr() const { return window_->devicePixelRatioF(); }
    [[nodiscard]] QRect InDevicePixels(const QRect& r) const
    {
        return {qRound(r.x() * Dpr()), qRound(r.y() * Dpr()), qRound(r.width() * Dpr()),
                qRound(r.height() * Dpr())};
    }
    [[nodiscard]] int CellSide() const { return ToPixels(GridPitch, window_->logicalDpiX()); }

    // The smallest rectangle holding everything drawn in a box's cell.
    [[nodiscard]] QRect DrawnInCell(const QImage& shot, BoxIndex i) const
    {
        const QRgb background = shot.pixel(1, shot.height() - 2);
        const QRect cell =
            InDevicePixels(QRect(InWindow(Box(i)).topLeft(), QSize(CellSide(), CellSide())));
        QRect drawn;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (IsDrawn(shot.pixel(x, y), background)) {
                    drawn |= QRect(x, y, 1, 1);
                }
            }
        }
        return drawn.translated(-cell.topLeft());
    }
};

// The table's settings must have reached the program, or it tests nothing.
TEST_F(Desktop, RunsWithTheStyleFontAndDpiItWasGiven)
{
    const QString style = Environment("QT_STYLE_OVERRIDE");
    // Under a style sheet, Qt's style sheet style stands in front of the
    // style, by no name of its own.
    if (!style.isEmpty() && qApp->styleSheet().isEmpty()) {
        EXPECT_EQ(QApplication::style()->name(), style.toLower());
    }
    const QString pixels = Environment("VELMARIN_EXPECTED_PIXELS");
    if (!pixels.isEmpty()) {
        EXPECT_EQ(OwnFont().pixelSize(), pixels.toInt());
    }
    const QString family = Environment("VELMARIN_EXPECTED_FAMILY");
    if (!family.isEmpty()) {
        EXPECT_EQ(QFontInfo(Task()->font()).family(), family);
    }
    const qreal dpi = FontDpi();
    EXPECT_DOUBLE_EQ(window_->screen()->logicalDotsPerInch(), ScalingOff() ? dpi : StandardDpi);
    EXPECT_DOUBLE_EQ(Dpr(), ScalingOff() ? 1.0 : dpi / StandardDpi);
}

// Twips are physical: the window is the same number of inches wide at any
// DPI, and every control keeps its place in it.
TEST_F(Desktop, WindowKeepsItsSizeInInches)
{
    struct AtDpi {
        qreal dpi;
        QSize client;
    };
    const AtDpi table[] = {
        {96, {281, 126}}, {120, {351, 158}}, {144, {422, 189}}, {192, {562, 252}}};
    const qreal dpi = window_->screen()->logicalDotsPerInch();
    const auto* row = std::find_if(std::begin(table), std::end(table),
                                   [&](const AtDpi& r) { return r.dpi == dpi; });
    ASSERT_NE(row, std::end(table)) << "no expected size at " << dpi << " DPI";
    EXPECT_EQ(window_->size(), row->client);

    const qreal zoom = dpi / StandardDpi;
    const auto near = [zoom](const QRect& actual, const QRect& at96) {
        return std::abs(actual.x() - at96.x() * zoom) <= 1 &&
               std::abs(actual.y() - at96.y() * zoom) <= 1 &&
               std::abs(actual.width() - at96.width() * zoom) <= 1 &&
               std::abs(actual.height() - at96.height() * zoom) <= 1;
    };
    EXPECT_TRUE(near(InWindow(Task()), QRect(8, 0, 265, 73)));
    EXPECT_TRUE(near(InWindow(Readout()), QRect(184, 88, 89, 25)));
    for (int cell = 0; cell < BoxCount; ++cell) {
        const QRect at96(8 + 16 * CellColumn(cell), 72 + 16 * CellRow(cell), 17, 17);
        EXPECT_TRUE(near(InWindow(Box(CellOrder[static_cast<std::size_t>(cell)])), at96))
            << "cell " << cell;
    }
}

// The task text, drawn with nothing to stop it, stays inside the label and
// above the grid, so its last line with the target shows whole.
TEST_F(Desktop, WholeTaskTextShowsAboveTheGrid)
{
    const QLabel* label = Task();
    const QRect area = label->contentsRect();
    const int gridTop = InWindow(Box(CellOrder[0])).y() - label->y();
    QImage free(QSize(area.width(), area.height() * 4) * Dpr(), QImage::Format_RGB32);
    free.setDevicePixelRatio(Dpr());
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, area.width(), area.height() * 4),
                     static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    painter.end();
    int lowestInk = -1;
    int rightmostInk = -1;
    for (int y = 0; y < free.height(); ++y) {
        for (int x = 0; x < free.width(); ++x) {
            if (IsInk(free.pixel(x, y))) {
                lowestInk = y;
                rightmostInk = std::max(rightmostInk, x);
            }
        }
    }
    ASSERT_GE(lowestInk, 0) << "the text draws nothing";
    EXPECT_LT(lowestInk, std::min(area.height(), gridTop) * Dpr())
        << "the last line falls below the label or into the grid at " << SizeOf(label->font());
    EXPECT_LT(rightmostInk, area.width() * Dpr());
}

// The task text takes the largest size that fits: laid out by Qt at the
// next size up (a quarter point, or a pixel for a font given in pixels), it
// would overflow its room.
TEST_F(Desktop, TaskTextIsAsLargeAsFits)
{
    const QLabel* label = Task();
    const QFont chosen = label->font();
    if (chosen == OwnFont()) {
        GTEST_SKIP() << "the desktop's own size fits";
    }
    QRect room = label->contentsRect();
    room.setHeight(std::min(room.height(), InWindow(Box(CellOrder[0])).y() - label->y() - 1));
    const QRect needed =
        QFontMetrics(StepLarger(chosen))
            .boundingRect(room, static_cast<int>(label->alignment()) | Qt::TextWordWrap,
                          label->text());
    EXPECT_TRUE(needed.height() > room.height() || needed.width() > room.width())
        << SizeOf(chosen) << " is smaller than it need be";
}

// Which columns of an image hold ink, and which only paper, in its middle
// half from top to bottom.
struct Columns {
    std::vector<bool> inked;
    std::vector<bool> paper;

    explicit Columns(const QImage& image, int from = 0, int to = -1)
    {
        to = to < 0 ? image.width() : to;
        for (int x = from; x < to; ++x) {
            bool anyInk = false;
            bool allPaper = true;
            for (int y = image.height() / 4; y <= image.height() * 3 / 4; ++y) {
                anyInk = anyInk || IsInk(image.pixel(x, y));
                allPaper = allPaper && IsPaper(image.pixel(x, y));
            }
            inked.push_back(anyInk);
            paper.push_back(allPaper);
        }
    }
    [[nodiscard]] long First() const
    {
        return std::find(inked.begin(), inked.end(), true) - inked.begin();
    }
    [[nodiscard]] long Last() const
    {
        return inked.rend() - std::find(inked.rbegin(), inked.rend(), true) - 1;
    }
    // Separate stretches of ink: one a digit, as the digits come out in
    // this font.
    [[nodiscard]] int Runs() const
    {
        int runs = 0;
        for (std::size_t x = 0; x < inked.size(); ++x) {
            runs += inked[x] && (x == 0 || !inked[x - 1]);
        }
        return runs;
    }
};

// Each reading shows every digit, with paper between it and the frame on
// both sides, and as much ink as the digits make when drawn freely, so
// nothing has scrolled out of sight.
TEST_F(Desktop, ReadingsShowEveryDigitWhole)
{
    for (const std::uint64_t reading : {(std::uint64_t{1} << BoxCount) - 1, PuzzleTarget}) {
        Tick(~std::uint64_t{0});
        for (BoxIndex i = 0; i < BoxCount; ++i) {
            if (((reading >> i) & 1U) == 0) {
                QTest::mouseClick(Box(i), Qt::LeftButton, {}, Box(i)->rect().center());
            }
        }
        const QString digits = QString::number(reading);
        ASSERT_EQ(Readout()->text(), digits);

        const QLineEdit* readout = Readout();
        const QRect area = InDevicePixels(InWindow(readout));
        QImage free(QSize(area.width() * 2, area.height()), QImage::Format_RGB32);
        free.setDevicePixelRatio(Dpr());
        free.fill(readout->palette().color(QPalette::Base));
        QPainter painter(&free);
        painter.setFont(readout->font());
        painter.setPen(readout->palette().color(QPalette::Text));
        // From a whole pixel, as QLineEdit draws, for the same anti-aliasing.
        painter.drawText(QRect(QPoint(4, 0), free.deviceIndependentSize().toSize()),
                         Qt::AlignLeft | Qt::AlignVCenter, digits);
        painter.end();
        const Columns drawnFreely(free);

        const int frame = qCeil(
            readout->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, readout) * Dpr());
        const Columns shown(Shot().copy(area), frame, area.width() - frame);
        const auto first = shown.First();
        const auto last = shown.Last();
        ASSERT_LT(first, static_cast<long>(shown.inked.size())) << "no digit drawn";
        const auto anyPaper = [](auto from, auto to) {
            return std::any_of(from, to, [](bool p) { return p; });
        };
        EXPECT_TRUE(anyPaper(shown.paper.begin(), shown.paper.begin() + first))
            << digits.toStdString() << ": the first digit touches the frame";
        EXPECT_TRUE(anyPaper(shown.paper.begin() + last + 1, shown.paper.end()))
            << digits.toStdString() << ": the last digit touches the frame";
        EXPECT_EQ(shown.Runs(), drawnFreely.Runs()) << digits.toStdString();
        // Give or take a pixel of anti-aliasing; a digit scrolled away takes more.
        EXPECT_LE(std::abs((last - first) - (drawnFreely.Last() - drawnFreely.First())), 1)
            << digits.toStdString() << ": part of the reading is out of sight";
    }
}

// The read-out takes the largest size at which every reading shows whole:
// a quarter point larger, some reading of ten digits would scroll.
TEST_F(Desktop, ReadoutIsAsLargeAsFits)
{
    QFont larger = Readout()->font();
    if (larger.pointSizeF() >= 9.75) {
        GTEST_SKIP() << "the read-out keeps its own size";
    }
    ASSERT_TRUE(TenDigitsShowWhole(*Readout()));
    larger.setPointSizeF(larger.pointSizeF() + 0.25);
    Readout()->setFont(larger);
    EXPECT_FALSE(TenDigitsShowWhole(*Readout()))
        << larger.pointSizeF() - 0.25 << " pt is smaller than it need be";
}

// Every box shows its whole frame, square, inside its own cell, and its
// tick inside that frame.
TEST_F(Desktop, EveryBoxIsDrawnWholeInItsCell)
{
    // A focus frame may use the whole cell; that nothing cuts it shows below.
    Readout()->setFocus(Qt::OtherFocusReason);
    const QImage unticked = Shot();
    Tick(~std::uint64_t{0});
    Readout()->setFocus(Qt::OtherFocusReason);
    const QImage ticked = Shot();
    const int side = qRound(CellSide() * Dpr());
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        const QRect frame = DrawnInCell(unticked, i);
        ASSERT_FALSE(frame.isEmpty()) << "box " << i << " draws nothing";
        EXPECT_LE(std::abs(frame.width() - frame.height()), 1)
            << "box " << i << " is cut to " << frame.width() << "x" << frame.height();
        EXPECT_LT(frame.right(), side - 1) << "box " << i << " runs into the next cell";
        EXPECT_LT(frame.bottom(), side - 1) << "box " << i << " runs into the row below";
        EXPECT_EQ(DrawnInCell(ticked, i), frame) << "box " << i << ": the tick leaves the frame";
    }
}

}  // namespace
}  // namespace velmarin
