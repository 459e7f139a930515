// The personnel file found and checked: plain or in a zip archive (protected too), its refusals, its header
// read by the names' places, its encodings.

#include "PersonnelFileSupport.h"

#include "exchange/ImportTextFile.h"
#include "opf/AppError.h"
#include "support/BlockingFifo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace wextest;
using namespace kelmofail;

namespace {

const QString Jatk = QStringLiteral("\r\n\r\nKui fail, mida püüate importida, on tehtud KELMO Personaliga, siis tõenäoliselt on vaja "
                                    "personaliprogrammist uut versiooni.");

TIsik juri()
{
    return {{QStringLiteral("eesnimi"), QStringLiteral("Jüri")}, {QStringLiteral("perenimi"), QStringLiteral("Šmidt")},
            {QStringLiteral("isikukood"), QStringLiteral("38001010002")}, {QStringLiteral("tlkood"), QStringLiteral("T-1")}};
}

class PersonnelFileRead : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The lines read, or the refusal's text; the zip failures shown and the password questions asked on the way.
    struct Lugemine {
        QStringList read;
        QString viga;
        QStringList zipiVead;
        int kysimusi = 0;
    };
    Lugemine loe(const QString& file, std::optional<QString> parool = std::nullopt,
                 const QStringList& veerud = IsikuteVeerud())
    {
        Lugemine l;
        try {
            l.read = LoeAndmefail(
                file, veerud,
                [&] {
                    ++l.kysimusi;
                    return parool;
                },
                [&](const QString& t) { l.zipiVead << t; });
        } catch (const EAppError& e) {
            l.viga = e.message();
        }
        return l;
    }

    QTemporaryDir m_dir;
};

