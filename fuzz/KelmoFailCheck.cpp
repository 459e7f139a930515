/*
 * Feeds one byte string through the personnel import twice for each of the two column sets: first
 * as a zip archive with a fixed password, then as plain comma-separated text. Either route may
 * stop with an EAppError that names its file. The plain lines go on to checkLines, where the
 * header verdict, the missing-column text and the column places must agree with one another.
 */
#include "KelmoFailCheck.h"

#include "exchange/ImportTextFile.h"
#include "exchange/KelmoFailLugeja.h"
#include "opf/AppError.h"

#include <QByteArray>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkLines(const QStringList& read, const QStringList& veerud)
{
    QString puudu;
    const kelmofail::TAndmeallikas tulemus = kelmofail::IsDataSource(read, veerud, &puudu);
    // The text in puudu and the verdict adVeergPuudu come together or not at all.
    check((tulemus == kelmofail::adVeergPuudu) == !puudu.isEmpty());
    if (read.isEmpty())
        return;
    // A header "a,b,c" has two commas, so three columns and places 0 to 2; -1 is allowed as well.
    const qsizetype nimesid = read.first().count(u',') + 1;
    for (const int koht : kelmofail::VeergudeKohad(read.first(), veerud))
        check(koht >= -1 && koht < nimesid);
}

}  // namespace

void checkKelmoFail(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QStringList* veerud : {&kelmofail::IsikuteVeerud(), &kelmofail::PuudumisteVeerud()}) {
        int kysimusi = 0;
        try {
            const QStringList read = kelmofail::LoeZipAndmed(
                bytes, QStringLiteral("fuzz.zip"), *veerud,
                [&kysimusi] {
                    ++kysimusi;
                    return std::optional<QString>(QStringLiteral("Salajane"));
                },
                [](const QString& tekst) { check(tekst.startsWith(QStringLiteral("Viga ZIP faili lugemisel: "))); });
            check(kelmofail::IsDataSource(read, *veerud) == kelmofail::adKasutatav);
        } catch (const EAppError& e) {
            check(e.message().contains(QStringLiteral("fuzz.zip")));
        }
        // The password is asked at most once an archive.
        check(kysimusi <= 1);
        // The plain file's records, as the reader cuts them.
        QStringList read;
        try {
            for (const importtext::CsvRecord& r : importtext::splitCsv(importtext::decode(bytes), u',', QStringLiteral("fuzz.csv")))
                read << r.text;
        } catch (const EAppError& e) {
            check(e.message().contains(QStringLiteral("fuzz.csv")));
        }
        // After a refusal the lines gathered so far, possibly none, are still checked; checkLines
        // returns before it needs a first line.
        checkLines(read, *veerud);
    }
}
