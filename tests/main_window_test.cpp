// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "announcement.h"
#include "layout.h"
#include "puzzle_content.h"
#include "puzzle_window.h"
#include "toolkit_texts.h"
#include "window_icon.h"

namespace velmarin {
namespace {

const QString Title = QStringLiteral("Вельмарин");
const QString TaskLead = QStringLiteral(
    "Каждому флажку присвоено какое-то числовое значение. Вам необходимо отметить строго "
    "определенные флажки так, чтобы сумма присвоенных им значений, отображаемая в окошке справа, "
    "равнялась ");

QString Decimal(std::uint64_t value) { return QString::number(value); }

// A box's name to screen readers: its place alone, for they add its role.
QString PlaceName(int cell)
{
    return QStringLiteral("Ряд %1, столбец %2").arg(CellRow(cell) + 1).arg(CellColumn(cell) + 1);
}

// The boxes whose values make up a number, by their indices.
std::vector<BoxIndex> BoxesOf(std::uint64_t value)
{
    std::vector<BoxIndex> boxes;
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        if ((value >> i) & 1U) {
            boxes.push_back(i);
        }
    }
    return boxes;
}

// An open puzzle window, driven with real mouse and key events.
class PuzzleWindow : public PuzzleWindowTest {
protected:
    void SetUp() override { Open(); }

    void Click(BoxIndex i) const
    {
        QCheckBox* box = Box(i);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }

    void Press(Qt::Key key) const { QTest::keyClick(QApplication::focusWidget(), key); }
};

// The icon gives a picture at any size asked, built in or scaled from the
// nearest, and paints it.
TEST(WindowIconTest, GivesAndPaintsEverySize)
{
    const QIcon icon = WindowIcon();
    for (const int side : {8, 16, 24, 32, 48, 64, 128}) {
        const QPixmap picture = icon.pixmap(QSize(side, side));
        EXPECT_EQ(picture.size(), QSize(side, side)) << side;
        EXPECT_NE(picture.toImage().pixelColor(side / 2, side / 2).alpha(), 0) << side;
    }
    QImage painted(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, painted.rect());
    painter.end();
    EXPECT_NE(painted.pixelColor(20, 20).alpha(), 0) << "nothing painted";
}

TEST_F(PuzzleWindow, OpensWithTitleTaskAndNothingTicked)
{
    EXPECT_EQ(window_->windowTitle(), Title);
    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(64, 64)))
        << "the window's icon is missing sizes";
    EXPECT_EQ(Task()->text(), TaskLead + Decimal(PuzzleTarget) + u'.');
    EXPECT_TRUE(Task()->wordWrap());
    EXPECT_EQ(window_->findChildren<QCheckBox*>().size(), BoxCount);
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        EXPECT_EQ(Box(i)->checkState(), Qt::Unchecked) << "box " << i;
        EXPECT_TRUE(Box(i)->text().isEmpty()) << "box " << i;
    }
    EXPECT_TRUE(Readout()->text().isEmpty());
}

TEST_F(PuzzleWindow, ControlsSitWhereTheLayoutPutsThem)
{
    EXPECT_EQ(window_->size(), QSize(281, 126));
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the window must not resize";
    EXPECT_EQ(InWindow(Task()), QRect(8, 0, 265, 73));
    EXPECT_EQ(InWindow(Readout()), QRect(184, 88, 89, 25));
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const int cell = row * GridColumns + column;
            const BoxIndex index = CellOrder[static_cast<std::size_t>(cell)];
            EXPECT_EQ(InWindow(Box(index)), QRect(8 + 16 * column, 72 + 16 * row, 17, 17))
                << "box " << index << " in row " << row << ", column " << column;
        }
    }
    // The middle row lines up with the read-out to its right.
    EXPECT_EQ(InWindow(Box(CellOrder[GridColumns])).y(), InWindow(Readout()).y());
}

// A desktop may change the style while the window is open, as Plasma's
// settings do: the boxes are drawn in the new one, still fitted to a cell.
TEST_F(PuzzleWindow, BoxesFollowAStyleChangedWhileTheWindowIsOpen)
{
    const QString before = QApplication::style()->name();
    const auto restore = qScopeGuard([&before] { QApplication::setStyle(before); });
    QApplication::setStyle(before == QLatin1String("windows") ? QStringLiteral("fusion")
                                                              : QStringLiteral("windows"));
    const QString now = QApplication::style()->name();
    ASSERT_NE(now, before);
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        const auto* style = qobject_cast<const QProxyStyle*>(Box(i)->style());
        ASSERT_NE(style, nullptr) << "box " << i;
        EXPECT_EQ(style->baseStyle()->name().toStdString(), now.toStdString()) << "box " << i;
        EXPECT_LE(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Box(i)), 16)
            << "box " << i;
    }
}

