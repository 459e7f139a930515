/*
 * Runs a console test program's GoogleTest cases under the C locale, with a QCoreApplication and
 * no windows.
 */
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
