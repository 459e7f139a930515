// The decoder of imported text files: which encoding a file's bytes are read in, its lines, and the files it
// refuses before reading them.

#include "exchange/ImportTextFile.h"

#include "opf/AppError.h"
#include "support/BlockingFifo.h"

#include <functional>

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds characters that tell the encodings apart: "ü" and "Š" take two bytes in UTF-8, "€" takes
// three, and "Мир" has no place in Windows-1252. That is why the Windows-1252 case compares with
// the second, shorter constant.
const QString Text = QStringLiteral("Allüksus;Šveitsi ladu 1;€ 5;Мир");
const QString Win1252Text = QStringLiteral("Allüksus;Šveitsi ladu 1;€ 5");

// QStringEncoder writes no byte order mark unless asked to, so the cases put the mark in front by
// hand. encode() hands back a lazy object tied to the encoder; the QByteArray return type makes it
// convert while the local encoder still lives.
QByteArray encoded(QStringConverter::Encoding e, const QString& text)
{
    QStringEncoder encoder(e);
    return encoder.encode(text);
}

TEST(ImportTextFile, AByteOrderMarkDecidesElseUtf8ElseWindows1252)
{
    // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one has
    // to be tried first. The UTF-32 marks are built with an explicit length of 4, since a plain
    // literal would end at its first zero byte. In the look-alike row, C3 BC would be "ü" in
    // UTF-8, but the lone FC turns the whole text to Windows-1252, where those two bytes read
    // "Ã¼".
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + Text.toUtf8(), Text},
        {"UTF-8 without a mark", Text.toUtf8(), Text},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, Text), Text},
        {"UTF-16 BE", QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, Text), Text},
        {"UTF-32 LE", QByteArray("\xFF\xFE\x00\x00", 4) + encoded(QStringConverter::Utf32LE, Text), Text},
        {"UTF-32 BE", QByteArray("\x00\x00\xFE\xFF", 4) + encoded(QStringConverter::Utf32BE, Text), Text},
        // "ü" alone (0xFC) is no UTF-8, so the whole file is Windows-1252, also the bytes that would be.
        {"Windows-1252", QByteArray("Allüksus;\x8Aveitsi ladu 1;\x80 5").replace("ü", "\xFC"), Win1252Text},
        {"Windows-1252 with one UTF-8 look-alike", QByteArray("\xC3\xBC and \xFC"), QStringLiteral("Ã¼ and ü")},
        // A UTF-8 sequence cut at the file's end makes the file no UTF-8.
        {"cut UTF-8", QByteArray("ok \xC3"), QStringLiteral("ok Ã")},
        {"ASCII", QByteArray("a,b,c"), QStringLiteral("a,b,c")},
        {"empty", QByteArray(), QString()},
        {"a mark alone", QByteArray("\xEF\xBB\xBF"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(importtext::decode(c.bytes), c.text) << c.name;
}

TEST(ImportTextFile, LinesEndAtCrLfLfOrCr)
{
    // CR LF counts as one line end, while "\n\r\n" and "\r\r" are two with an empty line between
    // them. A line end closes a line and opens no new one: "a\r\n" gives one line, "\n" gives one
    // empty line, and empty text gives none.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {QStringLiteral("a\r\n"), {"a"}},
        {QStringLiteral("a\n\nb"), {"a", "", "b"}},
        {QStringLiteral("a\n\r\nb"), {"a", "", "b"}},
        {QStringLiteral("a\r\rb"), {"a", "", "b"}},
        {QString(), {}},
        {QStringLiteral("\n"), {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(importtext::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(ImportTextFile, ReadsAFileAndRefusesMissingFoldersAndOversizedOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("isikud.csv"));
    {
        // The inner block closes the file, so its bytes are on disk before readFile opens it.
        // Opened without the Text flag, it keeps CR LF as written, and readFile must return those
        // line ends unchanged.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("eesnimi\r\nJ\xFCri\r\n"));
    }
    EXPECT_EQ(importtext::readFile(path), QStringLiteral("eesnimi\r\nJüri\r\n"));

    // Turns the outcome into a string: the error's message, or "(read)" if nothing was thrown, so
    // an unexpected success shows up as a plain mismatch.
    const auto failure = [](const QString& p) {
        try {
            importtext::readFile(p);
        } catch (const EAppError& e) {
            return e.message();
        }
        return QStringLiteral("(read)");
    };
    const QString missing = dir.filePath(QStringLiteral("puudub.csv"));
    // Only the part up to the colon is compared here, which leaves the reason after it open. For a
    // folder, the FIFO test at the end checks the whole message.
    EXPECT_TRUE(failure(missing).startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(missing)))
        << failure(missing).toStdString();
    EXPECT_TRUE(failure(dir.path()).startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(dir.path())));

    // A sparse file: its size is refused before a byte is read, and the limit itself still passes the size check.
    const QString big = dir.filePath(QStringLiteral("suur.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. resize() sets the
        // length without the test having to write that much data.
        ASSERT_TRUE(f.resize(importtext::MaxImportSize + 1));
    }
    EXPECT_EQ(failure(big), QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(big));
}

// Does for any call what the lambda above does for readFile. Only EAppError is caught; another
// exception leaves the function and fails the test.
QString failureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const EAppError& e) {
        return e.message();
    }
    return QStringLiteral("(read)");
}

TEST(ImportTextFile, CsvRecordsKeepQuotedSeparatorsQuotesAndLineBreaks)
{
    const struct {
        const char* name;
        QString text;
        QList<int> lines;
        QList<QStringList> fields;
    } cases[] = {
        {"a line break in a middle column", QStringLiteral("kood,nimi,märkus\r\n1,\"Mari\r\nMets\",x\r\n2,Jüri,y\r\n"),
         {1, 2, 4}, {{"kood", "nimi", "märkus"}, {"1", "Mari\r\nMets", "x"}, {"2", "Jüri", "y"}}},
        {"separators and doubled quotes", QStringLiteral("\"a,b\",\"c\"\"d\"\"\",e"), {1}, {{"a,b", "c\"d\"", "e"}}},
        {"LF and CR line breaks inside and out", QStringLiteral("\"x\ny\rz\";1\n2;\"\"\r3"), {1, 4, 5},
         {{"x\ny\rz", "1"}, {"2", ""}, {"3"}}},
        {"empty lines and a last separator", QStringLiteral("a;\n\nb"), {1, 2, 3}, {{"a", ""}, {}, {"b"}}},
        {"a quote inside an unquoted field is text", QStringLiteral("5\" toru;x"), {1}, {{"5\" toru", "x"}}},
        {"text after a closing quote stays", QStringLiteral("\"ab\"c;d"), {1}, {{"abc", "d"}}},
        {"nothing", QString(), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A semicolon anywhere in the text makes it the separator, so a new row meant to be split
        // at commas must not contain one.
        const QChar separator = c.text.contains(u';') ? u';' : u',';
        const QList<importtext::CsvRecord> records = importtext::splitCsv(c.text, separator, QStringLiteral("f.csv"));
        // Lines and fields are gathered into whole lists first, so a wrong number of records fails
        // the comparison too, without indexing past the end.
        QList<int> lines;
        QList<QStringList> fields;
        for (const importtext::CsvRecord& r : records) {
            lines << r.line;
            fields << r.fields;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(fields, c.fields);
    }
    // A record's text is the file's, line breaks and quotes included.
    EXPECT_EQ(importtext::splitCsv(QStringLiteral("1,\"a\r\nb\"\r\n2"), u',', QString()).value(0).text,
              QStringLiteral("1,\"a\r\nb\""));
}

TEST(ImportTextFile, AQuoteLeftOpenNamesTheFileAndTheLine)
{
    EXPECT_EQ(failureOf([] { importtext::splitCsv(QStringLiteral("a,b\n1,2\n3,\"x\n4,5\n"), u',', QStringLiteral("/k/isikud.csv")); }),
              QStringLiteral("Faili \"/k/isikud.csv\" ei saa lugeda: real 3 avatud jutumärgid jäävad faili lõpuni sulgemata."));
}

TEST(ImportTextFile, Utf16WithoutItsMarkIsRefusedInEstonian)
{
    // In UTF-16 LE each of these ASCII characters is its own byte followed by a zero, as in 6B 00
    // for "k". Such bytes are also valid UTF-8, so falling back on failed UTF-8 would not catch
    // them and they need a check of their own.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    const QByteArray bytes = encoder.encode(QStringLiteral("kaart,uks\r\nK1,U1\r\n"));
    EXPECT_EQ(failureOf([&] { importtext::decodeText(bytes, QStringLiteral("/k/uksed.csv")); }),
              QStringLiteral("Faili \"/k/uksed.csv\" ei saa lugeda: fail on UTF-16 kodeeringus ilma baidijärjestuse "
                             "märgita (BOM). Salvesta see UTF-8 kodeeringus või märgiga UTF-16 kodeeringus."));
    // With the mark in front the same bytes are read, and the mark itself does not appear in the
    // text.
    EXPECT_EQ(importtext::decodeText(QByteArray("\xFF\xFE") + bytes, QString()), QStringLiteral("kaart,uks\r\nK1,U1\r\n"));
}

// A FIFO blocks an ordinary open until a writer comes: it is refused before it is opened. Should the reader block
// after all, a writer comes after five seconds, so that the test fails instead of hanging.
TEST(ImportTextFile, AFifoIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("isikud.csv"));
    {
        // Has to stay a named object: it must live through the read below, and the block ends it
        // before the folder check.
        const wextest::BlockingFifo blocking(fifo);
        ASSERT_TRUE(blocking.made);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(failureOf([&] { importtext::readFile(fifo); }),
                  QStringLiteral("Faili \"%1\" ei saa lugeda: see on nimega toru (FIFO), mitte tavaline fail.").arg(fifo));
        // Two seconds lies well below the five after which the writer comes, so a read that
        // blocked fails here even if its message were right.
        EXPECT_LT(clock.elapsed(), 2000);
    }
    EXPECT_EQ(failureOf([&] { importtext::readFile(dir.path()); }),
              QStringLiteral("Faili \"%1\" ei saa lugeda: see on kaust, mitte fail.").arg(dir.path()));
}

}  // namespace