TEST_F(PuzzleWindow, ReadoutUsesItsOwnFont)
{
    const QFont font = Readout()->font();
    // Whether or not the machine has the typeface, the read-out shows what
    // asking for it gives.
    QFont asked(QStringLiteral("MS Sans Serif"));
    asked.setStyleHint(QFont::SansSerif);
    asked.setPointSizeF(9.75);
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(asked).family());
    // Windows has it (Qt's offscreen platform sees only the fonts that the
    // program brings).
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    }
    // Its size is the widest reading's to decide, below.
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
}

TEST_F(PuzzleWindow, EachBoxAloneShowsItsOwnPowerOfTwo)
{
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        Click(i);
        EXPECT_EQ(Box(i)->checkState(), Qt::Checked) << "box " << i;
        EXPECT_EQ(Readout()->text(), Decimal(std::uint64_t{1} << i)) << "box " << i;
        Click(i);
        EXPECT_EQ(Box(i)->checkState(), Qt::Unchecked) << "box " << i;
        EXPECT_TRUE(Readout()->text().isEmpty()) << "box " << i;
    }
}

TEST_F(PuzzleWindow, TickingTheTargetsBoxesInAnyOrderShowsTheTarget)
{
    std::vector<BoxIndex> boxes = BoxesOf(PuzzleTarget);
    std::mt19937 random(7);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::shuffle(boxes.begin(), boxes.end(), random);
        for (BoxIndex i : boxes) {
            Click(i);
        }
        EXPECT_EQ(Readout()->text(), Decimal(PuzzleTarget));
        EXPECT_TRUE(Task()->text().endsWith(Readout()->text() + u'.'));

        // Unticking them again, in another order, walks back down to empty.
        std::shuffle(boxes.begin(), boxes.end(), random);
        std::uint64_t remaining = PuzzleTarget;
        for (BoxIndex i : boxes) {
            Click(i);
            remaining &= ~(std::uint64_t{1} << i);
            EXPECT_EQ(Readout()->text(), remaining ? Decimal(remaining) : QString());
        }
    }
}

TEST_F(PuzzleWindow, AllBoxesShowTheLargestSum)
{
    for (BoxIndex i = BoxCount - 1; i >= 0; --i) {
        Click(i);
    }
    EXPECT_EQ(Readout()->text(), QStringLiteral("8589934591"));
}

// The read-out's name tells screen readers that it is empty, and they
// learn of each change of that, and of no other.
TEST_F(PuzzleWindow, TheReadoutsNameSaysWhenItIsEmpty)
{
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(Readout());
    ASSERT_NE(readout, nullptr);
    // Qt 6.4 hands no events to the handler on the offscreen platform,
    // where accessibility is never on; Qt 6.8 does.
    constexpr bool told = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
    static int renamed = 0;
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::NameChanged) {
                ++renamed;
            }
        });
    const auto restore = qScopeGuard([&] { QAccessible::installUpdateHandler(previous); });
    struct Step {
        BoxIndex box;
        const char* name;
        int renamed;
    };
    for (const Step& step : {Step{0, "Сумма", 1}, Step{1, "Сумма", 0}, Step{1, "Сумма", 0},
                             Step{0, "Сумма: пусто", 1}}) {
        renamed = 0;
        Click(step.box);
        EXPECT_EQ(readout->text(QAccessible::Name), QString::fromUtf8(step.name))
            << "after box " << step.box;
        if (told) {
            EXPECT_EQ(renamed, step.renamed) << "after box " << step.box;
        }
    }
}

// Screen readers take each object's language from the application's and
// its widget's locale: Russian, as the texts are, whatever the desktop's.
TEST_F(PuzzleWindow, TellsScreenReadersItsTextsAreRussian)
{
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    const std::initializer_list<const QWidget*> widgets{window_.get(), Task(), Box(0), Readout()};
    for (const QWidget* widget : widgets) {
        EXPECT_EQ(widget->locale().name(), QStringLiteral("ru_RU"))
            << widget->metaObject()->className();
    }
}

