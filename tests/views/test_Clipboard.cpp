// The schedule clipboard: the bytes of its records, what a paste makes of them, what it refuses, the text form
// and the system clipboard under the two MIME types.

#include "views/uWEXcb.h"

#include "domain/BOAnalyytika.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOTegevus.h"
#include "schedule/ItemFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

// Writes schedule items and months to clipboard bytes, checks those bytes, and follows them back:
// ReadGrItemData turns them into a plain record and GrItemFromRecord makes new business objects
// from it, looking the stored registers up again. Stream tests do the same for single records,
// forged bytes test the refusals, and the last test goes through the system clipboard. Stored
// shifts, units and contracts come from the ItemDb helpers, and key() makes their names differ,
// since a paste finds registers by what they are called. TearDown puts the decimal separator back
// to a comma, because the text form depends on it and one test changes it.
class Clipboard : public ItemDb {
protected:
    void TearDown() override { SetDecimalSeparator(u','); }

    // The counter is shared by all prefixes and by the parameterised tests below, so a number is
    // not used twice in one run: the first calls may give "CB1" and then "CR2". Lookups by name
    // would otherwise find a register stored by an earlier test.
    static QString key(const char* prefix)
    {
        static int n = 0;
        return QString::fromLatin1(prefix) + QString::number(++n);
    }

    // The day shift of the examples, never stored: "Päev" ("P", 8:00 for 8 hours) of the kind "Töö" ("T").
    static Ref<IBOGraafikuItm> paevaItem()
    {
        // The objects are filled but not saved, so the record holds only what is set here and its
        // size and bytes can be written out as constants.
        Ref<IBOVahetuseLiik> liik = OPFService->CreateNew<IBOVahetuseLiik>();
        liik->SetName(QStringLiteral("Töö"));
        liik->SetTahis(QStringLiteral("T"));
        Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
        v->SetName(QStringLiteral("Päev"));
        v->SetTahis(QStringLiteral("P"));
        v->SetAlgMinut(480);
        v->SetKestus(480);
        v->SetLiik(liik);
        Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
        i->SetKuupaev(d(2024, 3, 5));
        i->SetVahetus(v);
        return i;
    }

    static Ref<IBOTasuliik> tasuliik(const QString& name, bool yletunnid)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(name);
        t->SetOnYletunnid(yletunnid);
        // The code is built from the last two characters of the name: "Tasu CB1" gets "TL-B1".
        t->SetExternalID(QStringLiteral("TL-") + name.right(2));
        t->Save();
        return t;
    }

    // Takes plain pointers, so the caller must keep its own references to the items until the list
    // has them. An empty initializer gives an empty list, not null.
    static Ref<IBOList> listOf(std::initializer_list<IBOGraafikuItm*> items)
    {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
        for (IBOGraafikuItm* i : items)
            list->Add(i);
        return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    }

    // Gives the message of the refusal, or "read" when the bytes were accepted, so a record that
    // wrongly passes shows up as a text mismatch. An exception of another type is not caught here
    // and fails the test.
    static QString refused(const QByteArray& bytes)
    {
        try {
            ReadGrItemData(bytes);
        } catch (const EWEXcbError& e) {
            return e.message();
        }
        return QStringLiteral("read");
    }

    // Four bytes, lowest first, whatever the byte order of the machine: 5 becomes 05 00 00 00.
    static QByteArray int32(qint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
};

