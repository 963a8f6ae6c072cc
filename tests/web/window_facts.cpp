// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Prints, as JSON, what the desktop window shows and tells a player, found
// as a player's tools find it: its title and task, each grid cell's box by
// its place with its name, where it sits at 96 DPI, what the read-out shows
// and what screen readers are told when it is ticked alone, the order the
// focus walks, and the read-out's name and place. The web page's tests
// hold the page to the same.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "main_window.h"

namespace {

QJsonArray Rect(const QWidget* control, const QWidget* window)
{
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    return {at.x(), at.y(), control->width(), control->height()};
}

// What screen readers were last told of a tick: the text of Qt's last
// announcement, the focused control's description, or the text of the
// program's notification.
QString Told;

#if VELMARIN_QT_ANNOUNCEMENTS
void Hear(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Announcement) {
        Told = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
}
#endif

QString LastTold()
{
#if VELMARIN_SUMS_AS_DESCRIPTIONS
    Told = QApplication::focusWidget()->accessibleDescription();
#elif VELMARIN_OWN_NOTIFICATION
    // The notification inside the program's status bar.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(widget);
        if (bar && bar->role() == QAccessible::StatusBar && bar->child(0) &&
            bar->child(0)->child(0)) {
            Told = bar->child(0)->child(0)->text(QAccessible::Name);
        }
    }
#endif
    return Told;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#if VELMARIN_QT_ANNOUNCEMENTS
    QAccessible::installUpdateHandler(&Hear);
#endif
    velmarin::Form1 window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("window_facts: the window did not open\n", stderr);
        return 1;
    }
    auto* readout = window.findChild<QLineEdit*>();
    QList<QCheckBox*> boxes = window.findChildren<QCheckBox*>();
    // The grid's cells row by row, as the boxes sit on the screen.
    std::sort(boxes.begin(), boxes.end(), [&](QCheckBox* a, QCheckBox* b) {
        const QPoint pa = a->mapTo(&window, QPoint(0, 0));
        const QPoint pb = b->mapTo(&window, QPoint(0, 0));
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });

    QJsonArray focus;
    // From the control that has the focus as the window opens.
    for (QWidget* at = QApplication::focusWidget(); at && focus.size() <= boxes.size();
         at = at->nextInFocusChain()) {
        if (at->focusPolicy() & Qt::TabFocus) {
            focus.append(at->accessibleName());
        }
        if (at == readout) {
            break;
        }
    }

    QJsonArray cells;
    for (QCheckBox* box : boxes) {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::qWait(0);
        const QString alone = readout->text();
        const QString toldAlone = LastTold();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::qWait(0);
        cells.append(QJsonObject{{"name", box->accessibleName()},
                                 {"rect", Rect(box, &window)},
                                 {"alone", alone},
                                 {"told", toldAlone},
                                 {"told_unticked", LastTold()}});
    }

    const QJsonObject facts{
        {"title", window.windowTitle()},
        {"task", window.findChild<QLabel*>()->text()},
        {"size", QJsonArray{window.width(), window.height()}},
        {"cells", cells},
        {"focus", focus},
        {"readout",
         QJsonObject{{"name", readout->accessibleName()}, {"rect", Rect(readout, &window)}}},
    };
    std::fputs(QJsonDocument(facts).toJson().constData(), stdout);
}
