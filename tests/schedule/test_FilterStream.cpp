// The filter stream: exact bytes, round trips of every value kind and of nested filters, refusal of corrupt
// and truncated streams, and the Estonian descriptions over stored objects.

#include "domain/BORegistrid.h"
#include "domain/PeopleFixture.h"
#include "FilterFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Checks the binary form of filters by building condition trees, writing them with WriteFilterTree
// and reading them back, and by feeding the reader bytes written out by hand. Reading needs a
// resolver that turns a property and an object ID into an object: tests without stored objects
// pass one that gives nil, the others use ResolveFilterBO or the calls that describe a filter.
// Expected bytes, positions and Estonian messages are compared literally, so a change in layout or
// wording shows up here. The last test replaces the shared parameter asker and has to clear it
// again before it ends.
QByteArray hex(const char* text)
{
    // fromHex skips characters that are not hex digits, so a mistyped letter shortens the bytes
    // instead of failing.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Gives nil for whatever ID it is asked, so trees compared after reading with it must hold no
// object references.
const TFilterBOResolver noObjects = [](TQFIProperty, TBOID) { return Ref<IBOBase>(); };

// A filter with every kind of value, a parameter, a sub-condition and a sub-expression with a child.
TFilterTree richTree()
{
    // The order matters: the round-trip test looks up the text at index 0, the parameter at 2, the
    // activity condition at 3 and the sub-expression at 4, and expects five nodes. Add new nodes
    // at the end and raise that count.
    TFilterTree tree = flat(foOR, {cond(fioTooline, fipIsikukood, foStarting, QStringLiteral("Õie €Š")),
                                   cond(fioTooleping, fipKoormus, foGT, Currency::fromDouble(0.75)),
                                   cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5), QStringLiteral("Päev")),
                                   onActivities(fioVahetus, fipLeidubToo,
                                                cond(fioTegevus, fipKestus, foLT, qint32(90)))});
    // For a sub-expression the operation tells how its children are joined, here by AND, while the
    // tree's own ListOp is OR. The two differ, so mixing them up on reading would show.
    TFilterNode sub{cond(fioSubExp, fipUnknown, foAND), {}};
    // The double and the Boolean appear only in the children, so their round trip also depends on
    // nested nodes being written and read.
    sub.Children.push_back(TFilterNode{cond(fioTooleping, fipYleHPer, foEqual, 2.5), {}});
    sub.Children.push_back(TFilterNode{cond(fioTooleping, fipGrPlaan, foNotNULL, true), {}});
    tree.Nodes.push_back(std::move(sub));
    return tree;
}

}  // namespace

class FilterStreamTest : public PeopleDbTest {};

TEST_F(FilterStreamTest, OneUnitConditionHasItsExactBytesAndReadsBackEqual)
{
    const Ref<IBOBase> unit = OPFService->GetBO(IBOAllyksus::iid(), 42);
    const TFilterTree tree = flat(foAND, {cond(fioTooleping, fipAllyksus, foEqual, unit)});
    const QByteArray bytes = WriteFilterTree(tree);
    // Little-endian layout: format 1, one node, list operation 0a (AND), then object 01, property
    // 05, operation 01, type code 000D, object ID 2a (42), a parameter name of length 0 and a
    // child count of 0.
    EXPECT_EQ(bytes.toHex(' '), hex("01 00 00 00 01 00 00 00 0a 01 05 01 0d 00 2a 00 00 00 00 00 00 00 00 00 00 00")
                                    .toHex(' '));

    // The stream holds just the ID 42, not the kind of object. The resolver is given the property
    // as well, and fipAllyksus is what tells it to look for an IBOAllyksus.
    const TFilterTree back = ReadFilterTree(bytes, ResolveFilterBO);
    EXPECT_TRUE(sameFilterTree(tree, back));
    EXPECT_EQ(filterValueBO(back.Nodes[0].Item.Value).get(), unit.get());  // the cached object itself
}