TEST_F(PuzzleWindow, ReadoutIgnoresTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Click(32);
    Click(10);
    EXPECT_EQ(Readout()->text(), QStringLiteral("4294968320"));
    QLocale::setDefault(previous);
}

// Qt numbers "partially checked" 1, the puzzle's own number for a tick, so
// the window must translate states rather than cast them.
TEST_F(PuzzleWindow, GrayedBoxAddsNothing)
{
    Box(4)->setTristate(true);
    Box(4)->setCheckState(Qt::PartiallyChecked);
    Click(0);
    EXPECT_EQ(Readout()->text(), QStringLiteral("1"));
}

TEST_F(PuzzleWindow, TabWalksTheBoxesInIndexOrderThenTheReadoutAndWraps)
{
    Box(0)->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Box(0));
    for (BoxIndex i = 1; i < BoxCount; ++i) {
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Box(i)) << "after box " << i - 1;
    }
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Readout());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(0));
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Readout());
    EXPECT_EQ(Task()->focusPolicy(), Qt::NoFocus);
}

// Tab brings the focus to the read-out without selecting its sum, so that
// screen readers speak it once, and nothing is unselected as it leaves.
TEST_F(PuzzleWindow, ReadoutTabbedToSelectsNothing)
{
    Click(32);
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Readout());
    EXPECT_FALSE(Readout()->hasSelectedText());
    Press(Qt::Key_Tab);
    Press(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Readout());
    EXPECT_FALSE(Readout()->hasSelectedText());
}

TEST_F(PuzzleWindow, FirstBoxHasTheFocusWhenTheWindowOpens)
{
    EXPECT_EQ(QApplication::focusWidget(), Box(0));
}

TEST_F(PuzzleWindow, SpaceBarTogglesTheFocusedBoxLikeAClick)
{
    Box(0)->setFocus(Qt::OtherFocusReason);
    for (int step = 0; step < 5; ++step) {
        Press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), Box(5));
    Press(Qt::Key_Space);
    EXPECT_EQ(Box(5)->checkState(), Qt::Checked);
    EXPECT_EQ(Readout()->text(), QStringLiteral("32"));
    Press(Qt::Key_Space);
    EXPECT_EQ(Box(5)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Readout()->text().isEmpty());
    Press(Qt::Key_Space);
    Click(0);
    EXPECT_EQ(Readout()->text(), QStringLiteral("33"));
    EXPECT_EQ(QApplication::focusWidget(), Box(0)) << "a click moves the focus to its box";
    Press(Qt::Key_Space);
    EXPECT_EQ(Box(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Readout()->text(), QStringLiteral("32"));
}

TEST_F(PuzzleWindow, ReadoutTakesNoTypingButCanBeCopied)
{
    Click(3);
    Readout()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Readout()->isReadOnly());
    QTest::keyClicks(Readout(), QStringLiteral("123"));
    QTest::keyClick(Readout(), Qt::Key_Backspace);
    EXPECT_EQ(Readout()->text(), QStringLiteral("8"));

    QApplication::clipboard()->clear();
    QTest::keyClick(Readout(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Readout(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("8"));
}

// Screen readers get the read-out's text to read, select and locate, in one
// run whose one attribute is its language, and nothing to write it with.
TEST_F(PuzzleWindow, ReadoutOffersItsTextToReadNotToWrite)
{
    for (BoxIndex i : {32, 10, 0}) {
        Click(i);
    }
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(Readout());
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->editableTextInterface(), nullptr);
    EXPECT_TRUE(readout->state().readOnly);
    EXPECT_EQ(readout->text(QAccessible::Value), QStringLiteral("4294968321"));
    QAccessibleTextInterface* text = readout->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->text(0, 10), QStringLiteral("4294968321"));
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->attributes(4, &start, &end), QStringLiteral("language:ru-RU;"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10);

    // Each digit's rectangle lies where the read-out shows that digit.
    QRect previous;
    for (int offset = 0; offset < 10; ++offset) {
        const QRect digit = text->characterRect(offset);
        ASSERT_FALSE(digit.isEmpty()) << "digit " << offset;
        EXPECT_TRUE(previous.isEmpty() || digit.left() >= previous.right()) << "digit " << offset;
        EXPECT_EQ(text->offsetAtPoint(digit.center() - QPoint(digit.width() / 4, 0)), offset);
        previous = digit;
    }
    EXPECT_TRUE(text->characterRect(10).isEmpty());
    const QRect shown(Readout()->mapToGlobal(QPoint(0, 0)), Readout()->size());
    EXPECT_TRUE(shown.contains(previous)) << "the last digit lies outside the read-out";

    // Selecting is reading too: screen readers select to copy.
    text->setSelection(0, 2, 5);
    EXPECT_EQ(Readout()->selectedText(), QStringLiteral("949"));
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 5));
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
    text->addSelection(7, 10);
    EXPECT_EQ(Readout()->selectedText(), QStringLiteral("321"));
    text->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 3);
    text->scrollToSubstring(0, 10);
    EXPECT_EQ(text->cursorPosition(), 10);
    EXPECT_EQ(Readout()->text(), QStringLiteral("4294968321")) << "reading changed the sum";
}

