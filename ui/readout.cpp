// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "readout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <algorithm>

#include "accessible_texts.h"
#include "font_fit.h"

namespace velmarin {

namespace {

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
        if (kind == QAccessible::Name && Edit()->text().isEmpty()) {
            return QString::fromUtf8(EmptyReadoutName);
        }
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    // Offsets come from any client of the accessibility bus: each is held
    // to the text before any arithmetic on it.
    [[nodiscard]] int Bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

    [[nodiscard]] QString text(int startOffset, int endOffset) const override
    {
        const int start = Bounded(startOffset);
        return Edit()->text().mid(start, std::max(0, Bounded(endOffset) - start));
    }

    // The read-out's items of text: a character, or anything larger, since
    // a reading is one run of digits, the whole line. An offset at the end
    // of the text stands for the item before it, as the caret there does;
    // -1 stands for the end and -2 for the caret.
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                       int* startOffset, int* endOffset) const override
    {
        QString shown = Edit()->text();
        const int length = characterCount();
        offset = offset == -1 ? length : offset == -2 ? cursorPosition() : offset;
        *startOffset = *endOffset = -1;
        if (offset < 0 || offset > length) {
            return {};
        }
        if (boundary == QAccessible::CharBoundary) {
            *startOffset = offset;
            *endOffset = std::min(offset + 1, length);
            return shown.mid(offset, *endOffset - offset);
        }
        *startOffset = 0;
        *endOffset = length;
        return shown;
    }
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        // Only where the unit at the offset lies is wanted here.
        static_cast<void>(textAtOffset(offset, boundary, &start, &end));
        *startOffset = *endOffset = -1;
        return start > 0 ? textAtOffset(start - 1, boundary, startOffset, endOffset) : QString();
    }
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        static_cast<void>(textAtOffset(offset, boundary, &start, &end));
        *startOffset = *endOffset = -1;
        return start >= 0 && end < characterCount()
                   ? textAtOffset(end, boundary, startOffset, endOffset)
                   : QString();
    }
    [[nodiscard]] int characterCount() const override
    {
        return static_cast<int>(Edit()->text().size());
    }

    // One run over the whole text, in Russian, the language of the
    // sums' words, for screen readers that switch their voice by it.
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset,
                                     int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QStringLiteral("language:ru-RU;");
    }

    [[nodiscard]] int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(Bounded(position)); }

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
        const int start = Bounded(startOffset);
        Edit()->setSelection(start, Bounded(endOffset) - start);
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
    // Points far off the read-out are not mapped: that would overflow.
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override
    {
        const QRect onScreen(Edit()->mapToGlobal(QPoint(0, 0)), Edit()->size());
        return onScreen.contains(point) ? Edit()->cursorPositionAt(Edit()->mapFromGlobal(point))
                                        : -1;
    }
    void scrollToSubstring(int /*startIndex*/, int endIndex) override
    {
        Edit()->setCursorPosition(Bounded(endIndex));
    }
};

}  // namespace

Readout::Readout(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Its name tells screen readers when it is empty: they learn of each
    // change of that.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() != wasEmpty_) {
            wasEmpty_ = text.isEmpty();
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    });
}

// Input methods commit text past the read-only check, a dead key's or a
// compose sequence's among them: the read-out takes none.
void Readout::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

// A line edit selects all its text when Tab brings the focus to it. Screen
// readers would then speak the sum twice, once as selected text, and say
// "unselected" as the focus leaves; the read-out keeps the caret instead.
void Readout::focusInEvent(QFocusEvent* event)
{
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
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