TEST_F(Clipboard, AnItemAndAMonthWriteTheirRecordsByteForByte)
{
    const Ref<IBOGraafikuItm> item = paevaItem();
    const QByteArray kirje = CreateClipboardData(item.get());
    // 86 is 12 bytes of header, 8 of date, 62 of shift record and 4 for the activity count. The
    // month adds its own 12-byte header in front, which makes 98.
    EXPECT_EQ(kirje.size(), 86);
    const QByteArray kuu = CreateClipboardData(listOf({item}));
    ASSERT_EQ(kuu.size(), 98);
    // The month's header is its full length (0x62 = 98), the marker -1 and the count 1. The item
    // follows with its own length (0x56 = 86) and the type number 2.
    EXPECT_EQ(kuu.left(20).toHex(' '), QByteArray("62 00 00 00 ff ff ff ff 01 00 00 00 56 00 00 00 02 00 00 00"));
    // The date is a little-endian double of days since 30 December 1899: 5 March 2024 is 45356. It
    // lies at byte 12 of the item, thus at 24 of the month.
    EXPECT_EQ(kuu.mid(24, 8).toHex(' '), QByteArray("00 00 00 00 80 25 e6 40"));
    EXPECT_EQ(kuu.mid(12), kirje);
    // The shift record with its texts in WIN1252, then the kind's, then no activities.
    EXPECT_EQ(kirje.mid(20, 20).toHex(' '), QByteArray("3e 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00 50 e4 65 76"));
    // The activity count closes the record even when there are none, so a reader can rely on
    // finding it.
    EXPECT_EQ(kirje.right(4), int32(0));
    // No item gives no bytes at all, whereas an empty list still gives a complete header: length
    // 12, marker -1, count 0. That header must also read back, as a month without items.
    EXPECT_EQ(CreateClipboardData(static_cast<IBOGraafikuItm*>(nullptr)), QByteArray());
    EXPECT_EQ(CreateClipboardData(listOf({})), QByteArray::fromHex("0c000000ffffffff00000000"));
    std::vector<TCbGrItem> tyhi = ReadGraafikData(QByteArray::fromHex("0c000000ffffffff00000000"));
    EXPECT_TRUE(tyhi.empty());
}

TEST_F(Clipboard, APastedItemIsNewAndFindsTheStoredRegistersItNames)
{
    const QString k = key("CB");
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Tasu ") + k, true);
    Ref<IBOTooLiik> tooliik = OPFService->CreateNew<IBOTooLiik>();
    tooliik->SetName(QStringLiteral("Töö liik ") + k);
    tooliik->SetVahendabTootunde(false);
    tooliik->SetTasuliik(tasu);
    tooliik->Save();
    const Ref<IBOAllyksus> yksus = allyksus(k + QStringLiteral(" töö"));
    const Ref<IBOOsakond> osak = osakond(k);
    const Ref<IBOProjekt> proj = projekt(k, d(2020, 1, 1));
    const Ref<IBOAnalyytikakood> kood1 = kood(k + QStringLiteral("a"));
    const Ref<IBOAnalyytikakood> kood2 = kood(k + QStringLiteral("b"));
    const Ref<IBOTooleping> l = isik(k);
    const Ref<IBOGraafikuItm> i = item(l, v, d(2024, 3, 5));
    const Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, 60, 120);
    // The four references and the two codes are set on the first activity only, so the reader must
    // tell a full reference from an empty one within the same item.
    t->SetTooliik(tooliik);
    t->SetAllyksus(yksus);
    t->SetOsakond(osak);
    t->SetProjekt(proj);
    t->GetAnalyytika()->LisaKood(kood1);
    t->GetAnalyytika()->LisaKood(kood2);
    tegevus(i, tlkVaikimisi, 200, 30);  // without references: four empty ones

    TWEXcbStream s;
    SaveGrItemToStream(s, i);
    // Writing leaves the position behind the record, so the stream has to go back to the start
    // before it is read.
    s.seek(0);
    const Ref<IBOGraafikuItm> uus = LoadGrItemFromStream(s);
    // The reader must use up exactly the bytes written; a field left over or read too far would
    // shift whatever record comes next.
    EXPECT_EQ(s.position(), s.bytes().size());
    EXPECT_EQ(uus->GetState(), boNew);
    // The identity and the contract stay behind: ID 0 makes the save insert a new row, and the
    // caller has to set a contract first.
    EXPECT_EQ(uus->GetID(), 0);
    EXPECT_FALSE(uus->GetTooleping());
    EXPECT_EQ(uus->GetKuupaev(), d(2024, 3, 5));
    // The shift has not changed since the copy, so the lookup gives the same object and not an
    // equal copy.
    EXPECT_EQ(uus->GetVahetus().get(), v.get());  // the stored shift itself
    const Ref<ITegevusteList> tood = uus->GetTegevused();
    ASSERT_EQ(tood->GetCount(), 2);
    const Ref<IBOTegevus> a = tood->itemAs<IBOTegevus>(0);
    EXPECT_EQ(a->GetState(), boNew);
    EXPECT_EQ(a->GetID(), 0);
    // The activity must point back to the pasted item, not to the one it was copied from.
    EXPECT_EQ(a->GetGraafik().get(), uus.get());
    EXPECT_EQ(a->GetAlgIntervall(), 60);
    EXPECT_EQ(a->GetKestus(), 120);
    EXPECT_EQ(idOf(a->GetTooliik()), tooliik->GetID());
    EXPECT_EQ(idOf(a->GetTooliik()->GetTasuliik()), tasu->GetID());
    EXPECT_EQ(idOf(a->GetAllyksus()), yksus->GetID());
    EXPECT_EQ(idOf(a->GetOsakond()), osak->GetID());
    EXPECT_EQ(idOf(a->GetProjekt()), proj->GetID());
    ASSERT_EQ(a->GetAnalyytika()->GetCount(), 2);
    EXPECT_EQ(idOf(a->GetAnalyytika()->GetKoodid(0)), kood1->GetID());
    // The order of the analytic codes is kept, so the second one copied is again at index 1.
    EXPECT_EQ(idOf(a->GetAnalyytika()->GetKoodid(1)), kood2->GetID());
    const Ref<IBOTegevus> b = tood->itemAs<IBOTegevus>(1);
    EXPECT_FALSE(b->GetAllyksus());
    EXPECT_FALSE(b->GetTasuliik());
    // The second activity still has its work kind, since that was given when it was made; only the
    // optional references are empty.
    EXPECT_EQ(idOf(b->GetTooliik()), tlkVaikimisi);
}