// The toolkit's own texts are Russian like the rest of the window, whatever
// the user's locale (ctest runs this under LANG=C and ru_RU.UTF-8 too).
// Any client of the accessibility bus may ask for any offset, range and
// boundary. Every answer is an item of the read-out's own text, or nothing,
// and the sum stays as it is.
TEST_F(PuzzleWindow, ReadoutAnswersEveryOffsetRangeAndBoundary)
{
    constexpr int Smallest = std::numeric_limits<int>::min();
    constexpr int Largest = std::numeric_limits<int>::max();
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(Readout())->textInterface();
    ASSERT_NE(text, nullptr);
    const auto boundaries = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                             QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                             QAccessible::LineBoundary,     QAccessible::NoBoundary};
    // Empty, one digit, ten digits.
    for (const std::vector<BoxIndex>& ticks : {std::vector<BoxIndex>{}, {3}, {32, 10}}) {
        for (const BoxIndex i : ticks) {
            Click(i);
        }
        const QString shown = Readout()->text();
        const auto length = static_cast<int>(shown.size());
        const std::vector<int> offsets{Smallest, -2, -1, 0, length, length + 1, Largest};
        for (const int offset : offsets) {
            for (const auto boundary : boundaries) {
                using Item = QString (QAccessibleTextInterface::*)(
                    int, QAccessible::TextBoundaryType, int*, int*) const;
                for (const Item item : {&QAccessibleTextInterface::textAtOffset,
                                        &QAccessibleTextInterface::textBeforeOffset,
                                        &QAccessibleTextInterface::textAfterOffset}) {
                    int start = 0;
                    int end = 0;
                    const QString got = (text->*item)(offset, boundary, &start, &end);
                    if (start == -1) {
                        EXPECT_EQ(end, -1);
                        EXPECT_TRUE(got.isEmpty());
                    } else {
                        EXPECT_TRUE(0 <= start && start <= end && end <= length)
                            << start << ".." << end << " at " << offset << " in " << length;
                        EXPECT_EQ(got, shown.mid(start, end - start));
                    }
                }
            }
            for (const int endOffset : offsets) {
                const int startOffset = offset;
                const int from = std::clamp(startOffset, 0, length);
                EXPECT_EQ(text->text(startOffset, endOffset),
                          shown.mid(from, std::max(0, std::clamp(endOffset, 0, length) - from)));
                text->setSelection(0, startOffset, endOffset);
                // NOLINTNEXTLINE(readability-suspicious-call-argument): reversed on purpose
                text->addSelection(endOffset, startOffset);
                int start = 0;
                int end = 0;
                text->selection(0, &start, &end);
                EXPECT_TRUE(0 <= start && start <= end && end <= length);
            }
            text->setCursorPosition(offset);
            EXPECT_EQ(text->cursorPosition(), std::clamp(offset, 0, length));
            text->scrollToSubstring(offset, offset);
            EXPECT_EQ(text->offsetAtPoint(QPoint(offset, offset)), -1) << "far off the read-out";
        }
        // A screen reader's word at the caret, after a tick: the whole sum.
        text->setCursorPosition(length);
        int start = 0;
        int end = 0;
        EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), shown);
        EXPECT_EQ(text->textAtOffset(length, QAccessible::SentenceBoundary, &start, &end), shown);
        EXPECT_EQ(Readout()->text(), shown) << "reading changed the sum";
    }
}

