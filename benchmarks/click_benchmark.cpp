// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// A click's whole path inside the program: a mouse press and release on a
// box, through Qt's event delivery and the click handler, until the read-out
// holds the new text. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QTest>

#include "main_window.h"
#include "puzzle_content.h"

namespace {

void ClickToReadout(benchmark::State& state)
{
    velmarin::Form1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([&] { return !window.windowIcon().isNull(); })) {
        state.SkipWithError("the window did not show");
        return;
    }
    auto* box = window.findChild<QCheckBox*>(velmarin::BoxObjectName(velmarin::CellOfBox(32)));
    auto* readout = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    const QPoint centre = box->rect().center();
    while (state.KeepRunning()) {
        const bool wasTicked = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, centre);
        // Ticked shows the box's value, unticked shows nothing.
        if (readout->text().isEmpty() != wasTicked) {
            state.SkipWithError("the read-out did not follow the click");
            return;
        }
    }
}
BENCHMARK(ClickToReadout);

}  // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