TEST_F(FilterStreamTest, EveryValueKindAndNestingSurvivesARoundTrip)
{
    const TFilterTree tree = richTree();
    const QByteArray bytes = WriteFilterTree(tree);
    const TFilterTree back = ReadFilterTree(bytes, noObjects);
    EXPECT_TRUE(sameFilterTree(tree, back));
    // A second check that does not rely on sameFilterTree: a lost field or changed order that the
    // comparison overlooked would still alter the bytes.
    EXPECT_EQ(WriteFilterTree(back), bytes);
    // Stops the test here if nodes are missing, since the lines below index up to node 4.
    ASSERT_EQ(back.Nodes.size(), 5u);
    EXPECT_EQ(back.ListOp, foOR);
    EXPECT_EQ(filterValueStr(back.Nodes[0].Item.Value), QStringLiteral("Õie €Š"));
    EXPECT_EQ(back.Nodes[2].Item.ParamName, QStringLiteral("Päev"));
    ASSERT_TRUE(back.Nodes[3].Item.SubItem);
    EXPECT_EQ(filterValueInt(back.Nodes[3].Item.SubItem->Value), 90);
    EXPECT_EQ(back.Nodes[4].Children.size(), 2u);

    // Texts are single-byte WIN1252 in the stream: Õ is F5, € 80, Š 8A.
    EXPECT_TRUE(bytes.contains(hex("06000000 d5696520808a")));
    // The parameter name Päev has the same form as a text value: a four-byte length of 4, then one
    // byte a character, with ä as E4.
    EXPECT_TRUE(bytes.contains(hex("04000000 50e46576")));
}