// Input methods commit text straight into a line edit, past its read-only
// check: a dead key, a compose sequence or an input method's candidate.
TEST_F(PuzzleWindow, ReadoutTakesNoInputMethodText)
{
    Click(20);
    const QString shown = Readout()->text();
    Readout()->setFocus(Qt::MouseFocusReason);
    Readout()->setCursorPosition(static_cast<int>(shown.size()));
    for (const QString& committed :
         {QStringLiteral("ć"), QStringLiteral("é"), QStringLiteral("12")}) {
        QInputMethodEvent composed(QStringLiteral("´"), {});
        QApplication::sendEvent(Readout(), &composed);
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QApplication::sendEvent(Readout(), &commit);
        EXPECT_EQ(Readout()->text(), shown) << committed.toStdString();
    }
}

TEST_F(PuzzleWindow, ReadoutMenuSpeaksRussian)
{
    static const bool loaded = UseRussianToolkitTexts();
    if (!loaded) {
        GTEST_SKIP() << "Qt's Russian translations are not installed (qt6-translations-l10n)";
    }
    Click(3);
    const std::unique_ptr<QMenu> menu(Readout()->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            entries.append(action->text().section(u'\t', 0, 0).remove(u'&'));
        }
    }
    EXPECT_TRUE(entries.contains(QStringLiteral("Копировать"))) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Выделить всё")))
        << entries.join(", ").toStdString();
    for (const QString& entry : entries) {
        EXPECT_FALSE(entry.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
            << "an English entry: " << entry.toStdString();
    }
}

TEST_F(PuzzleWindow, NextClickOverwritesWhateverTheReadoutShows)
{
    Readout()->setText(QStringLiteral("999"));
    Click(1);
    EXPECT_EQ(Readout()->text(), QStringLiteral("2"));
    Readout()->setText(QStringLiteral("999"));
    Click(1);
    EXPECT_TRUE(Readout()->text().isEmpty());
}

TEST_F(PuzzleWindow, ANewWindowStartsFresh)
{
    Click(7);
    Click(20);
    window_.reset();
    Open();
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        EXPECT_FALSE(Box(i)->isChecked()) << "box " << i;
    }
    EXPECT_TRUE(Readout()->text().isEmpty());
}

TEST_F(PuzzleWindow, ScreenReadersHearWhereEachBoxIs)
{
    for (int cell = 0; cell < BoxCount; ++cell) {
        QCheckBox* box = Box(CellOrder[static_cast<std::size_t>(cell)]);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), PlaceName(cell));
    }
    // The read-out's name says when it is empty.
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(Readout());
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->text(QAccessible::Name), QStringLiteral("Сумма: пусто"));

    // A window to screen readers (a frame on AT-SPI), named by its title:
    // they read its title from it, and review its lines in it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), Title);
    // Screen readers read the task as the group's name, from its label,
    // when the focus comes into the group; a description of the window or
    // the group would have them read it twice.
    QAccessibleInterface* group = Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), Task()->text());
    const auto labels = group->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), Task());
    for (QAccessibleInterface* accessible : {window, group}) {
        EXPECT_TRUE(accessible->text(QAccessible::Description).isEmpty());
    }
    // The window holds the label and the group; the group every box and the read-out.
    ASSERT_EQ(window->childCount(), 2);
    EXPECT_EQ(window->child(0)->object(), Task());
    EXPECT_EQ(window->child(1), group);
    EXPECT_EQ(group->parent(), window);
    EXPECT_EQ(group->childCount(), BoxCount + 1);
    EXPECT_EQ(group->indexOfChild(readout), BoxCount);
    EXPECT_EQ(readout->parent(), group);
}

// Nothing a screen reader can read before a box is ticked tells its value
// or its index: its name says only where it is, its other texts are empty,
// and the boxes stand in their group in the grid's order.
TEST_F(PuzzleWindow, NothingAScreenReaderReadsGivesAValueAway)
{
    QAccessibleInterface* group = Group();
    ASSERT_NE(group, nullptr);
    for (int cell = 0; cell < BoxCount; ++cell) {
        QAccessibleInterface* box =
            QAccessible::queryAccessibleInterface(Box(CellOrder[static_cast<std::size_t>(cell)]));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(QAccessible::Name), PlaceName(cell));
        for (const auto kind : {QAccessible::Description, QAccessible::Help, QAccessible::Value,
                                QAccessible::Accelerator}) {
            EXPECT_TRUE(box->text(kind).isEmpty()) << "cell " << cell << ", text " << kind;
        }
        EXPECT_EQ(group->indexOfChild(box), cell) << "cell " << cell;
        EXPECT_EQ(box->parent(), group) << "cell " << cell;
        EXPECT_TRUE(box->relations().isEmpty()) << "cell " << cell;
        EXPECT_EQ(box->valueInterface(), nullptr) << "cell " << cell;
    }
}

