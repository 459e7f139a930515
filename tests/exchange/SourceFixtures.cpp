/*
 * Builds small sample files of several kinds (spreadsheets, dBase, text, Access, and a SQLite
 * database behind ODBC) in a temporary folder and tells the tests where they lie. sourceFiles()
 * makes the basic set on its first call and hands out the same record afterwards. typedFiles()
 * builds on that set: it writes one table of good and faulty values in each format and notes the
 * faulty texts to expect. Its ODBC table goes into the database that sourceFiles() created, so
 * that set has to come first. Setup errors surface as gtest assertions, which leave only the
 * helper they stand in. The remaining functions print values and make damaged copies.
 */
#include "SourceFixtures.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace wextest {

namespace {

// Returns nothing because ASSERT_TRUE needs a void function; a failed open ends this helper only,
// and the caller goes on. The file is closed when it leaves scope, so other programs and readers
// can open it as soon as the helper returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The second data row leaves out the cells for Kuupäev, Märge and Hetk, so a reader meets gaps and
// has to place cells by their reference, not by counting them.
void makeXlsx(const QString& path)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_format* date = workbook_add_format(book);
    // A sheet stores dates and times as plain numbers. Only the number format tells a reader that
    // a cell is a date, a time or both, so each of the three kinds needs its own format.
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
    // With year 0 the library writes only the fraction of the day: 08:30 is 30600 of 86400
    // seconds, about 0.354.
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
    // A second sheet, so that a reader has to choose by sheet name and can list more than one
    // table.
    lxw_worksheet* second = workbook_add_worksheet(book, "Teine");
    worksheet_write_string(second, 0, 0, "Nimi", nullptr);
    worksheet_write_string(second, 1, 0, "üks", nullptr);
    // Closing is what writes the file, and it also frees the workbook with its sheets and formats.
    // None of those pointers may be used after it.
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
    // The sheet's name leads to its file only through r:id: Leht1 has rId7, which the next part
    // maps to worksheets/data.xml, relative to xl/.
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/><sheets><sheet name="Leht1" sheetId="1" r:id="rId7"/></sheets></workbook>)";
    const QByteArray workbookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
    // A cell's s attribute is a zero-based index into cellXfs, not a format id: s="1" gives format
    // 164, the date, and s="2" gives 165, the elapsed time.
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="[$-425]dd&quot;. kuu &quot;mm\.yyyy"/><numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";
    // The table starts at B2, not A1, and row 4 is absent. The cell without a reference follows C2
    // and so stands for D2. The two runs in C2 join to "Kuupäev". 41684 is the day number of
    // 2014-02-14, and 0.5 under [h]:mm is twelve hours. Row 5 has no C and D cells.
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="B2" t="inlineStr"><is><t>Nimi</t></is></c><c r="C2" t="inlineStr"><is><r><t>Kuu</t></r><r><t>päev</t></r></is></c><c t="inlineStr"><is><t>Kestus</t></is></c><c r="E2" t="inlineStr"><is><t>Kas</t></is></c></row>
<row r="3"><c r="B3" t="inlineStr"><is><t>Õun</t></is></c><c r="C3" s="1"><v>41684</v></c><c r="D3" s="2"><v>0.5</v></c><c r="E3" t="b"><v>1</v></c></row>
<row r="5"><c r="B5" t="str"><v>Ploom</v></c><c r="E5" t="b"><v>0</v></c></row>
</sheetData></worksheet>)";
    // The entry names must match the targets in the relationship parts above; the sheet is found
    // only by following them.
    writeZip(path, {{QStringLiteral("_rels/.rels"), rels},
                    {QStringLiteral("xl/workbook.xml"), workbook},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                    {QStringLiteral("xl/styles.xml"), styles},
                    {QStringLiteral("xl/worksheets/data.xml"), sheet}});
}

// The header line of laod.txt says "nimi" and "kuup" where the section says "Allüksuse nimi" and
// "Kuupaev", so the column names that come out show which of the two a reader used.
void makeText(const QString& folder)
{
    // The section for muu.txt stands first and names another format, so a reader that takes the
    // first section instead of the one named after its file splits laod.txt wrongly.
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
    // This file has no section in schema.ini, so the defaults apply. The quoted value holds the
    // separator and leading zeros and must stay one field, "0042, A"; the last row ends in an
    // empty field.
    writeFile(folder + QStringLiteral("/plain.csv"), "Kaart,Aeg\n\"0042, A\",08:30\n7,\n");
}