TEST_F(FilterStreamTest, ValuesReadByTheirTypeCode)
{
    struct Case {
        const char* value;  // type code and value bytes after Obj, Prop, Op
        TFilterValue expected;
    };
    // Type codes are two bytes, low byte first, so 0001 is code 256. The width read need not match
    // the type's name: the 16-bit integer takes four bytes and the single takes eight, while a
    // Boolean takes two. For currency, 1027000000000000 is 10000 raw, which is 1.0000.
    const Case cases[] = {
        {"0200 07000000", qint32(7)},                            // 16-bit integer reads as integer
        {"0300 feffffff", qint32(-2)},
        {"0400 000000000000f83f", 1.5},                          // single and date read as double
        {"0700 0000000000c0e240", 38400.0},
        {"0600 1027000000000000", Currency::fromRaw(10000)},     // currency scaled by 10000
        {"0800 02000000 f5e4", QStringLiteral("õä")},           // wide and single-byte texts alike
        {"0001 00000000", TFilterValue{}},                       // an empty text reads back as Null
        {"0b00 0200", true},                                     // any non-zero Boolean is true
        {"0b00 0000", false},
        {"0d00 00000000", Ref<IBOBase>()},                       // object ID 0 is a nil reference
        {"0000", TFilterValue{}},                                // empty, Null and unknown codes carry nothing
        {"0100", TFilterValue{}},
        {"0040", TFilterValue{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The fixed part is format 1, one node, AND, and the bytes for fioTooline, fipIsikukood,
        // foEqual; the tail is an empty parameter name and no children. A text property carries
        // every kind of value here, so the type code alone must decide how the value is read. A
        // wrong width would shift the tail and break the read.
        const QByteArray bytes = hex("01000000 01000000 0a 02 18 01") + hex(c.value) + hex("00000000 00000000");
        const TFilterTree tree = ReadFilterTree(bytes, noObjects);
        ASSERT_EQ(tree.Nodes.size(), 1u);
        EXPECT_TRUE(sameFilterValue(tree.Nodes[0].Item.Value, c.expected))
            << _GetFilterItemRawDataStr(&tree.Nodes[0].Item).toStdString();
    }
}

TEST_F(FilterStreamTest, AnEmptyTextIsWrittenWithLengthZeroAndReadsBackAsNull)
{
    const QByteArray bytes = WriteFilterTree(flat(foAND, {cond(fioTooline, fipIsikukood, foEqual, QString())}));
    // Skips the nine header bytes: format, node count and list operation. The value keeps its text
    // type code 0001 with length 0, so the loss of the empty text happens on reading, not on
    // writing.
    EXPECT_EQ(bytes.mid(9).toHex(' '), hex("02 18 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00").toHex(' '));
    EXPECT_TRUE(isNullValue(ReadFilterTree(bytes, noObjects).Nodes[0].Item.Value));
}

TEST_F(FilterStreamTest, TextOutsideWin1252IsRefusedOnWriting)
{
    // Cyrillic letters have no WIN1252 byte. The writer must throw and name the text, because a
    // substitute character would silently change what the filter matches.
    const QString message =
        messageOf<EFilterStreamError>([] { WriteFilterTree(flat(foAND, {cond(fioTooline, fipIsikukood, foEqual, QStringLiteral("Жанна"))})); });
    EXPECT_TRUE(message.contains(QStringLiteral("WIN1252"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Жанна")));
    // A condition on activities needs its activity condition.
    EXPECT_TRUE(messageOf<EFilterStreamError>([] { WriteFilterTree(flat(foAND, {cond(fioTooleping, fipLeidubToo, foUnknown)})); })
                    .startsWith(QStringLiteral("Tegevuste tingimusel puudub alamtingimus")));
}

TEST_F(FilterStreamTest, CorruptStreamsGiveAClearError)
{
    struct Case {
        const char* bytes;
        const char* message;
    };
    // A position in a message is that of the length field itself, while the bytes left are counted
    // after it. In the first text case the length starts at 14 and ends before 18, and the stream
    // has 27 bytes, so 9 are left. Lengths are signed: 00ffffff reads as -256 and is refused like
    // one that is too large.
    const Case cases[] = {
        {"02000000 00000000 0a", "Tundmatu streami formaat: 2"},
        {"ffffffff 00000000 0a", "Tundmatu streami formaat: -1"},
        {"", "Filtri stream on katkenud: kohal 0 oodati 4 baiti, alles on 0."},
        {"01000000 ffffff7f 0a", "Filtri stream on vigane: kohal 4 olev pikkus 2147483647 ei mahu allesjäänud 1 baiti."},
        {"01000000 ffffffff 0a", "Filtri stream on vigane: kohal 4 olev pikkus -1 ei mahu allesjäänud 1 baiti."},
        {"01000000 00000000 0c", "Operatsioon pead olema OR või AND!"},
        {"01000000 01000000 0a 07 05 01 0000 00000000 00000000", "Filtri stream on vigane: tundmatu tingimuse objekt 7."},
        {"01000000 01000000 0a 01 21 01 0000 00000000 00000000", "Filtri stream on vigane: tundmatu tingimuse omadus 33."},
        {"01000000 01000000 0a 01 05 0c 0000 00000000 00000000", "Filtri stream on vigane: tundmatu tingimuse operatsioon 12."},
        // a text length far beyond the stream, then a child count beyond it
        {"01000000 01000000 0a 02 18 01 0001 ffffff7f 41 00000000 00000000",
         "Filtri stream on vigane: kohal 14 olev pikkus 2147483647 ei mahu allesjäänud 9 baiti."},
        {"01000000 01000000 0a 02 18 01 0001 00ffffff 41 00000000 00000000",
         "Filtri stream on vigane: kohal 14 olev pikkus -256 ei mahu allesjäänud 9 baiti."},
        {"01000000 01000000 0a 02 18 01 0001 01000000 41 00000000 00000010",
         "Filtri stream on vigane: kohal 23 olev pikkus 268435456 ei mahu allesjäänud 0 baiti."},
        {"01000000 00000000 0a 00", "Filtri stream on vigane: pärast filtri lõppu on veel 1 baiti."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(messageOf<EFilterStreamError>([&] { ReadFilterTree(hex(c.bytes), noObjects); }), QString::fromUtf8(c.message));
    }
    // Describing a filter reads it first, and the reader's error passes through unchanged instead
    // of becoming an empty description.
    EXPECT_EQ(messageOf<EFilterStreamError>([] { GetFilterDescription(hex("02000000 00000000 0a")); }),
              QStringLiteral("Tundmatu streami formaat: 2"));
}

TEST_F(FilterStreamTest, EveryTruncationOfAValidStreamFailsCleanly)
{
    const QByteArray bytes = WriteFilterTree(richTree());
    // The full length is left out because it reads without error. Counts and lengths stand before
    // what they count, so a shorter prefix cannot pass for a complete smaller filter.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        const QString message = messageOf<EFilterStreamError>([&] { ReadFilterTree(bytes.left(n), noObjects); });
        // Compares only the common start of the message, since a cut may be reported as a
        // broken-off stream or as a length that does not fit in the bytes left.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Filtri stream on"))) << n << ": " << message.toStdString();
    }
}

TEST_F(FilterStreamTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    // 10,000 activity conditions each holding the next: 3 bytes apiece, a stack's end without the limit.
    QByteArray bytes = hex("01000000 01000000 0a");
    for (int i = 0; i < 10000; ++i)
        bytes += hex("04 0d 00");
    // The innermost condition has no value and an empty parameter name. After it come the empty
    // parameter names of the 10,000 outer conditions, then the single node's child count, so depth
    // is what there is to refuse.
    bytes += hex("04 01 01 0000 00000000");
    for (int i = 0; i < 10000; ++i)
        bytes += hex("00000000");
    bytes += hex("00000000");
    EXPECT_EQ(messageOf<EFilterStreamError>([&] { ReadFilterTree(bytes, noObjects); }),
              QStringLiteral("Filtri stream on vigane: tingimused on liiga sügavalt pesastatud."));

    // Nests through Children, where the bytes above nest through SubItem. Each pass wraps the
    // previous node as the only child, giving 101 levels. The writer has its own depth check with
    // its own message.
    TFilterNode node{cond(fioSubExp, fipUnknown, foAND), {}};
    for (int i = 0; i < 100; ++i)
        node = TFilterNode{cond(fioSubExp, fipUnknown, i % 2 ? foAND : foOR), {std::move(node)}};
    TFilterTree deep;
    deep.Nodes.push_back(std::move(node));
    EXPECT_EQ(messageOf<EFilterStreamError>([&] { WriteFilterTree(deep); }),
              QStringLiteral("Filtri tingimused on liiga sügavalt pesastatud."));
}

TEST_F(FilterStreamTest, ConditionsDescribeInEstonian)
{
    const Ref<IBOAllyksus> unit = allyksus(QStringLiteral("Kirjeldus"));
    const QString unitText = unit->Description();
    const Ref<IBOTooLiik> kind = OPFService->Get<IBOTooLiik>(9);
    const QString kindText = kind->Description();

    struct Case {
        TFilterItemInfo item;
        QString expected;
    };
    std::vector<Case> cases;
    cases.push_back({cond(fioTooline, fipAllyksus, foEqual, Ref<IBOBase>(unit.get())),
                     QStringLiteral("Töötaja Allüksus on \"%1\"").arg(unitText)});
    // The same condition with a parameter name: the value then stands in square brackets instead
    // of quotes, and the name itself is not shown.
    cases.push_back({cond(fioTooline, fipAllyksus, foEqual, Ref<IBOBase>(unit.get()), QStringLiteral("Yksus")),
                     QStringLiteral("Töötaja Allüksus on [%1]").arg(unitText)});
    cases.push_back({cond(fioTooleping, fipTasuliik, foNULL), QStringLiteral("Töölepingu Tasuliik on määramata ")});
    // Day kinds count from Monday as 0, so 4 is Friday and 6 Sunday; 7 is a public holiday. The
    // operation picks the verb: foEqual gives "langeb", foStarting "algab".
    cases.push_back({cond(fioVahetus, fipPaevaLiik, foEqual, qint32(4)), QStringLiteral("vahetus langeb reedele")});
    cases.push_back({cond(fioVahetus, fipPaevaLiik, foNotEq, qint32(0)),
                     QStringLiteral("vahetus ei lange esmaspäevale")});
    cases.push_back({cond(fioVahetus, fipPaevaLiik, foStarting, qint32(7)), QStringLiteral("vahetus algab riigipühale")});
    cases.push_back({cond(fioVahetus, fipPaevaLiik, foStarting, qint32(6)), QStringLiteral("vahetus algab pühapäevale")});
    // A day kind outside the known range gives a placeholder in the text, not an error.
    cases.push_back({cond(fioVahetus, fipPaevaLiik, foEqual, qint32(9)), QStringLiteral("vahetus langeb ?päeva liik?")});
    cases.push_back({onActivities(fioTooleping, fipLeidubToo,
                                  cond(fioTegevus, fipTooliik, foEqual, Ref<IBOBase>(kind.get()))),
                     QStringLiteral("töölepingul on graafik tegevusega \"%1\" ").arg(kindText)});
    cases.push_back({onActivities(fioTooleping, fipKoikTood, cond(fioTegevus, fipProjekt, foNULL)),
                     QStringLiteral("töölepingul ei ole graafik projektismillel puudub Projekt ")});
    // That every activity differs from a kind is worded as none being of that kind, so foNotEq
    // under fipKoikTood turns into "ükski ... ei ole".
    cases.push_back({onActivities(fioVahetus, fipKoikTood,
                                  cond(fioTegevus, fipTooliik, foNotEq, Ref<IBOBase>(kind.get()))),
                     QStringLiteral("vahetuse ükski tegevus ei ole liigist \"%1\"").arg(kindText)});
    // Durations and clock times are held in minutes: 90 is shown as 01:30, and 360 further down as
    // 06:00.
    cases.push_back({onActivities(fioVahetus, fipLeidubToo, cond(fioTegevus, fipKestus, foGT, qint32(90))),
                     QStringLiteral("vahetuse vähemalt ühel tegevuselkestus pikem kui 01:30")});
    cases.push_back({cond(fioTegevus, fipOsakond, foNotNULL), QStringLiteral("on tegevus millel on olemas Jaoskond ")});
    cases.push_back({cond(fioTegevus, fipAllyksus, foNotEq, Ref<IBOBase>(unit.get())),
                     QStringLiteral("ei ole tegevust allüksuses \"%1\"").arg(unitText)});
    cases.push_back({cond(fioVahetus, fipLopKell, foLT, qint32(360)), QStringLiteral("vahetus lõppeb enne 06:00")});
    cases.push_back({cond(fioTooleping, fipYleHAlgKuu, foEqual, qint32(3)), QStringLiteral("Töölepingu ületundide perioodi algkuu on märts")});
    cases.push_back({cond(fioTooleping, fipNormHLiik, foNotEq, qint32(1)),
                     QStringLiteral("Töölepingu normtundide meetod ei ole tööpäevad esmaspäev..reede")});
    cases.push_back({cond(fioTooline, fipIsikukood, foStarting, QStringLiteral("3801")),
                     QStringLiteral("Töötaja isikukood algab '3801'")});
    cases.push_back({cond(fioTooleping, fipTLTunnus, foNULL), QStringLiteral("Töölepingul puuduvad tunnused ")});
    cases.push_back({cond(fioTooleping, fipGrPlaan, foNotNULL), QStringLiteral("Töölepingu graafiku plaan on kinnitatud ")});
    cases.push_back({cond(fioSubExp, fipUnknown, foOR),
                     QStringLiteral("täidetud on vähemalt üks alljärgnevatest tingimustest")});
    for (const Case& c : cases) {
        SCOPED_TRACE(_GetFilterItemRawDataStr(&c.item).toStdString());
        EXPECT_EQ(GetFilterItemDescription(c.item), c.expected);
    }

    // Reading a condition sets its description from the stored objects.
    const TFilterTree tree = ReadFilterStream(WriteFilterTree(flat(foAND, {std::move(cases[8].item)})));
    EXPECT_EQ(tree.Nodes[0].Item.Description, cases[8].expected);
    // The sub-condition gets a description of its own, worded as a standalone activity condition
    // and not as the fragment used inside its parent's text.
    EXPECT_EQ(tree.Nodes[0].Item.SubItem->Description, QStringLiteral("on tegevus  \"%1\"").arg(kindText));
}

TEST_F(FilterStreamTest, FiltersDescribeAsTheirItemsJoined)
{
    const TFilterItemInfo a = cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5));
    const TFilterItemInfo b = cond(fioVahetus, fipAlgKell, foGT, qint32(1320));
    EXPECT_EQ(GetFilterDescription(WriteFilterTree(flat(foOR, {a, b}))),
              QStringLiteral("(vahetus langeb laupäevale)VÕI(vahetus algab peale 22:00)"));
    EXPECT_EQ(GetFilterDescription(WriteFilterTree(flat(foAND, {a, b}))),
              QStringLiteral("(vahetus langeb laupäevale)JA(vahetus algab peale 22:00)"));
    // Brackets and the joining word appear only between several items. One item gives its bare
    // description, and an empty filter an empty text.
    EXPECT_EQ(GetFilterDescription(WriteFilterTree(flat(foOR, {a}))), QStringLiteral("vahetus langeb laupäevale"));
    EXPECT_EQ(GetFilterDescription(WriteFilterTree(flat(foOR, {}))), QString());
}

TEST_F(FilterStreamTest, PropertyTypesAndDiagnostics)
{
    EXPECT_EQ(GetPropBOGUID(fipAllyksus), IBOAllyksus::iid());
    EXPECT_EQ(GetPropBOGUID(fipTooliik), IBOTooLiik::iid());
    EXPECT_EQ(messageOf<EFilterStreamError>([] { GetPropBOGUID(fipKestus); }), QStringLiteral("Tundmatu GUID: fipKestus"));

    const TFilterItemInfo named =
        cond(fioTooleping, fipAllyksus, foEqual, OPFService->GetBO(IBOAllyksus::iid(), 42), QStringLiteral("Yksus"));
    // Value shows the type code in hex, high byte first: 000D is the object reference that the
    // stream stores as 0d 00. In the nested case below, 0001 is Null and 0003 an integer.
    EXPECT_EQ(_GetFilterItemRawDataStr(&named),
              QStringLiteral("Yksus: fioTooleping fipAllyksus foEqual Value{000D} SubExp(nil)"));
    const TFilterItemInfo nested = onActivities(fioVahetus, fipLeidubToo, cond(fioTegevus, fipKestus, foLT, qint32(5)));
    EXPECT_EQ(_GetFilterItemRawDataStr(&nested),
              QStringLiteral("fioVahetus fipLeidubToo foUnknown Value{0001} SubExp(fioTegevus fipKestus foLT "
                             "Value{0003} SubExp(nil))"));

    TFilterItemInfo emptied = nested;
    // Set by hand so that the check after SetFilterItemEmpty has a text to see cleared.
    emptied.Description = QStringLiteral("x");
    SetFilterItemEmpty(emptied);
    EXPECT_TRUE(sameFilterItem(emptied, TFilterItemInfo()));
    EXPECT_TRUE(emptied.Description.isEmpty());
}

TEST_F(FilterStreamTest, ParameterValuesAreAskedOnlyForParameters)
{
    int asked = 0;
    // The asker stays registered beyond this statement and refers to the local counter, so it must
    // be removed before the test returns. It uses params[0] unchecked, relying on an empty list
    // not being passed on.
    SetFilterParamAsker([&asked](TFilterItemInfoArray& params) {
        ++asked;
        params[0].Value = qint32(3);
        return true;
    });
    TFilterItemInfoArray none;
    EXPECT_FALSE(AskFilterParamValues(none));
    EXPECT_EQ(asked, 0);

    TFilterItemInfoArray params{cond(fioTooleping, fipYleHPer, foEqual, {}, QStringLiteral("Periood"))};
    EXPECT_TRUE(AskFilterParamValues(params));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(filterValueInt(params[0].Value), 3);

    SetFilterParamAsker(nullptr);  // no window side: nothing can be asked
    EXPECT_FALSE(AskFilterParamValues(params));
}
