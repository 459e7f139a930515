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
#include <map>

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

// A report written to a fresh file and read back: qpdf's check passes, every font is a standard, not embedded
// Helvetica (or its bold) in WinAnsi; the raw bytes for operator checks, the layout text and the words' boxes
// (pdftotext -bbox; both empty without the tool). With WEX_PDF_PNG_DIR set, the first pages as pictures named by
// the prefix, the test and the label.
struct ReadBack {
    QByteArray raw;
    QString text;
    QByteArray bbox;
};
inline ReadBack writeAndReadBack(TBasePDFReport& report, const QString& prefix = {}, const QString& label = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ReadBack back;
    back.raw = saveToBytes(report, path);
    const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (check.found) {
        EXPECT_EQ(check.exitCode, 0) << check.output.constData();
    }
    const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {path});
    for (const QByteArray& line : fonts.output.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.startsWith("Helvetica ") || line.startsWith("Helvetica-Bold ")) << line.constData();
            EXPECT_TRUE(line.contains("Type 1") && line.contains("WinAnsi") && line.contains(" no ")) << line.constData();
        }
    if (const ToolResult text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}); text.found)
        back.text = QString::fromUtf8(text.output);
    back.bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}).output;
    if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-l"),
                                             QStringLiteral("3"), path, QDir(folder).filePath(prefix + name + label)});
    }
    return back;
}

// The figures (times "h:mm" and money "n.nn", minus signs kept) of the first page's words that start right of x,
// one text per line, top down, read from pdftotext's word boxes.
inline QStringList figureRows(const QByteArray& bbox, double x)
{
    static const QRegularExpression box(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    static const QRegularExpression figure(QStringLiteral("^-?\\d+[:.]\\d\\d$"));
    const QString firstPage = QString::fromUtf8(bbox).section(QStringLiteral("</page>"), 0, 0);
    std::map<int, QStringList> rows;
    for (auto it = box.globalMatch(firstPage); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).toDouble() >= x && figure.match(m.captured(3)).hasMatch())
            rows[qRound(m.captured(2).toDouble())] << m.captured(3);
    }
    QStringList result;
    for (const auto& [y, words] : rows)
        result << words.join(u' ');
    return result;
}

#define PDFTEST_SKIP_WITHOUT(result, program)                                                       \
    if (pdftest::toolMissing((result), program))                                                    \
    GTEST_SKIP() << program " is not installed (Debian packages qpdf and poppler-utils give the tools)"

}  // namespace pdftest
