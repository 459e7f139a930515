/*
 * Turns a comma-separated export, plain or packed in a zip archive, into a list of record texts,
 * header first, and accepts it only when the header names every wanted column. LoeAndmefail
 * branches on the file's name: an archive goes as bytes through LoeZipAndmed to loeZip, which
 * tries the entries in index order, while a plain file is decoded and split directly. Both ways
 * end in kirjed for the splitting and IsDataSource for the verdict. A plain file is refused with a
 * message for its verdict; an archive passes over unsuitable entries and throws one general error
 * when none is left.
 */
#include "exchange/KelmoFailLugeja.h"

#include "exchange/ImportTextFile.h"
#include "opf/AppError.h"

#include <QFileInfo>


#include <zip.h>

#include <memory>

namespace kelmofail {

// The order is part of the contract: VeergudeKohad answers in table order, so moving or inserting
// a name shifts the index of every column after it.
const QStringList& IsikuteVeerud()
{
    static const QStringList veerud = {
        QStringLiteral("eesnimi"),  QStringLiteral("perenimi"), QStringLiteral("kood"),     QStringLiteral("isikukood"),
        QStringLiteral("yksuse_id"), QStringLiteral("allyksus"), QStringLiteral("amet_id"),  QStringLiteral("amet"),
        QStringLiteral("koormus"),  QStringLiteral("alates"),   QStringLiteral("kuni"),     QStringLiteral("yleh"),
        QStringLiteral("ylehp"),    QStringLiteral("brigaad"),  QStringLiteral("jaosk_id"), QStringLiteral("jaoskond"),
        QStringLiteral("normph"),   QStringLiteral("nhliik"),   QStringLiteral("thliik"),   QStringLiteral("tlkood"),
    };
    return veerud;
}

const QStringList& PuudumisteVeerud()
{
    static const QStringList veerud = {QStringLiteral("isikukood"), QStringLiteral("tabn"), QStringLiteral("liik"),
                                       QStringLiteral("algus"),     QStringLiteral("lopp"), QStringLiteral("op")};
    return veerud;
}

namespace {

// Empty names are kept, so a name's position here is also its field's position in a data line:
// "kood,,amet" puts "amet" at 2.
QStringList paised(const QString& header)
{
    QStringList nimed = header.split(u',');
    for (QString& n : nimed)
        n = n.trimmed();
    return nimed;
}

// The file's records as their texts: a quoted value may hold commas and line breaks.
QStringList kirjed(const QString& text, const QString& file)
{
    // Only the raw text of a record is kept, so whoever needs its fields has to split it again
    // with the same quote rules.
    QStringList read;
    for (const importtext::CsvRecord& r : importtext::splitCsv(text, u',', file))
        read << r.text;
    return read;
}

QString eiLeitud(const QString& file)
{
    return QStringLiteral("Failist \"%1\" ei leitud andmeid mida importida!").arg(file);
}

QString puudubVeerg(const QString& veerg)
{
    return QStringLiteral("Puudub veerg \"%1\".").arg(veerg) + QStringLiteral("\r\n\r\n")
         + QStringLiteral("Kui fail, mida püüate importida, on tehtud KELMO Personaliga, siis tõenäoliselt on vaja "
                          "personaliprogrammist uut versiooni.");
}

// "*.txt" and "*.csv" in any case; folders inside the archive count as part of the name.
bool tekstiKirje(const QString& name)
{
    return name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

// The system code means nothing without its kind: under ZIP_ET_SYS it is an errno, under
// ZIP_ET_ZLIB a zlib code.
const char* susteemiLiik(int type)
{
    switch (type) {
    case ZIP_ET_SYS: return "ZIP_ET_SYS";
    case ZIP_ET_ZLIB: return "ZIP_ET_ZLIB";
#ifdef ZIP_ET_LIBZIP
    case ZIP_ET_LIBZIP: return "ZIP_ET_LIBZIP";
#endif
    default: return "ZIP_ET_NONE";
    }
}

// "Viga ZIP faili lugemisel: <text>\r\n\r\n<archive>: <entry>\r\n<kind>; <system code>; <zip code>".
QString zipiViga(zip_error_t* viga, const QString& archive, const QString& entry)
{
    // The text of zip_error_strerror belongs to the error object. It is copied into the message
    // here, so callers must build the message before they call zip_error_fini.
    return QStringLiteral("Viga ZIP faili lugemisel: ") + QString::fromLocal8Bit(zip_error_strerror(viga))
         + QStringLiteral("\r\n\r\n") + archive + (entry.isEmpty() ? QString() : QStringLiteral(": ") + entry)
         + QStringLiteral("\r\n")
         + QStringLiteral("%1; %2; %3")
               .arg(QString::fromLatin1(susteemiLiik(zip_error_system_type(viga))))
               .arg(zip_error_code_system(viga))
               .arg(zip_error_code_zip(viga));
}

// The archive is only read, so it is discarded; zip_close would try to write changes back and can
// fail.
struct ZipSulgeja {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct KirjeSulgeja {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An entry can end in three ways: passed over silently (no name, another extension, a header that
// fails the check), reported through veateade and passed over (protection, opening, reading), or
// ending the whole search with EAppError (too large, text that cannot be decoded or split).
QStringList loeZip(zip_t* za, const QString& file, const QStringList& columns, const TParooliKysija& parool,
                   const TZipiVeateade& veateade)
{
    // Two variables, because a password prompt that was given up leaves salasona empty and still
    // must not come again at the next protected entry.
    std::optional<QByteArray> salasona;
    bool kysitud = false;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip flags in st.valid which fields it filled in, so a field is tested there before it
        // is used.
        if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString nimi = QString::fromUtf8(st.name);
        if (!tekstiKirje(nimi))
            continue;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(importtext::MaxImportSize))
            throw EAppError(importtext::tooLargeMessage(file + QStringLiteral(": ") + nimi));
        const bool kaitstud = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        // A protection libzip cannot undo (a damaged or "strong encryption" entry) is refused before libzip tries:
        // its failed attempt leaks what it set up.
        if (kaitstud && !zip_encryption_method_supported(st.encryption_method, 0)) {
            // A local error object made only for its message; the archive's own error state is not
            // involved.
            zip_error_t viga;
            zip_error_init_with_code(&viga, ZIP_ER_ENCRNOTSUPP);
            if (veateade)
                veateade(zipiViga(&viga, file, nimi));
            zip_error_fini(&viga);
            continue;
        }
        if (kaitstud && !kysitud) {
            kysitud = true;
            if (parool)
                if (const std::optional<QString> p = parool())
                    salasona = p->toUtf8();
        }
        std::unique_ptr<zip_file_t, KirjeSulgeja> kirje(
            kaitstud ? zip_fopen_index_encrypted(za, index, 0, salasona ? salasona->constData() : "")
                     : zip_fopen_index(za, index, 0));
        QByteArray baidid;
        // Borrowed from the archive or from the open entry, so it is not finalised here and must
        // be used while kirje is still open.
        zip_error_t* viga = nullptr;
        if (!kirje) {
            viga = zip_get_error(za);
        } else {
            // The stated size may lie: read in pieces, never past the limit.
            char puhver[65536];
            for (;;) {
                const zip_int64_t loetud = zip_fread(kirje.get(), puhver, sizeof puhver);
                if (loetud < 0) {
                    viga = zip_file_get_error(kirje.get());
                    break;
                }
                if (loetud == 0)
                    break;
                baidid.append(puhver, qsizetype(loetud));
                // Checked after every piece, so at most one buffer of 65536 bytes is held beyond
                // the limit.
                if (baidid.size() > importtext::MaxImportSize)
                    throw EAppError(importtext::tooLargeMessage(file + QStringLiteral(": ") + nimi));
            }
        }
        // A failure halfway also drops the bytes already read: a truncated text could pass the
        // header check and lose rows unnoticed.
        if (viga) {
            if (veateade)
                veateade(zipiViga(viga, file, nimi));
            zip_error_clear(za);
            continue;
        }
        const QStringList read = kirjed(importtext::decodeText(baidid, file + QStringLiteral(": ") + nimi),
                                        file + QStringLiteral(": ") + nimi);
        if (IsDataSource(read, columns) == adKasutatav)
            return read;
    }
    throw EAppError(eiLeitud(file));
}

// An archive that does not open: its failure is shown like an entry's, and no entry could serve.
[[noreturn]] void avamiseViga(zip_error_t* viga, const QString& file, const TZipiVeateade& veateade)
{
    // Takes over viga and finalises it, so callers must not. The detailed text goes to veateade,
    // the general refusal into the exception.
    const QString tekst = zipiViga(viga, file, QString());
    zip_error_fini(viga);
    if (veateade)
        veateade(tekst);
    throw EAppError(eiLeitud(file));
}

}  // namespace

TAndmeallikas IsDataSource(const QStringList& lines, const QStringList& columns, QString* puuduvVeerg)
{
    // Comes first because the header is taken with lines.first() below. A complete header without
    // a data line is still adAndmeteta.
    if (lines.size() <= 1)
        return adAndmeteta;
    const std::vector<int> kohad = VeergudeKohad(lines.first(), columns);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (kohad[size_t(i)] < 0) {
            if (puuduvVeerg)
                *puuduvVeerg = columns[i];
            return adVeergPuudu;
        }
    }
    return adKasutatav;
}

// For the header "Kood, amet,kood" and the columns amet, kood, alates the result is 1, 0, -1: the
// first match wins and a missing column keeps its place.
std::vector<int> VeergudeKohad(const QString& header, const QStringList& columns)
{
    const QStringList nimed = paised(header);
    std::vector<int> kohad;
    kohad.reserve(size_t(columns.size()));
    for (const QString& veerg : columns) {
        int koht = -1;
        for (qsizetype j = 0; j < nimed.size() && koht < 0; ++j)
            if (nimed[j].compare(veerg, Qt::CaseInsensitive) == 0)
                koht = int(j);
        kohad.push_back(koht);
    }
    return kohad;
}

QStringList LoeZipAndmed(const QByteArray& zip, const QString& file, const QStringList& columns,
                         const TParooliKysija& parool, const TZipiVeateade& veateade)
{
    zip_error_t viga;
    zip_error_init(&viga);
    // The 0 tells libzip not to free the buffer: the source reads straight from zip, which has to
    // outlive the archive.
    zip_source_t* allikas = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &viga);
    if (!allikas) {
        const QString tekst = zipiViga(&viga, file, QString());
        zip_error_fini(&viga);
        throw EAppError(tekst);
    }
    std::unique_ptr<zip_t, ZipSulgeja> za(zip_open_from_source(allikas, ZIP_RDONLY, &viga));
    if (!za) {
        // An opened archive owns its source, but after a failed open it is still ours and has to
        // be freed here.
        zip_source_free(allikas);
        avamiseViga(&viga, file, veateade);
    }
    zip_error_fini(&viga);
    return loeZip(za.get(), file, columns, parool, veateade);
}

QStringList LoeAndmefail(const QString& file, const QStringList& columns, const TParooliKysija& parool,
                         const TZipiVeateade& veateade)
{
    if (file.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        // An archive that is not there fails like one that does not open.
        if (!QFileInfo::exists(file)) {
            // libzip is not called with this path, so its "no such file" error is made by hand to
            // give the usual message.
            zip_error_t viga;
            zip_error_init_with_code(&viga, ZIP_ER_NOENT);
            avamiseViga(&viga, file, veateade);
        }
        // Read like any file: a FIFO or a device is refused before it is opened, the size is capped.
        return LoeZipAndmed(importtext::readBytes(file), file, columns, parool, veateade);
    }
    const QStringList read = kirjed(importtext::readFile(file), file);
    QString puudu;
    // puudu is filled in only for adVeergPuudu, the one verdict whose message names a column.
    switch (IsDataSource(read, columns, &puudu)) {
    case adAndmeteta: throw EAppError(QStringLiteral("Failis \"%1\" puuduvad andmed mida importida!").arg(file));
    case adVeergPuudu: throw EAppError(puudubVeerg(puudu));
    case adKasutatav: break;
    }
    return read;
}

}  // namespace kelmofail
