// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The toolkit's floor: the fastest window comparable to the puzzle's, a
// fixed-size top-level widget with the same title and size and one
// word-wrapped label child holding the same task text. The start-up
// benchmark measures the puzzle against it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "layout.h"
#include "puzzle_content.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Вельмарин"));
    window.setFixedSize(velmarin::ToPixels(velmarin::ClientArea, velmarin::StandardDpi).size());
    auto* label = new QLabel(QString::fromStdString(velmarin::TaskText()), &window);
    label->setGeometry(velmarin::ToPixels(velmarin::TaskLabelRect, velmarin::StandardDpi));
    label->setWordWrap(true);
    window.show();
    return QApplication::exec();
}
