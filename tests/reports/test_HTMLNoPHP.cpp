// A workstation without PHP's library (or its helper program): an HTML report says which package is missing,
// makes no page, and the program goes on.

#include "HTMLReportSupport.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

class HTMLWithoutPHP : public wextest::WexDbTest {};

TEST_F(HTMLWithoutPHP, TheRunSaysWhichPackageIsMissing)
{
    reptest::RecordingRunHost host;
    TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
    QDir().mkpath(host.dir.filePath(QStringLiteral("out")));
    TPHPRuntime::SetHelperPath(host.dir.filePath(QStringLiteral("puudub/wex-phprun")));
    reptest::HTMLDefinition d;
    d.php = "<?php echo 'ok';";
    for (int i = 0; i < 2; ++i) {  // and again: the program goes on
        const reptest::HTMLRun r = reptest::runHTML(host, d);
        EXPECT_TRUE(r.page.isEmpty());
        EXPECT_TRUE(r.file.isEmpty());
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Aruande käivitamine ebaõnnestus.\r\n"))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("\"libphp8.2-embed\""))) << r.error.toStdString();
    }
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(QDir(host.dir.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

}  // namespace
