#include "readout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velmarin {

namespace {

// QLineEdit's own horizontal padding inside the style's contents rectangle.
constexpr int LineEditPadding = 2;

// The read-out's text for screen readers, to read and select but not to
// write: a plain run of text with no editable text interface.
class AccessibleReadoutText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleReadoutText(Readout* readout)
        : QAccessibleWidget(readout, QAccessible::EditableText)
    {
    }

    [[nodiscard]] QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    [[nodiscard]] QString text(int startOffset, int endOffset) const override
    {
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override
    {
        return static_cast<int>(Edit()->text().size());
    }

    // One run over the whole text, with no attributes of its own.
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset,
                                     int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    [[nodiscard]] int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    [[nodiscard]] int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Edit()->hasSelectedText()) {
            *startOffset = Edit()->selectionStart();
            *endOffset = Edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int /*selectionIndex*/) override { Edit()->deselect(); }

    // The read-out is sized so that every reading shows whole, from the
    // left of its text area: characters sit where their advances put them.
    [[nodiscard]] QRect characterRect(int offset) const override
    {
        const QString shown = Edit()->text();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics(Edit()->font());
        const QRect area = TextArea(Edit(), Edit()->font());
        const QRect character(area.left() + metrics.horizontalAdvance(shown.left(offset)),
                              area.top() + (area.height() - metrics.height()) / 2,
                              metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return character.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int /*startIndex*/, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
    }
};

}  // namespace

Readout::Readout(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

// A line edit selects all its text when Tab brings the focus to it. Screen
// readers would then speak the sum twice, once as selected text, and say
// "unselected" as the focus leaves; the read-out keeps the caret instead.
void Readout::focusInEvent(QFocusEvent* event)
{
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
}

QRect TextArea(const QLineEdit* edit, const QFont& font)
{
    // As QLineEdit describes its frame to the style.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.fontMetrics = QFontMetrics(font);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly()) {
        option.state |= QStyle::State_ReadOnly;
    }
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins())
        .adjusted(LineEditPadding, 0, -LineEditPadding, 0);
}

QAccessibleInterface* AccessibleReadout(const QString& className, QObject* object)
{
    if (className == QLatin1String(Readout::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleReadoutText(static_cast<Readout*>(object));
    }
    return nullptr;
}

}  // namespace velmarin