// Every writer appends and every reader goes on where the last one stopped; an empty reference is a lone 0.
TEST_F(Clipboard, EachRecordReadsBackFromWhereTheLastOneEnded)
{
    const QString k = key("CR");
    const Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Tasu ") + k, false);
    const Ref<IBOAllyksus> yksus = allyksus(k);
    // 1320 for 480 minutes is 22:00 to 06:00, so the start and length must come back although the
    // shift ends on the next day.
    const Ref<IBOVahetus> v = vahetus(vhlToovahetus, 1320, 480);
    const Ref<IBOGraafikuItm> i = item(isik(k + QStringLiteral("i")), v, d(2024, 3, 5));
    const Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, 30, 90);
    t->SetTasuliik(tasu);

    // The readers below must be called in exactly this order, since the stream has no index and
    // each reader expects its own type at the current position.
    TWEXcbStream s;
    SaveRegisterExtToStream(s, yksus);
    SaveRegisterExtToStream(s, nullptr);
    SaveTasuliikToStream(s, tasu);
    SaveTooLiikToStream(s, OPFService->Get<IBOTooLiik>(tlkTooluus));
    SaveVahetuseLiikToStream(s, v->GetLiik());
    SaveVahetusToStream(s, v);
    SaveTegevusToStream(s, t);
    // 12 bytes of header, 4 for the length of the name, the name at one byte a character, and 4
    // for the length of an empty code. A three-letter name would put the lone 0 at byte 23.
    const qsizetype tyhi = 12 + 4 + yksus->GetName().size() + 4;  // the unit's record ends where the lone 0 starts
    EXPECT_EQ(s.bytes().mid(tyhi, 4), int32(0));

    s.seek(0);
    // The cast brings both pointers to the same interface, so that comparing them tells whether
    // they are one object.
    EXPECT_EQ(LoadRegisterExtFromStream(s, IBOAllyksus::iid()).get(), static_cast<IBORegisterExt*>(yksus.get()));
    EXPECT_FALSE(LoadRegisterExtFromStream(s, IBOAllyksus::iid()));
    EXPECT_EQ(idOf(LoadTasuliikFromStream(s)), tasu->GetID());
    EXPECT_EQ(idOf(LoadTooliikFromStream(s)), tlkTooluus);
    EXPECT_EQ(idOf(LoadVahetuseLiikFromStream(s)), vhlToovahetus);
    EXPECT_EQ(LoadVahetusFromStream(s).get(), v.get());
    const Ref<IBOTegevus> a = LoadTegevusFromStream(s);
    EXPECT_EQ(s.position(), s.bytes().size());
    EXPECT_EQ(a->GetState(), boNew);
    EXPECT_EQ(a->GetAlgIntervall(), 30);
    EXPECT_EQ(a->GetKestus(), 90);
    EXPECT_EQ(idOf(a->GetTasuliik()), tasu->GetID());
    EXPECT_EQ(idOf(a->GetTooliik()), tlkVaikimisi);

    // A unit's record where a department is expected.
    s.seek(0);
    // The message gives the type number found and then the one expected: 4 is the unit's, 25 the
    // department's.
    EXPECT_EQ(messageOf<EAppError>([&] { LoadRegisterExtFromStream(s, IBOOsakond::iid()); }),
              QStringLiteral("Vale objekti tüübi tunnus! (4:25)"));
}