// Creates the database, then an odbc.ini that names it, and gives back the data source's name
// through dsn. If a step fails, dsn stays as it was.
void makeOdbc(const QString& folder, QString& dsn)
{
    const QString db = folder + QStringLiteral("/uksed.sqlite");
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &handle), SQLITE_OK);
    // SQLite has no storage type for dates or times: these columns keep the texts as given, and
    // only the declared type names say what they are. The second row has NULL in each column but
    // the first.
    const char* sql =
        "CREATE TABLE uksed (kaart TEXT, kuupaev DATE, kell TIME, summa DOUBLE, kogus INTEGER);"
        "INSERT INTO uksed VALUES ('Šveitsi 1', '2014-02-14', '08:30:00', 0.75, 12);"
        "INSERT INTO uksed VALUES ('tühi', NULL, NULL, NULL, NULL);";
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    const QString ini = folder + QStringLiteral("/odbc.ini");
    writeFile(ini, QStringLiteral("[wexuksed]\nDescription=WEX test\nDriver=SQLite3\nDatabase=%1\n").arg(db).toUtf8());
    // The driver manager finds its data sources through this variable, so it must be set before a
    // connection is opened. It replaces any earlier value and holds for the rest of the process.
    setenv("ODBCINI", ini.toLocal8Bit().constData(), 1);
    dsn = QStringLiteral("wexuksed");
}

// QFile::copy does not overwrite, so the target must not exist yet.
void copyData(const QString& name, const QString& to)
{
    const QString from = QStringLiteral(IMPORT_SOURCE_DATA) + u'/' + name;
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    // The copy takes over the original's permissions. A read-only source tree would otherwise give
    // a copy that cannot be opened for writing.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// The typed rows as each kind of file writes them: name, budget, start, end, moment.
struct TypedRow {
    // The fields are raw texts, not checked values, so that a row can hold an impossible date or a
    // word for a number. They point to string literals, so a copied row can be changed by pointing
    // a field elsewhere.
    const char* name;
    const char* eelarve;
    const char* kuni;
    const char* algus;
    const char* aeg;
};

// A dBase III table of character, numeric and date fields, the records' bytes as given (code page 1252).
QByteArray dbfTable(const QList<std::pair<QByteArray, std::pair<char, int>>>& fields, const QList<QByteArrayList>& records)
{
    // Each record begins with a one-byte deletion mark, hence the 1. The typed table's widths add
    // up to 80, so its records are 81 bytes long.
    int recordLength = 1;
    for (const auto& f : fields)
        recordLength += f.second.second;
    QByteArray dbf(32, '\0');
    dbf[0] = char(0x03);
    qToLittleEndian<quint32>(quint32(records.size()), dbf.data() + 4);
    // The header's length is 32 bytes, 32 more for each field and one end byte: 257 for seven
    // fields. Readers find the first record by it, so it must agree with what is appended below.
    qToLittleEndian<quint16>(quint16(32 + 32 * fields.size() + 1), dbf.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), dbf.data() + 10);
    dbf[29] = char(0x03);  // Windows ANSI
    for (const auto& [name, type] : fields) {
        QByteArray field(32, '\0');
        // The name goes into the first 11 bytes of a zeroed descriptor, and the type letter
        // follows at offset 11. Names may have at most 10 bytes, so that a zero still ends them.
        std::memcpy(field.data(), name.constData(), size_t(name.size()));
        field[11] = type.first;
        field[16] = char(type.second);
        // Numeric fields declare two decimals, but the records' texts are not reformatted to
        // match.
        field[17] = char(type.first == 'N' ? 2 : 0);
        dbf += field;
    }
    dbf += '\x0D';
    for (const QByteArrayList& record : records) {
        // A space marks a live record; a deleted one would carry an asterisk.
        dbf += ' ';
        for (int i = 0; i < fields.size(); ++i) {
            const int width = fields[i].second.second;
            // Cutting and then padding makes every value exactly as wide as its field, and a
            // missing value becomes blanks. Records have no separators, so one wrong width would
            // shift everything after it. "abc" in a field of 10 becomes seven spaces and "abc".
            const QByteArray value = record.value(i).left(width);
            // Numbers stand to the right, other fields to the left.
            dbf += fields[i].second.first == 'N' ? value.rightJustified(width, ' ') : value.leftJustified(width, ' ');
        }
    }
    dbf += '\x1A';
    return dbf;
}