#if !VELMARIN_OWN_NOTIFICATION
// What screen readers are sent while a test runs: the events of one box,
// and the announcements or descriptions, each as the text they are told.
// (Qt sends events to a handler even where no screen reader listens.)
class HeardByScreenReaders {
public:
    explicit HeardByScreenReaders(const QObject* box)
    {
        box_ = box;
        heard_.clear();
        announcedBy_ = nullptr;
        previous_ = QAccessible::installUpdateHandler(&Hear);
    }
    ~HeardByScreenReaders() { QAccessible::installUpdateHandler(previous_); }
    HeardByScreenReaders(const HeardByScreenReaders&) = delete;
    HeardByScreenReaders& operator=(const HeardByScreenReaders&) = delete;

    // "checked" or "unchecked" for the box's own change of state, the
    // text of each announcement and each description as it changed.
    [[nodiscard]] static const std::vector<QString>& Heard() { return heard_; }
    // Where the last announcement or description came from.
    [[nodiscard]] static const QObject* AnnouncedBy() { return announcedBy_; }

private:
    static void Hear(QAccessibleEvent* event)
    {
        if (event->object() == box_ && event->type() == QAccessible::StateChanged) {
            QAccessibleInterface* box = event->accessibleInterface();
            heard_.push_back(QLatin1String(box->state().checked ? "checked" : "unchecked"));
        } else if (event->type() == QAccessible::DescriptionChanged) {
            heard_.push_back(event->accessibleInterface()->text(QAccessible::Description));
            announcedBy_ = event->object();
        }
#if VELMARIN_QT_ANNOUNCEMENTS
        else if (event->type() == QAccessible::Announcement) {
            heard_.push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
            announcedBy_ = event->object();
        }
#endif
    }

    static inline const QObject* box_ = nullptr;
    static inline std::vector<QString> heard_;
    static inline const QObject* announcedBy_ = nullptr;
    QAccessible::UpdateHandler previous_;
};
#else
// The status bar, a window of its own, that holds the program's notification.
QAccessibleInterface* StatusBar()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible && accessible->role() == QAccessible::StatusBar) {
            return accessible;
        }
    }
    return nullptr;
}

// The label that screen readers read in the program's notification.
QAccessibleInterface* NotificationLabel()
{
    QAccessibleInterface* bar = StatusBar();
    QAccessibleInterface* notification = bar != nullptr ? bar->child(0) : nullptr;
    return notification != nullptr ? notification->child(0) : nullptr;
}

// The one child of an accessible, of the role given, and linked to it both
// ways; none where it has another count of children. Another object is not
// its child.
QAccessibleInterface* OnlyChild(QAccessibleInterface* parent, QAccessible::Role role,
                                QAccessibleInterface* other)
{
    if (parent->childCount() != 1) {
        ADD_FAILURE() << parent->childCount() << " children, not one";
        return nullptr;
    }
    QAccessibleInterface* child = parent->child(0);
    if (child == nullptr) {
        ADD_FAILURE() << "no first child";
        return nullptr;
    }
    EXPECT_EQ(child->role(), role);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(parent->indexOfChild(child), 0);
    EXPECT_EQ(parent->indexOfChild(other), -1);
    EXPECT_EQ(parent->child(1), nullptr);
    return child;
}

