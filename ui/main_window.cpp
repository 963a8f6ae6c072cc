// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QTimerEvent>

#include "accessible_texts.h"
#include "announcement.h"
#include "cell_style.h"
#include "font_fit.h"
#include "layout.h"
#if VELMARIN_OWN_NOTIFICATION
#include "notification.h"
#endif
#include "puzzle_content.h"
#include "readout.h"
#include "window_icon.h"

namespace velmarin {

namespace {

// The read-out's typeface. Where the machine lacks it, the window's own
// sans serif is asked for straight away: the lookup would fall back to that
// anyway, after a costly search for substitutes, and sharing the family
// shares its list of fallback fonts too.
QFont ReadoutFont()
{
    const QString family = QString::fromUtf8(ReadoutFamily);
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFont();
    font.setPointSizeF(ReadoutPoints);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Raised by every change of a box's state. Unlike `toggled`, it is not the
// notifier of the box's checked property, so screen readers do not list the
// window as something the box controls.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
constexpr auto BoxStateChanged = &QCheckBox::checkStateChanged;
#else
constexpr auto BoxStateChanged = &QCheckBox::stateChanged;
#endif

// The most digits a reading has: that of all boxes ticked, 2^33 - 1.
constexpr int WidestReadingDigits = 10;

// A plain widget is a filler to screen readers, which they pass over: the
// window is shown as a window (a frame, named by its title), and the group
// of boxes as a grouping, named by its label.
QAccessibleInterface* AccessibleWindowAndGroup(const QString& className, QObject* object)
{
    if (!object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String(Form1::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String(BoxGroup::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

// Has Qt present the group of boxes, the read-out and the announcements to
// screen readers as the puzzle needs them; once, whatever the number of
// windows.
void PresentToScreenReaders()
{
    [[maybe_unused]] static const bool installed = [] {
        // The program's texts are Russian, whatever the desktop's language:
        // screen readers learn the language of each object from the
        // application's locale, and choose their voice by it.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QAccessible::installFactory(AccessibleWindowAndGroup);
#if VELMARIN_OWN_NOTIFICATION
        QAccessible::installFactory(AccessibleNotification);
#endif
        QAccessible::installFactory(AccessibleReadout);
        return true;
    }();
}

}  // namespace

QString BoxObjectName(int cell)
{
    return QStringLiteral("Check1_r%1c%2").arg(CellRow(cell) + 1).arg(CellColumn(cell) + 1);
}

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    PresentToScreenReaders();
    // The window and all in it are Russian: screen readers learn each
    // object's language from its widget's locale.
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));

    // Twips are physical units: the window keeps its size in inches on the
    // screen it opens on, whatever that screen's DPI.
    const qreal dpi = screen()->logicalDotsPerInch();
    const auto pixels = [dpi](const TwipsRect& twips) { return ToPixels(twips, dpi); };

    const QString task = QString::fromStdString(TaskText());
    setWindowTitle(QString::fromUtf8(WindowTitle));
    setFixedSize(pixels(ClientArea).size());

    Label1 = new QLabel(task, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(pixels(TaskLabelRect));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    // Styles may change a control's font or margins when they polish it,
    // so each control is polished before its text is measured.
    Label1->ensurePolished();
    // The label's lower edge overlaps the grid's top row; the text keeps a
    // pixel clear of the boxes, where anti-aliased descenders may reach.
    FitWrappedText(Label1, pixels(CellRect(0)).top() - Label1->y() - 1);

    // The group spans the grid and the read-out, and no more: a screen
    // reader's mouse review still finds the label above it. Its controls
    // keep their places in the window.
    QRect groupArea = pixels(ReadoutRect);
    for (int cell = 0; cell < BoxCount; ++cell) {
        groupArea |= pixels(CellRect(cell));
    }
    auto* group = new BoxGroup(this);
    group->setGeometry(groupArea);
    Label1->setBuddy(group);
    const auto inGroup = [&](const TwipsRect& twips) {
        return pixels(twips).translated(-groupArea.topLeft());
    };

    for (int cell = 0; cell < BoxCount; ++cell) {
        const BoxIndex index = CellOrder[static_cast<std::size_t>(cell)];
        auto* box = new QCheckBox(group);
        box->setObjectName(BoxObjectName(cell));
        box->setGeometry(inGroup(CellRect(cell)));
        box->setAccessibleName(QString::fromStdString(BoxPlaceName(cell)));
        // Every change of a box's state, whatever made it (a click, the space
        // bar, or an assistive tool's toggle action), forms the sum afresh.
        connect(box, BoxStateChanged, this, [this, index] { OnBoxClick(index); });
        Check1.at(static_cast<std::size_t>(index)) = box;
    }
    cellSide_ = ToPixels(GridPitch, dpi);
    StyleBoxes();

    Text1 = new Readout(group);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(inGroup(ReadoutRect));
    Text1->setAccessibleName(QString::fromUtf8(ReadoutName));

    // Focus walks the boxes in index order, not in the scrambled order of
    // the grid, and then reaches the read-out. The order is set before the
    // window is made: on the web, that activates the window, which gives the
    // first control in the order the focus.
    for (std::size_t i = 1; i < Check1.size(); ++i) {
        setTabOrder(Check1[i - 1], Check1[i]);
    }
    setTabOrder(Check1.back(), Text1);

    // The window is made before the notification's hidden one, so that it
    // comes first among the application's windows to screen readers.
    create();
    sumAnnouncement_ = std::make_unique<Announcement>(Text1);

    OnFormLoad();
}

Form1::~Form1() = default;

void Form1::OnFormLoad() { FillBoxValues(values_); }

// The boxes are drawn in the window's own style, with the indicator made to
// fit its cell where the style's is larger.
void Form1::StyleBoxes()
{
    auto* boxStyle = new CellStyle(QStyleFactory::create(style()->name()), cellSide_);
    boxStyle->setParent(this);
    for (QCheckBox* box : Check1) {
        box->setStyle(boxStyle);
    }
    delete boxStyle_;
    boxStyle_ = boxStyle;
}

// A desktop may change the application's style while the window is open,
// as Plasma does when its settings change: the boxes follow it.
void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        StyleBoxes();
    }
    QWidget::changeEvent(event);
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!finishedAfterFirstFrame_ && !afterFirstFrame_.isActive()) {
        // A zero timer fires once the event loop is back from drawing and
        // flushing this frame.
        afterFirstFrame_.start(0, this);
    }
}

void Form1::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != afterFirstFrame_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    afterFirstFrame_.stop();
    finishedAfterFirstFrame_ = true;
    FinishAfterFirstFrame();
}

// What the first frame does not show: the icon, which the window manager
// draws, and the read-out's font, which the empty read-out does not use.
void Form1::FinishAfterFirstFrame()
{
    setWindowIcon(WindowIcon());

    Text1->setFont(ReadoutFont());
    FitDigits(Text1, WidestReadingDigits);
}

void Form1::OnBoxClick([[maybe_unused]] BoxIndex index)
{
    // Every click sums all boxes afresh, whichever one was clicked.
    const double sum = SumOfChecked(values_, [this](BoxIndex i) { return StateOf(i); });
    const std::string text = SumText(sum);
    Text1->setText(QString::fromStdString(text));
    // A screen reader's focus stays on the box; tell it the new sum.
    const bool solved = sum == static_cast<double>(PuzzleTarget);
    sumAnnouncement_->Announce(QString::fromStdString(SumAnnouncement(text, solved)));
}

BoxState Form1::StateOf(BoxIndex index) const
{
    switch (Check1.at(static_cast<std::size_t>(index))->checkState()) {
    case Qt::Checked:
        return BoxState::Checked;
    case Qt::PartiallyChecked:
        return BoxState::Grayed;
    case Qt::Unchecked:
        break;
    }
    return BoxState::Unchecked;
}

}  // namespace velmarin
