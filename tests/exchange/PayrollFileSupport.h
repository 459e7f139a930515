#pragma once
// The payroll file as the tests read it: written with a fixed clock and version, and checked against the
// schema of the file with xmllint.

#include "exchange/cExpKelmoXML.h"

#include <QBuffer>
#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

namespace wextest {

// The header's creation time and program version in every test file.
inline const QDateTime PalgafailiKell(QDate(2013, 6, 1), QTime(9, 5));
inline const QString PalgafailiVersioon = QStringLiteral("2.4.0.17");

inline TExportKelmoXML palgafail(quint16 aasta, quint16 kuu)
{
    TExportKelmoXML x;
    x.Aasta = aasta;
    x.Kuu = kuu;
    x.Kell = [] { return PalgafailiKell; };
    x.Versioon = PalgafailiVersioon;
    return x;
}

// The file's bytes for the contracts in list order.
inline QByteArray palgafailiBaidid(IBOList* lepingud, quint16 aasta, quint16 kuu)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TExportKelmoXML x = palgafail(aasta, kuu);
    if (!x.Export(buffer, lepingud))
        return {};
    return buffer.data();
}

// What xmllint says of the bytes against the schema: empty when they are valid.
inline QString skeemiVead(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("palgafail.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("cannot write ") + path;
    f.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(PALGAFAIL_XSD), path});
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint did not run: ") + xmllint.errorString();
    const QString said = QString::fromUtf8(xmllint.readAllStandardError());
    return xmllint.exitCode() == 0 ? QString() : said;
}

}  // namespace wextest
