#include "SourceFixtures.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>

namespace wextest {

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void makeXlsx(const QString& path)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, "hh:mm");
    lxw_format* moment = workbook_add_format(book);
    format_set_num_format(moment, "dd.mm.yyyy hh:mm");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Andmed");
    const char* names[] = {"Allüksuse nimi", "Kuupäev", "Algus", "Koormus", "Kogus", "Märge", "Hetk", "Kehtiv"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), names[c], nullptr);
    worksheet_write_string(sheet, 1, 0, "Šveitsi ladu 1", nullptr);
    lxw_datetime d{2014, 2, 14, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 1, &d, date);
    lxw_datetime t{0, 0, 0, 8, 30, 0};
    worksheet_write_datetime(sheet, 1, 2, &t, time);
    worksheet_write_number(sheet, 1, 3, 0.75, nullptr);
    worksheet_write_number(sheet, 1, 4, 12, nullptr);
    worksheet_write_string(sheet, 1, 5, "esimene", nullptr);
    lxw_datetime m{2014, 2, 14, 17, 45, 0};
    worksheet_write_datetime(sheet, 1, 6, &m, moment);
    worksheet_write_boolean(sheet, 1, 7, 1, nullptr);
    worksheet_write_string(sheet, 2, 0, "Ladu 2", nullptr);
    lxw_datetime t2{0, 0, 0, 17, 0, 0};
    worksheet_write_datetime(sheet, 2, 2, &t2, time);
    worksheet_write_number(sheet, 2, 3, 1, nullptr);
    worksheet_write_number(sheet, 2, 4, 3, nullptr);
    worksheet_write_boolean(sheet, 2, 7, 0, nullptr);
    lxw_worksheet* second = workbook_add_worksheet(book, "Teine");
    worksheet_write_string(second, 0, 0, "Nimi", nullptr);
    worksheet_write_string(second, 1, 0, "üks", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A workbook of hand-written XML: no shared strings, inline texts, a custom date format with a quoted text and
// a locale bracket, an elapsed-time format, Booleans, cells without a reference and a sheet file that is not
// named after its sheet.
void makeHandXlsx(const QString& path)
{
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/><sheets><sheet name="Leht1" sheetId="1" r:id="rId7"/></sheets></workbook>)";
    const QByteArray workbookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="[$-425]dd&quot;. kuu &quot;mm\.yyyy"/><numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="B2" t="inlineStr"><is><t>Nimi</t></is></c><c r="C2" t="inlineStr"><is><r><t>Kuu</t></r><r><t>päev</t></r></is></c><c t="inlineStr"><is><t>Kestus</t></is></c><c r="E2" t="inlineStr"><is><t>Kas</t></is></c></row>
<row r="3"><c r="B3" t="inlineStr"><is><t>Õun</t></is></c><c r="C3" s="1"><v>41684</v></c><c r="D3" s="2"><v>0.5</v></c><c r="E3" t="b"><v>1</v></c></row>
<row r="5"><c r="B5" t="str"><v>Ploom</v></c><c r="E5" t="b"><v>0</v></c></row>
</sheetData></worksheet>)";
    writeZip(path, {{QStringLiteral("_rels/.rels"), rels},
                    {QStringLiteral("xl/workbook.xml"), workbook},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                    {QStringLiteral("xl/styles.xml"), styles},
                    {QStringLiteral("xl/worksheets/data.xml"), sheet}});
}

void makeText(const QString& folder)
{
    writeFile(folder + QStringLiteral("/schema.ini"),
              "[muu.txt]\r\nFormat=TabDelimited\r\n\r\n"
              "[laod.txt]\r\nFormat=Delimited(;)\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n"
              "DateTimeFormat=dd.mm.yyyy\r\nDecimalSymbol=,\r\n"
              "Col1=\"Allüksuse nimi\" Text\r\nCol2=Kuupaev DateTime\r\nCol3=Summa Double\r\nCol4=Kogus Long\r\n"
              "Col5=Aktiivne Bit\r\n");
    // Windows-1252 bytes: the section says ANSI.
    writeFile(folder + QStringLiteral("/laod.txt"),
              "nimi;kuup;summa;kogus;akt\r\n"
              "\x8Aveitsi ladu 1;14.02.2014;1234,5;12;True\r\n"
              "\xC4\xE4re t\xE4nav;;;;\r\n"
              "Viimane;31.12.1999;-0,25;-7;False\r\n");
    writeFile(folder + QStringLiteral("/plain.csv"), "Kaart,Aeg\n\"0042, A\",08:30\n7,\n");
}