TEST_F(Clipboard, ObjectsThatChangedSinceTheCopyComeBackAsNewCopiesOfWhatWasCopied)
{
    const QString k = key("CC");
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const QString nimi = v->GetName();
    const QString tahis = v->GetTahis();
    Ref<IBOAllyksus> yksus = OPFService->CreateNew<IBOAllyksus>();
    // Both texts contain letters outside A to Z on purpose, as the name and the code treat the
    // case of such letters differently.
    yksus->SetName(QStringLiteral("õue üksus ") + k);
    yksus->SetExternalID(QStringLiteral("ab-ä") + k);
    yksus->Save();
    const Ref<IBOGraafikuItm> i = item(isik(k), v, d(2024, 3, 6));
    tegevus(i, tlkVaikimisi, 0, 60)->SetAllyksus(yksus);
    i->Save();
    // The bytes are taken before any change and read twice below, so each paste is compared with
    // the registers as they are at that moment.
    const QByteArray bytes = CreateClipboardData(i.get());

    // Letters of another case still name the unit (the code's only from A to Z); the shift is renamed.
    yksus->SetName(QStringLiteral("ÕUE ÜKSUS ") + k);
    yksus->SetExternalID(QStringLiteral("AB-ä") + k);
    yksus->Save();
    v->SetName(nimi + QStringLiteral(" uus"));
    v->Save();
    Ref<IBOGraafikuItm> uus = GrItemFromRecord(ReadGrItemData(bytes));
    EXPECT_EQ(idOf(uus->GetTegevused()->itemAs<IBOTegevus>(0)->GetAllyksus()), yksus->GetID());
    const Ref<IBOVahetus> koopia = uus->GetVahetus();
    // The times and the kind still agree; the new name alone is enough for the stored shift not to
    // be taken.
    EXPECT_EQ(koopia->GetState(), boNew);
    EXPECT_EQ(koopia->GetName(), nimi);
    EXPECT_EQ(koopia->GetTahis(), tahis);
    EXPECT_EQ(koopia->GetAlgMinut(), 480);
    EXPECT_EQ(koopia->GetKestus(), 480);
    EXPECT_EQ(idOf(koopia->GetLiik()), vhlToopaev);

    // A code that differs in a letter beyond A to Z is another unit: a new one with the copied texts.
    yksus->SetExternalID(QStringLiteral("ab-Ä") + k);
    yksus->Save();
    uus = GrItemFromRecord(ReadGrItemData(bytes));
    const Ref<IBOAllyksus> uusYksus = uus->GetTegevused()->itemAs<IBOTegevus>(0)->GetAllyksus();
    EXPECT_EQ(uusYksus->GetState(), boNew);
    EXPECT_EQ(uusYksus->GetName(), QStringLiteral("õue üksus ") + k);
    EXPECT_EQ(uusYksus->GetExternalID(), QStringLiteral("ab-ä") + k);
}

struct ChangedShiftCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between the cases.
    const char* name;
    // What happens to the copied shift (stored, used by no schedule) after the copy.
    std::function<void(IBOVahetus*)> change;
    // True when only the times were changed. The pasted shift cannot then be stored under the
    // copied name and gets one with its times added.
    bool nameTaken;  // the copied name still belongs to the changed shift
};

// Inherits the fixture's helpers and its name counter, and runs the same paste once for each kind
// of change.
class ChangedShift : public Clipboard, public ::testing::WithParamInterface<ChangedShiftCase> {};

