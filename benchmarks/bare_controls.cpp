// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// A bare window of the puzzle's controls: the same title, size and task
// text, 33 plain check boxes in the grid and a read-only line edit, with no
// code of its own. The benchmark of a tick under a screen reader measures
// the puzzle against it. Built with VELMARIN_BARE_SHOWS_SUM, the line edit
// also shows the sum of the ticked boxes, as plain Qt would write it, and
// nothing more: what any such line costs a tick under a screen reader.
// Built with VELMARIN_BARE_ANNOUNCES too (Qt 6.8 and later), it also
// announces "Сумма: N" as plain Qt would, from a zero timer after the tick,
// so that the state goes first: what a window that speaks the sums costs.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "layout.h"
#include "puzzle_content.h"

int main(int argc, char* argv[])
{
    using namespace velmarin;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Вельмарин"));
    window.setFixedSize(ToPixels(ClientArea, StandardDpi).size());
    auto* label = new QLabel(QString::fromStdString(TaskText()), &window);
    label->setGeometry(ToPixels(TaskLabelRect, StandardDpi));
    label->setWordWrap(true);
    for (int cell = 0; cell < BoxCount; ++cell) {
        auto* box = new QCheckBox(&window);
        box->setGeometry(ToPixels(CellRect(cell), StandardDpi));
        box->setAccessibleName(
            QStringLiteral("Ряд %1, столбец %2").arg(CellRow(cell) + 1).arg(CellColumn(cell) + 1));
    }
    auto* readout = new QLineEdit(&window);
    readout->setReadOnly(true);
    readout->setGeometry(ToPixels(ReadoutRect, StandardDpi));
#ifdef VELMARIN_BARE_SHOWS_SUM
    const QList<QCheckBox*> boxes = window.findChildren<QCheckBox*>();
    for (QCheckBox* box : boxes) {
        QObject::connect(box, &QCheckBox::toggled, readout, [boxes, readout] {
            qulonglong sum = 0;
            for (qsizetype cell = 0; cell < boxes.size(); ++cell) {
                sum += boxes[cell]->isChecked() ? qulonglong{1} << cell : 0;
            }
            readout->setText(sum == 0 ? QString() : QString::number(sum));
#ifdef VELMARIN_BARE_ANNOUNCES
            QTimer::singleShot(0, readout, [readout] {
                QAccessibleAnnouncementEvent said(readout,
                                                  QStringLiteral("Сумма: ") + readout->text());
                QAccessible::updateAccessibility(&said);
            });
#endif
        });
    }
#endif
    window.show();
    return QApplication::exec();
}