// An .xlsx of hand-written XML: inline texts, numbers and t="d" texts as given, dates by a date style.
void makeTypedXlsx(const QString& path, const QString& tag, const QList<TypedRow>& rows)
{
    // The text is escaped because it goes straight into markup.
    auto text = [](const QString& ref, const QString& t) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, t.toHtmlEscaped());
    };
    // The value is written as it is, so "NaN" can stand in a number cell. Style 0 is the default
    // and is left out.
    auto number = [](const QString& ref, const QString& v, int style) {
        return QStringLiteral("<c r=\"%1\"%2><v>%3</v></c>").arg(ref, style ? QStringLiteral(" s=\"%1\"").arg(style) : QString(), v);
    };
    // A moment as a day number: days since 1899-12-30 and the day's fraction.
    auto serial = [](const QString& iso) {
        // A text that is no moment in this pattern gives an empty string, which tells the callers
        // below to write a text cell instead.
        const QDateTime m = QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // 1899-12-30 08:30 gives 0 + 0.354, a bare time of day; 2014-02-14 08:00 gives 41684.333.
        // Seventeen digits keep the double exact.
        return m.isValid() ? QString::number(QDate(1899, 12, 30).daysTo(m.date()) + m.time().msecsSinceStartOfDay() / 86400000.0, 'g', 17)
                           : QString();
    };
    QString sheet = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    sheet += QStringLiteral("<row r=\"1\">");
    const char* names[] = {"nimi", "kood", "eelarve", "alates", "kuni", "algus", "aeg"};
    for (int c = 0; c < 7; ++c)
        sheet += text(QString(QChar(u'A' + c)) + u'1', QString::fromLatin1(names[c]));
    sheet += QStringLiteral("</row>");
    for (int r = 0; r < rows.size(); ++r) {
        const TypedRow& row = rows[r];
        // The header takes row 1, so the first data row is row 2.
        const QString n = QString::number(r + 2);
        sheet += QStringLiteral("<row r=\"%1\">").arg(n);
        sheet += text(u'A' + n, QStringLiteral("%1 %2").arg(QString::fromUtf8(row.name), tag));
        // The code joins the file's tag and a letter for the row: the third row of the xlsx file
        // has "xlsxC". No two rows share one, even across the files.
        sheet += text(u'B' + n, tag + QChar(u'A' + r));
        sheet += number(u'C' + n, QString::fromLatin1(row.eelarve), 0);
        sheet += number(u'D' + n, QStringLiteral("41684"), 1);
        sheet += QStringLiteral("<c r=\"E%1\" t=\"d\"><v>%2</v></c>").arg(n, QString::fromLatin1(row.kuni));
        // The start is put on day 0 to get a pure fraction. "8h00" does not parse and so becomes a
        // text cell.
        const QString start = serial(QStringLiteral("1899-12-30 %1:00").arg(QString::fromLatin1(row.algus)));
        sheet += start.isEmpty() ? text(u'F' + n, QString::fromLatin1(row.algus)) : number(u'F' + n, start, 2);
        const QString at = serial(QString::fromLatin1(row.aeg));
        sheet += at.isEmpty() ? text(u'G' + n, QString::fromLatin1(row.aeg)) : number(u'G' + n, at, 3);
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    // The four cellXfs entries match the style numbers used above: 1 is the built-in date format
    // 14, 2 the time format 20 and 3 the date and time format 22.
    writeZip(path, {{QStringLiteral("xl/workbook.xml"),
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                     "<sheet name=\"Andmed\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"),
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"styles\" Target=\"styles.xml\"/></Relationships>"},
                    {QStringLiteral("xl/styles.xml"),
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellXfs count=\"4\">"
                     "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"20\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>"},
                    {QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8()}});
}