TEST_F(PersonnelFileRead, RefusalsNameTheFileOrTheColumn)
{
    QStringList ilmaBrigaadita = IsikuteVeerud();
    ilmaBrigaadita.removeOne(QStringLiteral("brigaad"));
    QStringList ilmaTlkoodita = IsikuteVeerud();
    ilmaTlkoodita.removeOne(QStringLiteral("tlkood"));
    const QByteArray vana = crlf(isikuteRead({juri()}, ilmaTlkoodita));
    const struct {
        const char* name;
        std::function<void(const QString&)> tee;
        QString viga;  // {f} the file
        int zipiVigu;
    } cases[] = {
        {"pais.csv", [](const QString& p) { kirjuta(p, crlf({IsikuteVeerud().join(u',')})); },
         QStringLiteral("Failis \"{f}\" puuduvad andmed mida importida!"), 0},
        {"tyhi.txt", [](const QString& p) { kirjuta(p, QByteArray()); },
         QStringLiteral("Failis \"{f}\" puuduvad andmed mida importida!"), 0},
        // No importer reads "brigaad", but the file must name it.
        {"brigaadita.csv", [&](const QString& p) { kirjuta(p, crlf(isikuteRead({juri()}, ilmaBrigaadita))); },
         QStringLiteral("Puudub veerg \"brigaad\".") + Jatk, 0},
        {"vana.csv", [&](const QString& p) { kirjuta(p, vana); }, QStringLiteral("Puudub veerg \"tlkood\".") + Jatk, 0},
        // An archive with an old export, a header without data and a document: nothing usable.
        {"vanad.zip",
         [&](const QString& p) {
             kirjutaZip(p, {{QStringLiteral("vana.csv"), vana}, {QStringLiteral("pais.TXT"), crlf({IsikuteVeerud().join(u',')})},
                            {QStringLiteral("isikud.doc"), crlf(isikuteRead({juri()}))}});
         },
         QStringLiteral("Failist \"{f}\" ei leitud andmeid mida importida!"), 0},
        // An archive without entries (libzip writes none: its end record by hand).
        {"tyhi.zip", [](const QString& p) { kirjuta(p, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')); },
         QStringLiteral("Failist \"{f}\" ei leitud andmeid mida importida!"), 0},
        // Not an archive at all: its failure is shown, and nothing was found.
        {"katki.ZIP", [&](const QString& p) { kirjuta(p, crlf(isikuteRead({juri()}))); },
         QStringLiteral("Failist \"{f}\" ei leitud andmeid mida importida!"), 1},
        {"puudub.zip", [](const QString&) {}, QStringLiteral("Failist \"{f}\" ei leitud andmeid mida importida!"), 1},
        {"puudub.csv", [](const QString&) {}, QStringLiteral("Faili \"{f}\" ei saa lugeda: faili ei ole."), 0},
    };
    for (const auto& c : cases) {
        const QString p = path(QString::fromLatin1(c.name));
        c.tee(p);
        const Lugemine l = loe(p);
        QString oodatud = c.viga;
        EXPECT_EQ(l.viga, oodatud.replace(QStringLiteral("{f}"), p)) << c.name;
        EXPECT_TRUE(l.read.isEmpty()) << c.name;
        ASSERT_EQ(l.zipiVead.size(), c.zipiVigu) << c.name;
        for (const QString& t : l.zipiVead)
            EXPECT_TRUE(t.startsWith(QStringLiteral("Viga ZIP faili lugemisel: ")) && t.contains(QStringLiteral("\r\n\r\n") + p))
                << t.toStdString();
    }
}

// A FIFO (or a device) given as the file, plain or as an archive, is refused before it is opened: opening it would
// wait for a writer for ever. Should it block after all, a writer comes after five seconds and the test fails.
TEST_F(PersonnelFileRead, AFifoIsRefusedAtOnce)
{
    for (const char* name : {"isikud.csv", "isikud.zip"}) {
        const QString fifo = path(QString::fromLatin1(name));
        const wextest::BlockingFifo blocking(fifo);
        ASSERT_TRUE(blocking.made);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(loe(fifo).viga,
                  QStringLiteral("Faili \"%1\" ei saa lugeda: see on nimega toru (FIFO), mitte tavaline fail.").arg(fifo));
        EXPECT_LT(clock.elapsed(), 2000) << name;
    }
}

// An unclosed quote names the file and the line it was opened on.
TEST_F(PersonnelFileRead, AnOpenQuoteNamesTheLine)
{
    QStringList read = isikuteRead({juri(), juri()});
    read[2] = u'"' + read[2];
    kirjuta(path(QStringLiteral("isikud.csv")), crlf(read));
    EXPECT_EQ(loe(path(QStringLiteral("isikud.csv"))).viga,
              QStringLiteral("Faili \"%1\" ei saa lugeda: real 3 avatud jutumärgid jäävad faili lõpuni sulgemata.")
                  .arg(path(QStringLiteral("isikud.csv"))));
}

TEST_F(PersonnelFileRead, AZipServesItsFirstCompleteEntry)
{
    QStringList ilmaTlkoodita = IsikuteVeerud();
    ilmaTlkoodita.removeOne(QStringLiteral("tlkood"));
    TIsik uus = juri();
    uus[QStringLiteral("eesnimi")] = QStringLiteral("Uus");
    TIsik teine = juri();
    teine[QStringLiteral("eesnimi")] = QStringLiteral("Teine");
    const QString p = path(QStringLiteral("isikud.zip"));
    kirjutaZip(p, {{QStringLiteral("vana/isikud.txt"), crlf(isikuteRead({juri()}, ilmaTlkoodita))},
                   {QStringLiteral("uus/isikud.CSV"), crlf(isikuteRead({uus}))},
                   {QStringLiteral("teine.csv"), crlf(isikuteRead({teine}))}});
    const Lugemine l = loe(p);
    EXPECT_EQ(l.viga, QString());
    EXPECT_EQ(l.read, isikuteRead({uus}));
    EXPECT_EQ(l.kysimusi, 0);
}

// The password is asked once, at the first protected entry, and serves the later ones: AES entries written by
// libzip and traditional PKWARE ones by the zip tool. A wrong or no password shows each entry's failure.
TEST_F(PersonnelFileRead, AProtectedZipAsksForThePasswordOnce)
{
    QStringList ilmaTlkoodita = IsikuteVeerud();
    ilmaTlkoodita.removeOne(QStringLiteral("tlkood"));
    const std::vector<TZipKirje> kirjed = {{QStringLiteral("a_vana.txt"), crlf(isikuteRead({juri()}, ilmaTlkoodita))},
                                           {QStringLiteral("b_uus.csv"), crlf(isikuteRead({juri()}))}};
    const QString aes = path(QStringLiteral("aes.zip"));
    kirjutaZip(aes, kirjed, "Salajane õun");
    QTemporaryDir kaust;
    const QString pkware = path(QStringLiteral("pkware.zip"));
    kirjutaPkwareZip(kaust.path(), pkware, kirjed, QStringLiteral("Salajane"));

    const struct {
        QString file;
        std::optional<QString> parool;
        bool loetud;
    } cases[] = {
        {aes, QStringLiteral("Salajane õun"), true},
        {pkware, QStringLiteral("Salajane"), true},
        {aes, QStringLiteral("vale"), false},
        {pkware, QStringLiteral("vale"), false},
        {aes, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const Lugemine l = loe(c.file, c.parool);
        const std::string name = c.file.toStdString() + " " + c.parool.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(l.kysimusi, 1) << name;
        if (c.loetud) {
            EXPECT_EQ(l.read, isikuteRead({juri()})) << name;
            EXPECT_TRUE(l.zipiVead.isEmpty()) << l.zipiVead.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(l.viga, QStringLiteral("Failist \"%1\" ei leitud andmeid mida importida!").arg(c.file)) << name;
            ASSERT_EQ(l.zipiVead.size(), 2) << name;
            EXPECT_TRUE(l.zipiVead[0].endsWith(QStringLiteral("\r\n\r\n%1: a_vana.txt\r\n").arg(c.file)
                                               + l.zipiVead[0].section(QStringLiteral("\r\n"), -1)))
                << l.zipiVead[0].toStdString();
            EXPECT_TRUE(l.zipiVead[1].contains(QStringLiteral("%1: b_uus.csv\r\n").arg(c.file))) << l.zipiVead[1].toStdString();
        }
    }
}

// An entry that says it unpacks past the limit is refused before it is unpacked.
TEST_F(PersonnelFileRead, AnEntryTooLargeIsRefusedBeforeItIsRead)
{
    const QString p = path(QStringLiteral("suur.zip"));
    kirjutaZip(p, {{QStringLiteral("isikud.csv"), crlf(isikuteRead({juri()}))}});
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The central directory's uncompressed size of the one entry.
    const qsizetype keskne = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(keskne, 0);
    const quint32 suurus = quint32(importtext::MaxImportSize + 1);
    for (int i = 0; i < 4; ++i)
        bytes[keskne + 24 + i] = char((suurus >> (8 * i)) & 0xFF);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_EQ(loe(p).viga, QStringLiteral("Fail \"%1: isikud.csv\" on importimiseks liiga suur.").arg(p));
}

TEST_F(PersonnelFileRead, TheHeaderIsMatchedByNameInAnyOrderAndCase)
{
    const struct {
        QString header;
        std::vector<int> kohad;
        TAndmeallikas tulemus;
        QString puudu;
    } cases[] = {
        {QStringLiteral("ISIKUKOOD,tabn, Liik ,algus,lopp,op"), {0, 1, 2, 3, 4, 5}, adKasutatav, {}},
        {QStringLiteral("op,lopp,algus,liik,tabn,isikukood,lisa"), {5, 4, 3, 2, 1, 0}, adKasutatav, {}},
        // The first of two columns of one name.
        {QStringLiteral("isikukood,tabn,liik,algus,lopp,op,isikukood"), {0, 1, 2, 3, 4, 5}, adKasutatav, {}},
        {QStringLiteral("isikukood,tabn,algus,lopp"), {0, 1, -1, 2, 3, -1}, adVeergPuudu, QStringLiteral("liik")},
        {QStringLiteral("\"isikukood\",tabn,liik,algus,lopp,op"), {-1, 1, 2, 3, 4, 5}, adVeergPuudu, QStringLiteral("isikukood")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VeergudeKohad(c.header, PuudumisteVeerud()), c.kohad) << c.header.toStdString();
        QString puudu;
        EXPECT_EQ(IsDataSource({c.header, QString()}, PuudumisteVeerud(), &puudu), c.tulemus) << c.header.toStdString();
        EXPECT_EQ(puudu, c.puudu) << c.header.toStdString();
    }
    EXPECT_EQ(IsDataSource({QStringLiteral("isikukood,tabn,liik,algus,lopp,op")}, PuudumisteVeerud()), adAndmeteta);
}

TEST_F(PersonnelFileRead, TheFilesEncodingIsFoundByItsBytes)
{
    const QString tekst = isikuteRead({juri()}).join(QStringLiteral("\r\n"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8.csv", tekst.toUtf8()},
        {"bom.csv", "\xEF\xBB\xBF" + tekst.toUtf8()},
        {"ansi.csv", QByteArray(tekst.toUtf8()).replace("\xC3\xBC", "\xFC").replace("\xC5\xA0", "\x8A")},
    };
    for (const auto& c : cases) {
        const QString p = path(QString::fromLatin1(c.name));
        kirjuta(p, c.bytes);
        EXPECT_EQ(loe(p).read, isikuteRead({juri()})) << c.name;
    }
}

}  // namespace