void makeOdbc(const QString& folder, QString& dsn)
{
    const QString db = folder + QStringLiteral("/uksed.sqlite");
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &handle), SQLITE_OK);
    const char* sql =
        "CREATE TABLE uksed (kaart TEXT, kuupaev DATE, kell TIME, summa DOUBLE, kogus INTEGER);"
        "INSERT INTO uksed VALUES ('Šveitsi 1', '2014-02-14', '08:30:00', 0.75, 12);"
        "INSERT INTO uksed VALUES ('tühi', NULL, NULL, NULL, NULL);";
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    const QString ini = folder + QStringLiteral("/odbc.ini");
    writeFile(ini, QStringLiteral("[wexuksed]\nDescription=WEX test\nDriver=SQLite3\nDatabase=%1\n").arg(db).toUtf8());
    setenv("ODBCINI", ini.toLocal8Bit().constData(), 1);
    dsn = QStringLiteral("wexuksed");
}

void copyData(const QString& name, const QString& to)
{
    const QString from = QStringLiteral(IMPORT_SOURCE_DATA) + u'/' + name;
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

void runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

const SourceFiles& sourceFiles()
{
    static QTemporaryDir dir;
    static SourceFiles files;
    static bool made = false;
    if (made)
        return files;
    made = true;
    const QString d = dir.path();
    files.folder = d;
    files.xls = d + QStringLiteral("/laod.xls");
    runTool(QStringLiteral("perl"), {QStringLiteral(IMPORT_SOURCE_DATA "/make_xls.pl"), files.xls});
    files.xlsx = d + QStringLiteral("/laod.xlsx");
    makeXlsx(files.xlsx);
    files.handXlsx = d + QStringLiteral("/kasitsi.xlsx");
    makeHandXlsx(files.handXlsx);
    files.dbfFolder = d + QStringLiteral("/dbf");
    QDir(d).mkdir(QStringLiteral("dbf"));
    runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(IMPORT_SOURCE_DATA "/make_dbf.py"), files.dbfFolder + QStringLiteral("/laod.dbf")});
    files.textFolder = d + QStringLiteral("/text");
    QDir(d).mkdir(QStringLiteral("text"));
    makeText(files.textFolder);
    files.mdbJet3 = d + QStringLiteral("/testV1997.mdb");
    copyData(QStringLiteral("testV1997.mdb"), files.mdbJet3);
    files.mdbJet4 = d + QStringLiteral("/testUnicodeCompV2003.mdb");
    copyData(QStringLiteral("testUnicodeCompV2003.mdb"), files.mdbJet4);
    files.accdb = d + QStringLiteral("/test2V2007.accdb");
    copyData(QStringLiteral("test2V2007.accdb"), files.accdb);
    makeOdbc(d, files.odbcDsn);
    return files;
}

QString show(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 12);
    default: return v.toString();
    }
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeDamagedCopy(const QString& folder, const QString& original, const QByteArray& bytes,
                         const QByteArray& schema, std::mt19937& random)
{
    QByteArray damaged = bytes;
    if (!damaged.isEmpty()) {
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
            damaged = damaged.left(std::uniform_int_distribution<qsizetype>(0, damaged.size() - 1)(random));
        } else {
            const int changes = std::uniform_int_distribution<int>(1, 16)(random);
            for (int i = 0; i < changes; ++i)
                damaged[std::uniform_int_distribution<qsizetype>(0, damaged.size() - 1)(random)] =
                    char(std::uniform_int_distribution<int>(0, 255)(random));
        }
    }
    QDir().mkpath(folder);
    const QString path = folder + u'/' + QFileInfo(original).fileName();
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(damaged);
    }
    if (!schema.isEmpty()) {
        QFile out(folder + QStringLiteral("/schema.ini"));
        out.open(QIODevice::WriteOnly);
        out.write(schema);
    }
    return path;
}

}  // namespace wextest
