#pragma once
// Personnel export files made by the tests: the persons file's lines from rows of named values, written plain,
// in an encoding, or as entries of a zip archive (libzip; AES-protected entries through libzip, PKWARE ones
// through the zip tool).

#include "exchange/KelmoFailLugeja.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <zip.h>

#include <utility>
#include <vector>

namespace wextest {

// One person of a persons file: the column's value by its name (missing names stay empty).
using TIsik = QHash<QString, QString>;

// The file's lines: the header in the given column order, then a line per person.
inline QStringList isikuteRead(const std::vector<TIsik>& isikud, const QStringList& veerud = kelmofail::IsikuteVeerud())
{
    QStringList read{veerud.join(u',')};
    for (const TIsik& isik : isikud) {
        QStringList v;
        for (const QString& veerg : veerud) {
            QString tekst = isik.value(veerg);
            if (tekst.contains(u',') || tekst.contains(u'"'))
                tekst = u'"' + tekst.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            v << tekst;
        }
        read << v.join(u',');
    }
    return read;
}

inline QByteArray crlf(const QStringList& read)
{
    return read.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

inline void kirjuta(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

struct TZipKirje {
    QString nimi;
    QByteArray sisu;
};

// An archive of the entries, in order; with a password each entry is AES-256 protected.
inline void kirjutaZip(const QString& path, const std::vector<TZipKirje>& kirjed, const QByteArray& parool = {})
{
    QFile::remove(path);
    int viga = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &viga);
    ASSERT_NE(za, nullptr) << viga;
    std::vector<QByteArray> hoitud;
    hoitud.reserve(kirjed.size());
    for (const TZipKirje& k : kirjed) {
        hoitud.push_back(k.sisu);
        zip_source_t* s = zip_source_buffer(za, hoitud.back().constData(), zip_uint64_t(hoitud.back().size()), 0);
        ASSERT_NE(s, nullptr);
        const zip_int64_t i = zip_file_add(za, k.nimi.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << zip_strerror(za);
        if (!parool.isEmpty()) {
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, parool.constData()), 0) << zip_strerror(za);
        }
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// The same through the zip tool with traditional PKWARE protection (zip -P), entries written from a folder.
inline void kirjutaPkwareZip(const QString& kaust, const QString& path, const std::vector<TZipKirje>& kirjed,
                             const QString& parool)
{
    QStringList nimed;
    for (const TZipKirje& k : kirjed) {
        kirjuta(kaust + u'/' + k.nimi, k.sisu);
        nimed << k.nimi;
    }
    QFile::remove(path);
    QProcess zip;
    zip.setWorkingDirectory(kaust);
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"), parool, path} + nimed);
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
}

}  // namespace wextest
