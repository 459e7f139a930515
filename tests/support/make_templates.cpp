// The run's template databases, made once before the test programs of a ctest run (its fixture entry).
//   wex_test_templates <folder>

#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: wex_test_templates <folder>\n");
        return 2;
    }
    try {
        wextest::BuildTemplates(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wex_test_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
