#include "main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cmath>

#include "layout.h"
#include "puzzle_content.h"

namespace velmarin {

namespace {

// Below this the text is no longer worth reading; the window's own font is
// far above it on every common desktop.
constexpr qreal SmallestTaskPointSize = 5.0;
constexpr qreal TaskFontStep = 0.25;

// The read-out's typeface. Where the machine lacks it, the window's own
// sans serif is asked for straight away: the lookup would fall back to that
// anyway, after a costly search for substitutes, and sharing the family
// shares its list of fallback fonts too.
QFont ReadoutFont()
{
    const QString family = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFont();
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The task text has to be read whole, the target in its last line above
// all, so the label gets the largest font, in quarter points up to its own,
// at which the wrapped text fits its fixed rectangle on this machine.
void ShrinkFontToFit(QLabel* label)
{
    const QRect area = label->contentsRect();
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const auto heightAt = [&](qreal pointSize) {
        QFont font = label->font();
        font.setPointSizeF(pointSize);
        const QRect needed = QFontMetrics(font).boundingRect(area, flags, label->text());
        return needed.width() <= area.width() ? needed.height() : INT_MAX;
    };
    const qreal ownSize = label->font().pointSizeF();
    const int ownHeight = heightAt(ownSize);
    if (ownHeight <= area.height()) {
        return;
    }
    // A smaller font keeps the text to as many lines or fewer, each of them
    // lower, so the size that scales its height down to the label's fits,
    // or nearly. Start there and walk to the largest size that fits: two or
    // three fonts loaded rather than one for every step down.
    const qreal estimate = ownSize * area.height() / ownHeight;
    qreal size =
        std::max(SmallestTaskPointSize, std::floor(estimate / TaskFontStep) * TaskFontStep);
    if (heightAt(size) <= area.height()) {
        while (size + TaskFontStep < ownSize && heightAt(size + TaskFontStep) <= area.height()) {
            size += TaskFontStep;
        }
    } else {
        while (size - TaskFontStep >= SmallestTaskPointSize) {
            size -= TaskFontStep;
            if (heightAt(size) <= area.height()) {
                break;
            }
        }
    }
    QFont font = label->font();
    font.setPointSizeF(size);
    label->setFont(font);
}

// Qt shows a plain top-level QWidget to screen readers as a filler; show
// the puzzle's window as the window it is.
QAccessibleInterface* AccessibleForm(const QString& className, QObject* object)
{
    if (className == QLatin1String(Form1::staticMetaObject.className()) && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

// Every size built into the program, for title bars and task bars; menus
// and software centres take the larger ones from the installed icon theme.
QIcon WindowIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"));
    while (sizes.hasNext()) {
        // Naming the format spares probing every image plugin for it.
        icon.addPixmap(QPixmap::fromImage(QImage(sizes.next(), "PNG")));
    }
    return icon;
}

QString BoxPlaceName(int cell)
{
    return QStringLiteral("Флажок: ряд %1, столбец %2")
        .arg(CellRow(cell) + 1)
        .arg(CellColumn(cell) + 1);
}

}  // namespace

QString TaskText()
{
    return QStringLiteral(
               "Каждому флажку присвоено какое-то числовое значение. Вам необходимо отметить "
               "строго определенные флажки так, чтобы сумма присвоенных им значений, "
               "отображаемая в окошке справа, равнялась ") +
           QString::fromStdString(SumText(static_cast<double>(PuzzleTarget))) + u'.';
}

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    static const bool accessibleAsWindow = (QAccessible::installFactory(AccessibleForm), true);
    Q_UNUSED(accessibleAsWindow);

    const QString task = TaskText();
    setWindowTitle(QStringLiteral("Вельмарин"));
    setWindowIcon(WindowIcon());
    setAccessibleDescription(task);
    setFixedSize(ToPixels(ClientArea).size());

    Label1 = new QLabel(task, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ToPixels(TaskLabelRect));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    ShrinkFontToFit(Label1);

    for (int cell = 0; cell < BoxCount; ++cell) {
        const BoxIndex index = CellOrder[static_cast<std::size_t>(cell)];
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Check1_%1").arg(index));
        box->setGeometry(ToPixels(CellRect(cell)));
        // A box is a pixel wider than the grid's pitch, so it overlaps its
        // neighbours by an empty strip; clipping it to the pitch keeps each
        // repaint of a box from redrawing its neighbours as well.
        box->setMask(QRegion(0, 0, ToPixels(GridPitch), ToPixels(GridPitch)));
        box->setAccessibleName(BoxPlaceName(cell));
        connect(box, &QCheckBox::clicked, this, [this, index] { OnBoxClick(index); });
        Check1.at(static_cast<std::size_t>(index)) = box;
    }

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(ToPixels(ReadoutRect));
    Text1->setFont(ReadoutFont());
    Text1->setReadOnly(true);
    Text1->setAccessibleName(QStringLiteral("Сумма"));

    // Focus walks the boxes in index order, not in the scrambled order of
    // the grid, and then reaches the read-out.
    for (std::size_t i = 1; i < Check1.size(); ++i) {
        setTabOrder(Check1[i - 1], Check1[i]);
    }
    setTabOrder(Check1.back(), Text1);

    OnFormLoad();
}

void Form1::OnFormLoad() { FillBoxValues(values_); }

void Form1::OnBoxClick([[maybe_unused]] BoxIndex index)
{
    // Every click sums all boxes afresh, whichever one was clicked.
    const double sum = SumOfChecked(values_, [this](BoxIndex i) { return StateOf(i); });
    Text1->setText(QString::fromStdString(SumText(sum)));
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