// A shift retimed or renamed since the copy (or gone, as in another database) reads back as a new copy with the
// copied values; the pasted item is stored with a shift of those values, found or stored in its save, under the
// copied name, or, when the changed shift keeps that name, the name with the copied times; a second paste finds
// that shift again.
TEST_P(ChangedShift, APastedItemKeepsTheCopiedNameAndTimes)
{
    const ChangedShiftCase& c = GetParam();
    const QString k = key("CS");
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const QString nimi = v->GetName();
    const QString tahis = v->GetTahis();
    const Ref<IBOTooleping> l = isik(k);
    const Ref<IBOGraafikuItm> i = item(l, v, d(2024, 4, 1));
    tegevus(i, tlkTooluus, 60, 30);
    const QByteArray bytes = CreateClipboardData(i.get());
    // The source item has not been saved, so no stored schedule row refers to the shift, which is
    // what lets the "Gone" case delete it.
    c.change(v.get());

    const Ref<IBOGraafikuItm> uus = GrItemFromRecord(ReadGrItemData(bytes));
    const Ref<IBOVahetus> koopia = uus->GetVahetus();
    ASSERT_TRUE(koopia);
    EXPECT_EQ(koopia->GetState(), boNew);
    EXPECT_EQ(koopia->GetName(), nimi);
    EXPECT_EQ(koopia->GetTahis(), tahis);
    EXPECT_EQ(koopia->GetAlgMinut(), 480);
    EXPECT_EQ(koopia->GetKestus(), 480);
    EXPECT_EQ(idOf(koopia->GetLiik()), vhlToopaev);

    // 480 for 480 minutes gives the ending 08:00-16:00. In the "Start" case the stored shift keeps
    // the plain name with 9:00 as its start, so the pasted one needs the longer name.
    const QString oodatudNimi = c.nameTaken ? nimi + QStringLiteral(" 08:00-16:00") : nimi;
    const QString vahetused = QStringLiteral("SELECT COUNT(*) FROM TAB_Vahetus WHERE Nimi = '%1'").arg(oodatudNimi);
    for (const int paev : {2, 3}) {
        // Day 2 saves the item read above. Day 3 reads the same bytes again after that save, so
        // its lookup can already find the shift the first paste stored.
        const Ref<IBOGraafikuItm> kleebitud = paev == 2 ? uus : GrItemFromRecord(ReadGrItemData(bytes));
        kleebitud->SetTooleping(l);
        kleebitud->SetKuupaev(d(2024, 4, paev));
        kleebitud->Save();
        // The joins give a row only if the item, its shift and its activity were all stored. The
        // expected row is the shift's name, start 480, length 480, then the activity's start 60
        // and length 30.
        EXPECT_EQ(rows(QStringLiteral("SELECT v.Nimi, v.AlgMin, v.Kestus, t.AlgMin, t.Kestus FROM TAB_Graafik g "
                                      "JOIN TAB_Vahetus v ON v.UID = g.Vahetus JOIN TAB_GrPaevaTood t ON t.Graafik = g.UID "
                                      "WHERE g.Tooleping = %1 AND g.Kuupaev = '2024-04-0%2'").arg(l->GetID()).arg(paev)),
                  QStringList{QStringLiteral("%1|480|480|60|30").arg(oodatudNimi)});
        // One shift of that name after the first paste and still one after the second, so the
        // second has reused it and not stored a duplicate.
        EXPECT_EQ(scalar(vahetused), QStringLiteral("1"));
    }
}