// The program's own notification, where it shows the sums: it belongs to
// no window (screen readers would speak the window before every sum) but a
// status bar of its own, which the application that it names as its parent
// lists.
TEST_F(PuzzleWindow, TheNotificationIsSeenByScreenReadersAlone)
{
    QAccessibleInterface* bar = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->role(), QAccessible::Notification) << "a notification in no bar";
        if (accessible->role() == QAccessible::StatusBar) {
            ASSERT_EQ(bar, nullptr) << "more than one status bar";
            bar = accessible;
        }
    }
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* application = bar->parent();
    ASSERT_EQ(application->role(), QAccessible::Application);
    const int place = application->indexOfChild(bar);
    ASSERT_GE(place, 0) << "the application does not list it";
    EXPECT_EQ(application->child(place), bar);
    EXPECT_TRUE(bar->state().invisible) << "sighted players would see it";
    EXPECT_FALSE(bar->state().focusable);
    EXPECT_TRUE(bar->text(QAccessible::Name).isEmpty());
    QAccessibleInterface* notification = OnlyChild(bar, QAccessible::Notification, application);
    ASSERT_NE(notification, nullptr);
    EXPECT_TRUE(notification->text(QAccessible::Name).isEmpty());
    // Its text is a label inside it that reports itself showing, as
    // braille displays show only such labels of a notification.
    QAccessibleInterface* said = OnlyChild(notification, QAccessible::StaticText, application);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->childCount(), 0);
    EXPECT_EQ(said->child(0), nullptr);
    EXPECT_EQ(said->indexOfChild(notification), -1);
    EXPECT_FALSE(said->state().invisible);
    EXPECT_TRUE(said->text(QAccessible::Name).isEmpty()) << "it speaks before a tick";
    EXPECT_TRUE(said->text(QAccessible::Description).isEmpty());

    // Each sum comes as a label that screen readers have not seen, so that
    // none of them keeps an earlier sum as the label's name; the label
    // before it goes, and with it what Qt kept of it.
    QPointer<QObject> before = said->object();
    for (const BoxIndex i : {0, 0}) {
        Click(i);
        QCoreApplication::processEvents();  // the announcement goes out
        QAccessibleInterface* label = notification->child(0);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(before.isNull()) << "the label seen before is kept";
        EXPECT_EQ(label->parent(), notification);
        EXPECT_EQ(notification->indexOfChild(label), 0);
        before = label->object();
    }
}
#endif

// After each tick or untick, screen readers are told the new sum, and when
// it is the target that the task is solved (as Qt's announcements, once and
// after the box's own change of state), while the focus stays on the box.
TEST_F(PuzzleWindow, EachTickAnnouncesTheNewSumToScreenReaders)
{
    const std::vector<BoxIndex> target = BoxesOf(PuzzleTarget);
    const BoxIndex spare = BoxesOf(~PuzzleTarget).front();
    std::vector<QString> heard;
    const auto tick = [&](BoxIndex i) {
#if !VELMARIN_OWN_NOTIFICATION
        const HeardByScreenReaders screenReaders(Box(i));
        Click(i);
        QCoreApplication::processEvents();  // the announcement goes out
        const std::vector<QString>& said = HeardByScreenReaders::Heard();
#if VELMARIN_QT_ANNOUNCEMENTS
        ASSERT_EQ(said.size(), 2U) << "box " << i;
        // Heard as news of the read-out, a control in the window.
        EXPECT_EQ(HeardByScreenReaders::AnnouncedBy(), Readout());
#else
        // The box's state, the sum leaving the box ticked before, if
        // another, and the sum as the focused box's description.
        ASSERT_GE(said.size(), 2U) << "box " << i;
        ASSERT_LE(said.size(), 3U) << "box " << i;
        if (said.size() == 3) {
            EXPECT_TRUE(said.at(1).isEmpty()) << said.at(1).toStdString();
        }
        EXPECT_EQ(HeardByScreenReaders::AnnouncedBy(), Box(i));
        EXPECT_EQ(Box(i)->accessibleDescription(), said.back());
#endif
        EXPECT_EQ(said.front(), QLatin1String(Box(i)->isChecked() ? "checked" : "unchecked"));
        heard.push_back(said.back());
#else
        Click(i);
        QCoreApplication::processEvents();  // the announcement goes out
        QAccessibleInterface* label = NotificationLabel();
        ASSERT_NE(label, nullptr);
        heard.push_back(label->text(QAccessible::Name));
#endif
    };
    for (const BoxIndex i : target) {
        tick(i);
    }
    tick(target.front());
    tick(target.front());
    tick(spare);
    tick(spare);
    for (const BoxIndex i : target) {
        tick(i);
    }
    EXPECT_EQ(QApplication::focusWidget(), Box(target.back())) << "the focus left the box";

    const auto sum = [](std::uint64_t value) { return QStringLiteral("Сумма: ") + Decimal(value); };
    const QString solved = sum(PuzzleTarget) + QStringLiteral(", задача решена");
    const std::vector<std::pair<std::size_t, QString>> expected{
        {0, sum(std::uint64_t{1} << target.front())},
        {target.size() - 1, solved},
        {target.size(), sum(PuzzleTarget - (std::uint64_t{1} << target.front()))},
        {target.size() + 1, solved},
        {target.size() + 2, sum(PuzzleTarget + (std::uint64_t{1} << spare))},
        {target.size() + 3, solved},
        {heard.size() - 1, QStringLiteral("Сумма: ни один флажок не отмечен")},
    };
    ASSERT_EQ(heard.size(), 2 * target.size() + 4);
    for (const auto& [after, name] : expected) {
        EXPECT_EQ(heard.at(after), name) << "after tick " << after + 1;
    }
    for (const QString& name : heard) {
        EXPECT_EQ(name.contains(u"решена"), name == solved) << name.toStdString();
    }
#if !VELMARIN_OWN_NOTIFICATION
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(widget, window_.get()) << "a window of its own for the announcements";
    }
