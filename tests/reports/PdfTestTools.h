#pragma once
// Shared helpers of the PDF writer tests: a document's bytes, the volatile parts masked, and the
// poppler and qpdf tools that read the file back.

#include "reports/pdf/StandardFontMetrics.h"
#include "reports/pdf/cPDFReport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace pdftest {

// The document written to a file in the folder (a fresh temporary one when none is given).
inline QByteArray saveToBytes(TBasePDFReport& report, const QString& path = {})
{
    QTemporaryDir dir;
    const QString file = path.isEmpty() ? dir.filePath(QStringLiteral("report.pdf")) : path;
    report.SaveToFile(file);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The creation date and the document ID replaced by fixed texts of the same length (a time zone east or
// west of UTC, as the tests run in Europe/Tallinn), so that the offsets in the cross-reference table stay
// right.
inline QByteArray maskVolatile(QByteArray bytes)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:\\d{14}[+-]\\d\\d'\\d\\d'\\)"));
    static const QRegularExpression id(QStringLiteral("/ID \\[<[0-9A-F]{32}> <[0-9A-F]{32}>\\]"));
    QString text = QString::fromLatin1(bytes);
    text.replace(date, QStringLiteral("/CreationDate (D:20260101120000+02'00')"));
    text.replace(id, QStringLiteral("/ID [<%1> <%1>]").arg(QString(32, u'0')));
    return text.toLatin1();
}

// Switches the C library's category to a locale with a decimal comma; false when none is installed.
inline bool setDecimalCommaLocale(int category)
{
    for (const char* name : {"et_EE.UTF-8", "et_EE.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(category, name))
            return true;
    return false;
}

inline bool fontMetricsInstalled()
{
    return QFile::exists(QDir(StandardFontMetrics::Folder()).filePath(QStringLiteral("NimbusSans-Regular.afm")));
}

#define PDFTEST_SKIP_WITHOUT_METRICS()                                                               \
    if (!pdftest::fontMetricsInstalled())                                                            \
    GTEST_SKIP() << "the AFM files of fonts-urw-base35 are not in "                                  \
                 << StandardFontMetrics::Folder().toStdString()

struct ToolResult {
    bool found = false;
    int exitCode = -1;
    QByteArray output;
};

// Runs a command-line tool; found is false when it is not installed.
inline ToolResult runTool(const QString& program, const QStringList& arguments)
{
    ToolResult result;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return result;
    result.found = true;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

// In CI the tools are part of the machine (scripts/install-deps): a missing one fails there instead of skipping.
inline bool toolMissing(const ToolResult& result, const char* program)
{
    if (result.found)
        return false;
    if (qEnvironmentVariableIsSet("CI"))
        ADD_FAILURE() << program << " is missing in CI (scripts/install-deps installs qpdf and poppler-utils)";
    return true;
}

#define PDFTEST_SKIP_WITHOUT(result, program)                                                       \
    if (pdftest::toolMissing((result), program))                                                    \
    GTEST_SKIP() << program " is not installed (Debian packages qpdf and poppler-utils give the tools)"

// A report written to a file and read back: qpdf's check and the standard fonts only (Helvetica and its bold),
// the layout text (empty without pdftotext) and the raw bytes for operator checks. WEX_PDF_PNG_DIR keeps every
// page as a picture to look at, named by the test.
struct ReadBack {
    QString text;
    QByteArray raw;
};
inline ReadBack writeAndReadBack(TBasePDFReport& r)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.pdf"));
    r.SaveToFile(path);
    ReadBack back;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    back.raw = f.readAll();
    const auto check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (check.found) {
        EXPECT_EQ(check.exitCode, 0) << check.output.constData();
    }
    const auto fonts = runTool(QStringLiteral("pdffonts"), {path});
    if (fonts.found) {
        for (const QByteArray& line : fonts.output.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.startsWith("Helvetica ") || line.startsWith("Helvetica-Bold ")) << line.constData();
                EXPECT_TRUE(line.contains("Type 1") && line.contains("WinAnsi") && line.contains(" no ")) << line.constData();
            }
    }
    const auto text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (text.found)
        back.text = QString::fromUtf8(text.output);
    const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), path,
                                             QDir(folder).filePath(name)});
    }
    return back;
}

}  // namespace pdftest