// "Start" moves the shift to 9:00 and "Length" cuts it to seven hours, both under the old name.
// Renaming or deleting it sets the name free, hence false for those two.
INSTANTIATE_TEST_SUITE_P(
    , ChangedShift,
    ::testing::Values(ChangedShiftCase{"Start", [](IBOVahetus* v) { v->SetAlgMinut(540); v->Save(); }, true},
                      ChangedShiftCase{"Length", [](IBOVahetus* v) { v->SetKestus(420); v->Save(); }, true},
                      ChangedShiftCase{"Name", [](IBOVahetus* v) { v->SetName(v->GetName() + QStringLiteral(" uus")); v->Save(); }, false},
                      ChangedShiftCase{"Gone", [](IBOVahetus* v) { v->Delete(); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A pasted item's save refuses, by name, a unit the database does not hold, and stores nothing of the item.
TEST_F(Clipboard, APastedItemWithAUnitTheDatabaseLacksIsRefusedByName)
{
    const QString k = key("CU");
    const Ref<IBOTooleping> l = isik(k);
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2024, 4, 8));
    // Left unsaved, so the database has no such unit. Copying and reading it back still work; the
    // refusal comes only when the pasted item is saved.
    Ref<IBOAllyksus> muu = OPFService->CreateNew<IBOAllyksus>();
    muu->SetName(QStringLiteral("Teise andmebaasi üksus ") + k);
    tegevus(i, tlkVaikimisi, 0, 60)->SetAllyksus(muu);
    const Ref<IBOGraafikuItm> uus = GrItemFromRecord(ReadGrItemData(CreateClipboardData(i.get())));
    uus->SetTooleping(l);
    EXPECT_EQ(messageOf<EBOValidateError>([&] { uus->Save(); }),
              QStringLiteral("Allüksus \"Teise andmebaasi üksus %1\" ei ole andmebaasis!").arg(k));
    // The source item was not saved either, so any row counted for this contract could only come
    // from the refused paste.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1").arg(l->GetID())), QStringLiteral("0"));
}

TEST_F(Clipboard, ForgedOrCutRecordsAreRefusedBeforeAnythingIsMade)
{
    const Ref<IBOGraafikuItm> i = item(isik(key("CF")), vahetus(vhlToopaev, 480, 480), d(2024, 3, 7));
    tegevus(i, tlkVaikimisi, 0, 60);
    const QByteArray bytes = CreateClipboardData(i.get());

    // An activity record where an item is expected.
    TWEXcbStream activity;
    SaveTegevusToStream(activity, i->GetTegevused()->itemAs<IBOTegevus>(0));
    // 5 is the type number of an activity and 2 that of an item: found first, expected second.
    EXPECT_EQ(refused(activity.bytes()), QStringLiteral("Vale objekti tüübi tunnus! (5:2)"));
    // Cut at any byte.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_TRUE(refused(bytes.left(n)).startsWith(QStringLiteral("Vale objekti pikkus! ("))) << n;
    // A text length, a count or a nested length larger than what follows, or negative.
    QByteArray pikkTekst = bytes;
    // The name's length stands at byte 32: 12 for the item's header, 8 for the date and 12 for the
    // shift's header. The largest int must be refused without overflowing when it is added to a
    // position.
    qToLittleEndian(qint32(2147483647), pikkTekst.data() + 32);  // the shift's name
    EXPECT_TRUE(refused(pikkTekst).startsWith(QStringLiteral("Vale objekti pikkus! (2147483647:")));
    QByteArray negatiivne = bytes;
    qToLittleEndian(qint32(-5), negatiivne.data() + 32);
    EXPECT_TRUE(refused(negatiivne).startsWith(QStringLiteral("Vale objekti pikkus! (-5:")));
    QByteArray pikkVahetus = bytes;
    // Byte 20 holds the length of the nested shift record, which must fit into the item around it.
    qToLittleEndian(qint32(100000), pikkVahetus.data() + 20);
    EXPECT_TRUE(refused(pikkVahetus).startsWith(QStringLiteral("Vale objekti pikkus! (100000:")));
    QByteArray luhike = bytes;
    // The item's own length, at byte 0, is now smaller than its 12-byte header, although all the
    // bytes are still there.
    qToLittleEndian(qint32(5), luhike.data());
    EXPECT_EQ(refused(luhike), QStringLiteral("Vale objekti pikkus! (5:5)"));
    QByteArray kuupaev = bytes;
    for (int b = 12; b < 20; ++b)
        kuupaev[b] = char(0xFF);  // not a number
    // Eight bytes of 0xFF make a NaN, for which every ordered comparison is false, so the range
    // check must be written to refuse it.
    EXPECT_EQ(refused(kuupaev), QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!"));
    const QByteArray kuu = CreateClipboardData(listOf({i}));
    QByteArray marker = kuu;
    // Byte 4 of a month holds the marker -1 where other records hold a type number, and byte 8
    // holds the count of items.
    qToLittleEndian(qint32(7), marker.data() + 4);
    EXPECT_EQ(messageOf<EAppError>([&] { ReadGraafikData(marker); }), QStringLiteral("Vale objekti tüübi tunnus! (7:-1)"));
    QByteArray arv = kuu;
    qToLittleEndian(qint32(1000000), arv.data() + 8);
    EXPECT_TRUE(messageOf<EAppError>([&] { ReadGraafikData(arv); }).startsWith(QStringLiteral("Vale objekti pikkus! (1000000:")));

    // A refused month adds nothing to the list, from a stream or from the clipboard.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
    QByteArray teineCut = CreateClipboardData(listOf({i, i}));
    teineCut.chop(3);
    // The month's length is set to match the shortened bytes. Otherwise the outer length would be
    // refused at once, and the test would not reach the case where the first item is whole and
    // only the second is cut.
    qToLittleEndian(qint32(teineCut.size()), teineCut.data());
    TWEXcbStream s(teineCut);
    EXPECT_TRUE(messageOf<EAppError>([&] { LoadGraafikFromStream(s, list.get()); }).startsWith(QStringLiteral("Vale objekti pikkus!")));
    // The first item could be read, yet it is not in the list: the whole month has to be checked
    // before anything is added.
    EXPECT_EQ(list->GetCount(), 0);
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(ClipFmtGraafik), teineCut);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(messageOf<EAppError>([&] { GetGraafikFromClipboard(list.get()); }).startsWith(QStringLiteral("Vale objekti pikkus!")));
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(Clipboard, TheTextFormNamesTheDayTheEmployeeAndTheTimes)
{
    const QString k = key("CT");
    const Ref<IBOTooleping> l = isik(k);
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOGraafikuItm> i = item(l, v, d(2024, 3, 5));
    tegevus(i, tlkVaikimisi, 60, 120);
    const QString rida2 = l->GetTooline()->GetTaisNimi() + QStringLiteral(" (Amet ") + k + QStringLiteral("; koormus ");
    // An activity's start counts from the start of its shift: 480 + 60 is 09:00, and 120 minutes
    // more is 11:00. Lines are parted by \r\n, with none after the last.
    EXPECT_EQ(GrItmToClipboardText(i), QStringLiteral("05.03.2024\r\n") + rida2 + QStringLiteral("1,00)\r\n08:00..16:00 ")
                                           + v->GetName() + QStringLiteral("\r\n09:00..11:00 Töö"));
    // The load follows the separator set at the moment of the call, so the same item now gives
    // 1.00.
    SetDecimalSeparator(u'.');
    EXPECT_TRUE(GrItmToClipboardText(i).contains(QStringLiteral("; koormus 1.00)")));
    EXPECT_EQ(GrItmToClipboardText(nullptr), QString());
}

TEST_F(Clipboard, TheClipboardCarriesTheRecordsUnderTheirMimeTypes)
{
    const Ref<IBOGraafikuItm> i = item(isik(key("CM")), vahetus(vhlToopaev, 480, 480), d(2024, 3, 8));
    tegevus(i, tlkVaikimisi, 0, 60);
    PlaceGrItmToClipboard(i);
    // The object belongs to the clipboard and is used only before the next placing, which replaces
    // it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("application/x-wex-graafiku-element")), CreateClipboardData(i.get()));
    EXPECT_EQ(data->text(), GrItmToClipboardText(i));
    EXPECT_TRUE(ClipboardHasGrItem());
    // An item is not offered as a month of one; the two formats are told apart by their MIME type.
    EXPECT_FALSE(ClipboardHasGraafik());
    const Ref<IBOGraafikuItm> uus = GetValidatedGrItemFromClipboard();
    ASSERT_TRUE(uus);
    EXPECT_EQ(uus->GetKuupaev(), d(2024, 3, 8));
    EXPECT_EQ(uus->GetTegevused()->GetCount(), 1);
    // A pasted item saves for a contract like a typed one.
    uus->SetTooleping(isik(key("CM")));
    uus->Save();
    EXPECT_NE(uus->GetID(), 0);

    const Ref<IBOGraafikuItm> j = item(i->GetTooleping(), i->GetVahetus(), d(2024, 3, 9));
    PlaceGraafikToClipboard(listOf({i, j}));
    EXPECT_TRUE(ClipboardHasGraafik());
    // Placing the month replaced the item, so asking for an item now gives null and does not
    // throw.
    EXPECT_FALSE(CreateGrItemFromClipboard());
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
    GetGraafikFromClipboard(list.get());
    ASSERT_EQ(list->GetCount(), 2);
    // The items come back in the order of the list, and each with its own activities: the first
    // has one.
    EXPECT_EQ(list->itemAs<IBOGraafikuItm>(1)->GetKuupaev(), d(2024, 3, 9));
    EXPECT_EQ(list->itemAs<IBOGraafikuItm>(0)->GetTegevused()->GetCount(), 1);

    PlaceGrItmToClipboard(nullptr);  // nothing
    PlaceGraafikToClipboard(nullptr);
    // Placing null leaves the clipboard as it was, so the month from before is still there.
    EXPECT_TRUE(ClipboardHasGraafik());
}

}  // namespace