#endif
}

#if VELMARIN_SUMS_AS_DESCRIPTIONS
// The sum leaves the box's description soon after, so that Tab does not
// speak it with the box, nor a screen reader a stale sum.
TEST_F(PuzzleWindow, TheSumFadesFromTheDescription)
{
    Click(0);
    QCoreApplication::processEvents();  // the announcement goes out
    ASSERT_EQ(Box(0)->accessibleDescription(), QStringLiteral("Сумма: 1"));
    const HeardByScreenReaders screenReaders(Box(0));
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return Box(0)->accessibleDescription().isEmpty(); }, 5000));
    EXPECT_EQ(HeardByScreenReaders::Heard(), std::vector<QString>{QString()});
    EXPECT_EQ(HeardByScreenReaders::AnnouncedBy(), Box(0));
}

// With no control focused, as while another program has the focus, no
// screen reader follows the window: a tick by a box's action says nothing.
TEST_F(PuzzleWindow, ATickWithNothingFocusedDescribesNothing)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr) {
        focused->clearFocus();
    }
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    const HeardByScreenReaders screenReaders(Box(0));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Box(0));
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();  // an announcement would go out
    EXPECT_EQ(HeardByScreenReaders::Heard(), std::vector<QString>{QStringLiteral("checked")});
    EXPECT_EQ(Readout()->text(), QStringLiteral("1"));
}
#endif

// Whatever font the desktop gives the window, the whole task text, target
// included, fits the label.
class PuzzleWindowWithFont : public PuzzleWindow, public ::testing::WithParamInterface<qreal> {
protected:
    void SetUp() override
    {
        previous_ = QApplication::font();
        QFont font = previous_;
        font.setPointSizeF(GetParam());
        QApplication::setFont(font);
        Open();
    }
    void TearDown() override
    {
        window_.reset();
        QApplication::setFont(previous_);
    }

private:
    QFont previous_;
};

TEST_P(PuzzleWindowWithFont, TaskTextFitsItsLabelAsLargeAsItCan)
{
    const QLabel* label = Task();
    // The label's lower edge overlaps the grid's top row; the text keeps a pixel clear of it.
    QRect area = label->contentsRect();
    area.setHeight(std::min(area.height(), InWindow(Box(CellOrder[0])).y() - label->y() - 1));
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const auto needed = [&](qreal pointSize) {
        QFont font = label->font();
        font.setPointSizeF(pointSize);
        return QFontMetrics(font).boundingRect(area, flags, label->text());
    };
    const qreal chosen = label->font().pointSizeF();
    EXPECT_LE(needed(chosen).height(), area.height()) << "at " << chosen << " pt";
    EXPECT_LE(needed(chosen).width(), area.width()) << "at " << chosen << " pt";
    EXPECT_LE(chosen, GetParam());
    if (chosen < GetParam()) {
        EXPECT_GT(needed(chosen + 0.25).height(), area.height())
            << chosen << " pt is smaller than it need be";
    }
}

INSTANTIATE_TEST_SUITE_P(Window, PuzzleWindowWithFont, ::testing::Values(7.0, 9.0, 11.0, 14.0));

}  // namespace
}  // namespace velmarin
