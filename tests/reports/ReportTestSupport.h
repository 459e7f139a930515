#pragma once
// Shared helpers of the report tests: zip archives made in memory, report packages as ini texts, and the
// PDF tools that must be present in CI.

#include "opf/AppError.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace reptest {

using Entries = QList<QPair<QString, QByteArray>>;

// A zip archive of the entries in order (deflated).
inline QByteArray makeZip(const Entries& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        throw EAppError(QStringLiteral("zip_open failed"));
    std::vector<QByteArray> keep;  // the sources read these at zip_close
    for (const auto& [name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t* src = zip_source_buffer(za, keep.back().constData(), static_cast<zip_uint64_t>(keep.back().size()), 0);
        zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A report package: setup.ini (given), params.ini and the listed item files.
inline QByteArray makePackage(const QString& setup, const QByteArray& params = "[x]\r\nask=\r\n",
                              const Entries& files = {})
{
    Entries entries{{QStringLiteral("setup.ini"), setup.toUtf8()}, {QStringLiteral("params.ini"), params}};
    entries += files;
    return makeZip(entries);
}

// The setup.ini of a valid package, the [setup] lines replaceable one by one.
inline QString setupIni(int id, const QString& name, const QString& extraSetup = {}, const QString& rest = {})
{
    // The extra lines come first: the first line of a key counts.
    return QStringLiteral("[setup]\r\n%3\r\nid=%1\r\nname=%2\r\nver=1\r\ndbv=140\r\nexe=0.1.0.0\r\ntype=rePDF\r\n"
                          "datasource=dsPar\r\nroles=1,3\r\n%4")
        .arg(id)
        .arg(name, extraSetup, rest);
}

// In CI the PDF tools are part of the machine: a missing one fails instead of skipping.
inline bool pdfToolsMissing(const char* program)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        return false;
    if (qEnvironmentVariableIsSet("CI"))
        ADD_FAILURE() << program << " is missing in CI (scripts/install-deps installs qpdf and poppler-utils)";
    return true;
}

}  // namespace reptest

#define REPTEST_NEED_TOOL(program)                                                                   \
    if (reptest::pdfToolsMissing(program))                                                           \
    GTEST_SKIP() << program << " is not installed"
