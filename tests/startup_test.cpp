// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "startup.h"

#include <gtest/gtest.h>
#include <QString>
#include <ostream>

namespace {

struct Case {
    const char* name;
    QString why;
    QString platformVariable;
    QString says;
};

const QString QtOnAMissingPlatform = QStringLiteral(
    "Could not find the Qt platform plugin \"%1\" in \"\" This application failed to start "
    "because no Qt platform plugin could be initialized. Reinstalling the application may fix "
    "this problem. Available platform plugins are: windows, offscreen, minimal.");

class ForThePlayer : public testing::TestWithParam<Case> {};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The player reads Russian alone: none of Qt's English, and no advice to
// reinstall, which mends none of these.
TEST_P(ForThePlayer, SaysInRussianWhatWentWrongAndWhatToDo)
{
    const QString text = velmarin::ForThePlayer(GetParam().why, GetParam().platformVariable);
    EXPECT_TRUE(text.contains(GetParam().says)) << text.toStdString();
    for (const char* qts :
         {"Could", "find", "plugin", "application", "Reinstall", "Available", "screen", "\"\""}) {
        EXPECT_FALSE(text.contains(QLatin1String(qts), Qt::CaseInsensitive))
            << qts << " in " << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("переустанов"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ForThePlayer,
    testing::Values(
        Case{"OnTheCommandLine",
             QtOnAMissingPlatform.arg(u"nowhere"),
             {},
             QStringLiteral("«nowhere», которой у неё нет. Запустите программу без параметра "
                            "-platform.")},
        Case{"InTheEnvironment", QtOnAMissingPlatform.arg(u"nowhere"), QStringLiteral("nowhere"),
             QStringLiteral("«nowhere», которой у неё нет. Удалите переменную окружения "
                            "QT_QPA_PLATFORM")},
        // The command line wins over the environment in Qt.
        Case{"OnTheCommandLineOverTheEnvironment", QtOnAMissingPlatform.arg(u"nowhere"),
             QStringLiteral("xcb"), QStringLiteral("без параметра -platform")},
        Case{"NamedAtLength",
             QtOnAMissingPlatform.arg(QString(10000, u'x')),
             {},
             QStringLiteral("«") + QString(40, u'x') + QStringLiteral("…»")},
        Case{"NoScreen",
             QStringLiteral("the windows platform has no screen to open the window on"),
             {},
             QStringLiteral("Графическая система Windows не дала программе открыть окно.")},
        Case{"FoundButFailed",
             QStringLiteral("Could not load the Qt platform plugin \"windows\" in \"\" even though "
                            "it was found."),
             {},
             QStringLiteral("Подробности программа записала")}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
