#include "support/TestEnvironment.h"

#include "forms/base/WexStyle.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    // Offscreen unless a run asks for a real display (pictures on Xvfb: QT_QPA_PLATFORM=xcb).
    if (qEnvironmentVariable("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's look, as main() gives it: row heights and read-only fields are part of what is tested.
    InstallWexStyle();
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
