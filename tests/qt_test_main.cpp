// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Runs GoogleTest inside a QApplication. Widget tests need no display: they
// use Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. Qt
// keeps its runtime files in a folder of the test's own, gone when it ends,
// rather than in a fallback folder left in /tmp.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontDatabase>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

#ifdef Q_OS_WIN
namespace {

// Wine keeps the Unix environment's QT_ settings from a Windows program; the
// tests' own runner under Wine passes a test's settings with this prefix.
void TakeSettingsPassedThroughWine()
{
    const QByteArray prefix = QByteArrayLiteral("VELMARIN_WINE_");
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String(prefix))) {
            qputenv(name.mid(prefix.size()).toLatin1(), environment.value(name).toLocal8Bit());
        }
    }
}

}  // namespace
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    TakeSettingsPassedThroughWine();
#endif
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.isValid()) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QApplication app(argc, argv);
#ifdef VELMARIN_TEST_FONTS
    // A system without the fonts the tests name has them from these files.
    for (const QString& file : QStringLiteral(VELMARIN_TEST_FONTS).split(u'|')) {
        if (QFontDatabase::addApplicationFont(file) < 0) {
            std::fprintf(stderr, "cannot load the font %s\n", qPrintable(file));
            return 1;
        }
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