// Writes the same six rows in every format. Row order matters: the letter in a row's code comes
// from its index, and the second, third, fourth and sixth rows hold the odd end, number, start and
// moment that each TypedFile repeats as text. The folder must be the one that already holds
// uksed.sqlite.
QList<TypedFile> makeTypedFiles(const QString& folder, const SourceFiles& files)
{
    // Row Hea's moment at 23:59:59, Kevad's inside the spring change; the others at 08:00.
    const QList<TypedRow> iso = {
        {"Hea", "100.5", "2014-12-31", "08:30", "2014-02-14 23:59:59"},
        {"Lõpp", "100.5", "2023-02-31", "08:30", "2014-02-14 08:00:00"},
        {"Arv", "abc", "2014-12-31", "08:30", "2014-02-14 08:00:00"},
        {"Kell", "100.5", "2014-12-31", "8h00", "2014-02-14 08:00:00"},
        {"Kevad", "100.5", "2014-12-31", "08:30", "2025-03-30 03:30:00"},
        {"Aasta", "100.5", "2014-12-31", "08:30", "30.03.25 02:59"},
    };
    QList<TypedFile> out;
    QDir(folder).mkdir(QStringLiteral("typed"));
    const QString dir = folder + QStringLiteral("/typed");
    // Joins a header and the rows with the separator; the alates column gets the same date in
    // every row. Nothing is quoted, so no value may contain the separator. The first text line
    // reads "Hea text;textA;100.5;14.02.14;31.12.14;8:00;14.02.14 23:59:59".
    const auto lines = [](const QString& tag, const QList<TypedRow>& rows, const char* header, const char* date,
                          QChar sep) {
        QString text = QString::fromLatin1(header) + u'\n';
        for (int r = 0; r < rows.size(); ++r)
            text += QStringList{QStringLiteral("%1 %2").arg(QString::fromUtf8(rows[r].name), tag), tag + QChar(u'A' + r),
                                QString::fromLatin1(rows[r].eelarve), QString::fromLatin1(date),
                                QString::fromLatin1(rows[r].kuni), QString::fromLatin1(rows[r].algus),
                                QString::fromLatin1(rows[r].aeg)}
                        .join(sep)
                + u'\n';
        return text.toUtf8();
    };

    // Text by its section: every moment in dd.mm.yy hh:nn:ss, so the start "8:00" is no moment of it.
    {
        // The same list goes into schema.ini and into the TypedFile, so the two cannot drift
        // apart. Character set 65001 is UTF-8, which is what lines() returns.
        const QStringList schema = {"Format=Delimited(;)", "ColNameHeader=True", "CharacterSet=65001",
                                    "DateTimeFormat=dd.mm.yy hh:nn:ss", "Col1=nimi Text", "Col2=kood Text",
                                    "Col3=eelarve Double", "Col4=alates Date", "Col5=kuni Date", "Col6=algus DateTime",
                                    "Col7=aeg DateTime"};
        const QList<TypedRow> rows = {
            {"Hea", "100.5", "31.12.14", "8:00", "14.02.14 23:59:59"},
            {"Lõpp", "100.5", "31.02.23", "08:30", "14.02.14 08:00:00"},
            {"Arv", "abc", "31.12.14", "08:30", "14.02.14 08:00:00"},
            {"Kell", "100.5", "31.12.14", "8h00", "14.02.14 08:00:00"},
            {"Kevad", "100.5", "31.12.14", "08:30", "30.03.25 03:30:00"},
            {"Aasta", "100.5", "31.12.14", "08:30", "30.03.30 02:59:00"},
        };
        writeFile(dir + QStringLiteral("/tyybid.txt"), lines(QStringLiteral("text"), rows, "nimi;kood;eelarve;alates;kuni;algus;aeg", "14.02.14", u';'));
        // The section's name must equal the file's name. tyybid.csv lies in the same folder and
        // has no section, so these settings do not apply to it.
        writeFile(dir + QStringLiteral("/schema.ini"), ("[tyybid.txt]\r\n" + schema.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
        // The third member is the source as its kind names it: the folder for text and dBase, the
        // file itself for workbooks, and the data source's name for ODBC.
        TypedFile f{"text", QStringLiteral("Text"), dir, dir + QStringLiteral("/tyybid.txt"), QStringLiteral("tyybid.txt"), schema};
        f.end = QStringLiteral("31.02.23");
        f.number = QStringLiteral("abc");
        f.time = QStringLiteral("8h00");
        // In minutes after midnight: row A starts at 8:00 here, 8 × 60, while the iso rows start
        // at 08:30.
        f.startA = 480;
        f.yearText = QStringLiteral("30.03.30 02:59:00");
        // The two-digit year 30 is expected as 1930, not 2030.
        f.yearStored = QStringLiteral("1930-03-30 02:59:00");
        out << f;
    }
    // Plain CSV: every value a text.
    {
        writeFile(dir + QStringLiteral("/tyybid.csv"), lines(QStringLiteral("csv"), iso, "nimi,kood,eelarve,alates,kuni,algus,aeg", "2014-02-14", u','));
        TypedFile f{"csv", QStringLiteral("Text"), dir, dir + QStringLiteral("/tyybid.csv"), QStringLiteral("tyybid.csv")};
        f.end = QStringLiteral("2023-02-31");
        f.number = QStringLiteral("abc");
        f.time = QStringLiteral("8h00");
        f.yearText = QStringLiteral("30.03.25 02:59");
        out << f;
    }
    // .xls by Spreadsheet::WriteExcel: day number -1 under a date format as the end, NaN as the budget.
    {
        const QString xls = dir + QStringLiteral("/tyybid.xls");
        // The script gets a path and a word but not the rows, so a change to iso does not reach
        // this file.
        runTool(QStringLiteral("perl"), {QStringLiteral(IMPORT_SOURCE_DATA "/make_typed_xls.pl"), xls, QStringLiteral("xls")});
        TypedFile f{"xls", QStringLiteral("Excel 8.0"), xls, xls, QStringLiteral("Andmed$")};
        f.end = QStringLiteral("-1");
        f.number = QStringLiteral("nan");
        f.time = QStringLiteral("8h00");
        f.yearText = QStringLiteral("30.03.25 02:59");
        out << f;
    }
    // .xlsx: an end written as an ISO date cell (t="d"), NaN as a number cell.
    {
        const QString xlsx = dir + QStringLiteral("/tyybid.xlsx");
        QList<TypedRow> rows = iso;
        // rows is a copy, so the dBase and ODBC files below still get "abc" from iso.
        rows[2].eelarve = "NaN";
        makeTypedXlsx(xlsx, QStringLiteral("xlsx"), rows);
        TypedFile f{"xlsx", QStringLiteral("Excel 12.0"), xlsx, xlsx, QStringLiteral("Andmed$")};
        f.end = QStringLiteral("2023-02-31");
        f.number = QStringLiteral("NaN");
        f.time = QStringLiteral("8h00");
        f.yearText = QStringLiteral("30.03.25 02:59");
        out << f;
    }
    // dBase III: the date field "20230231", the number field "abc"; dBase has no time types, so start and
    // moment are character fields.
    {
        QList<QByteArrayList> records;
        // One end date for each row of iso, matched by index; a new row there needs an entry here
        // as well.
        const QStringList ends = {"20141231", "20230231", "20141231", "20141231", "20141231", "20141231"};
        for (int r = 0; r < iso.size(); ++r)
            records << QByteArrayList{QStringLiteral("%1 dbf").arg(QString::fromUtf8(iso[r].name)).toLatin1(),
                                      QStringLiteral("dbf%1").arg(QChar(u'A' + r)).toLatin1(),
                                      iso[r].eelarve, "20140214", ends[r].toLatin1(), iso[r].algus, iso[r].aeg};
        QDir(dir).mkdir(QStringLiteral("dbf"));
        writeFile(dir + QStringLiteral("/dbf/tyybid.dbf"),
                  dbfTable({{"NIMI", {'C', 20}}, {"KOOD", {'C', 10}}, {"EELARVE", {'N', 10}}, {"ALATES", {'D', 8}},
                            {"KUNI", {'D', 8}}, {"ALGUS", {'C', 5}}, {"AEG", {'C', 19}}},
                           records));
        TypedFile f{"dbf", QStringLiteral("dBase III"), dir + QStringLiteral("/dbf"), dir + QStringLiteral("/dbf/tyybid.dbf"),
                    QStringLiteral("tyybid")};
        f.firstLine = 1;
        f.end = QStringLiteral("20230231");
        f.number = QStringLiteral("abc");
        f.time = QStringLiteral("8h00");
        f.yearText = QStringLiteral("30.03.25 02:59");
        out << f;
    }
    // ODBC: SQLite's typed columns, through its driver.
    {
        sqlite3* handle = nullptr;
        // Beside the fixtures' own table, in the file the data source names.
        const QString db = folder + QStringLiteral("/uksed.sqlite");
        // EXPECT instead of ASSERT, because this function returns a value and ASSERT compiles only
        // in void functions.
        EXPECT_EQ(sqlite3_open(db.toUtf8().constData(), &handle), SQLITE_OK);
        QString sql = QStringLiteral("CREATE TABLE tyybid (nimi TEXT, kood TEXT, eelarve DOUBLE, alates DATE, kuni DATE, "
                                     "algus TIME, aeg TIMESTAMP);");
        // Numbers are quoted too: the DOUBLE column turns '100.5' into a number and keeps 'abc' as
        // text. A start of five characters with a colon in the middle gets seconds, so "08:30"
        // becomes "08:30:00" while "8h00" goes in unchanged.
        for (int r = 0; r < iso.size(); ++r)
            sql += QStringLiteral("INSERT INTO tyybid VALUES ('%1 odbc', 'odbc%2', '%3', '2014-02-14', '%4', '%5', '%6');")
                       .arg(QString::fromUtf8(iso[r].name), QChar(u'A' + r), QString::fromLatin1(iso[r].eelarve),
                            QString::fromLatin1(iso[r].kuni),
                            QString::fromLatin1(iso[r].algus).size() == 5 && iso[r].algus[2] == ':'
                                ? QString::fromLatin1(iso[r].algus) + QStringLiteral(":00") : QString::fromLatin1(iso[r].algus),
                            QString::fromLatin1(iso[r].aeg));
        EXPECT_EQ(sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
        TypedFile f{"odbc", QStringLiteral("ODBC"), files.odbcDsn, QString(), QStringLiteral("tyybid")};
        f.firstLine = 1;
        f.end = QStringLiteral("2023-02-31");
        f.number = QStringLiteral("abc");
        f.time = QStringLiteral("8h00");
        f.yearText = QStringLiteral("30.03.25 02:59");
        out << f;
    }
    return out;
}

}  // namespace

// The arguments reach the program without a shell, so paths with spaces need no quoting. The wait
// also fails when the program cannot be started at all.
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
        // libzip reads the buffer only when the archive is closed, and the final 0 leaves
        // ownership with the caller. The bytes must therefore live until zip_close, which they do
        // because the loop refers to the caller's own list.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The folder is a static object, so the files last until the process ends and are then removed
// with it. There is no lock around the flag: the first call must not run in two threads at once.
const SourceFiles& sourceFiles()
{
    static QTemporaryDir dir;
    static SourceFiles files;
    static bool made = false;
    if (made)
        return files;
    // Set before the work begins, so that a failed setup is reported once and not tried again by
    // every later test.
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
    // The folder must exist before the script writes into it.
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

const QList<TypedFile>& typedFiles()
{
    // Evaluating the arguments makes the basic set first, including the database that gets the
    // tyybid table. The static runs this once; a second run would fail at CREATE TABLE.
    static const QList<TypedFile> files = makeTypedFiles(sourceFiles().folder, sourceFiles());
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

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Damages the given bytes and writes them to the folder; the original's path supplies only the
// file name. All choices come from the caller's generator, so the same seed and order of calls
// repeat the same damage.
QString writeDamagedCopy(const QString& folder, const QString& original, const QByteArray& bytes,
                         const QByteArray& schema, std::mt19937& random)
{
    QByteArray damaged = bytes;
    if (!damaged.isEmpty()) {
        // One copy in ten is cut short, by at least one byte and perhaps to nothing. The others
        // get 1 to 16 random bytes at random places; places may repeat and a byte may get its old
        // value, so a copy can equal its original.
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
    // The name is kept because a schema.ini section applies to a file by its name.
    const QString path = folder + u'/' + QFileInfo(original).fileName();
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(damaged);
    }
    // The schema is written undamaged. When it is empty, nothing is written, and a schema.ini
    // already in the folder stays.
    if (!schema.isEmpty()) {
        QFile out(folder + QStringLiteral("/schema.ini"));
        out.open(QIODevice::WriteOnly);
        out.write(schema);
    }
    return path;
}

}  // namespace wextest
