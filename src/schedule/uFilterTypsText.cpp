// The filter conditions as the user reads them, and what of them needs the run: objects from the
// data manager, the user's time format, the month and day names.

#include "schedule/uFilterTyps.h"

#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/OPFGlobal.h"

#include <utility>

namespace {

// The one asker of the program, empty until SetFilterParamAsker fills it. As a function-local
// static it is built on first use, so a caller that runs during start-up still finds it
// constructed.
TFilterParamAsker& paramAsker()
{
    static TFilterParamAsker asker;
    return asker;
}

// A value without an object reads "?", so that a description can still be built around it.
QString objDescription(const TFilterValue& value)
{
    const Ref<IBOBase> bo = filterValueBO(value);
    return bo ? bo->Description() : QStringLiteral("?");
}

// The order of the tests matters little, but the last line does: whatever is neither a double nor
// a Currency is left to filterValueInt and widened.
double realValue(const TFilterValue& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    if (const auto* c = std::get_if<Currency>(&value))
        return c->toDouble();
    return filterValueInt(value);
}

// Kinds 0 to 6 run from Monday to Sunday and 7 is a public holiday. Kind 0 asks for name 2, kind 5
// for name 7, and kind 6 wraps round to name 1. The ending makes the name answer "on which day":
// Friday (4) already ends in a vowel and takes "le", the others take "ale". Any other number gives
// a marked text instead of reading outside the name table.
QString dayKindText(qint32 kind)
{
    if (kind == 7)
        return QStringLiteral("riigipühale");
    if (kind < 0 || kind > 6)
        return QStringLiteral("?päeva liik?");
    // Day kinds start on Monday, the name table on Sunday.
    return LongDayName(kind == 6 ? 1 : kind + 2) + (kind == 4 ? QStringLiteral("le") : QStringLiteral("ale"));
}

// Gives the wording up to the value; GetFilterItemDescription appends the value itself. For
// conditions on the shift's activities the words come from the sub item, not from the item's own
// operation.
QString shiftPhrase(const TFilterItemInfo& item)
{
    // The texts stand in the numeric order of the operations, the first for value 1, so a text
    // can't be moved or left out in the middle of a list. An operation beyond the list gives an
    // empty phrase.
    const auto byOp = [&item](std::initializer_list<const char*> texts) {
        const int i = item.Op - 1;
        if (i >= 0 && i < static_cast<int>(texts.size()))
            return QString::fromUtf8(texts.begin()[i]);
        return QString();
    };
    switch (item.Prop) {
    case fipVahetus:
        return FilterItemOpText[item.Op] + QStringLiteral(" vahetuses");
    case fipVahLiik:
        return byOp({"on vahetus liigist", "ei ole vahetust liigist"});
    case fipToodeArv:
        return QStringLiteral("vahetuse tegevuste arv ") + FilterItemOpText[item.Op];
    case fipKestus:
        return byOp({"on vahetus kestusega", "ei ole vahetust kestusega", "on vahetus mis on lühem kui",
                     "on vahetus mis on pikem kui"});
    case fipTooH:
        return byOp({"on vahetus milles töötunde on", "on vahetus milles töötunde ei ole",
                     "on vahetus milles töötunde on vähem kui", "on vahetus milles töötunde on rohkem kui"});
    case fipPaevaLiik:
        // Tested by itself because byOp reaches just the operations numbered 1 and 2 with the two
        // texts below.
        if (item.Op == foStarting)
            return QStringLiteral("vahetus algab");
        return byOp({"vahetus langeb", "vahetus ei lange"});
    case fipAlgKell:
        return byOp({"vahetus algab kell", "vahetus ei alga kell", "vahetus algab enne", "vahetus algab peale"});
    case fipLopKell:
        return byOp({"vahetus lõppeb kell", "vahetus ei lõppe kell", "vahetus lõppeb enne", "vahetus lõppeb peale"});
    case fipKoikTood:
    case fipLeidubToo: {
        const bool all = item.Prop == fipKoikTood;
        // Without a sub item both the property and the operation count as unknown, and the phrase
        // ends in the marked fallback text instead of following a null pointer.
        const TFilterItemInfo* sub = item.SubItem.get();
        const TQFIProperty subProp = sub ? sub->Prop : fipUnknown;
        const TQFIOperation subOp = sub ? sub->Op : foUnknown;
        QString text;
        if (subProp == fipTooliik) {
            text = all ? QStringLiteral("vahetuse kõik tegevused") : QStringLiteral("vahetuse vähemalt ühks tegevus");
            // Negating "all" changes the subject too: "all activities are not" would be ambiguous,
            // so it becomes "none is". With fipKoikTood and foNotEq the result is "vahetuse ükski
            // tegevus ei ole liigist".
            if (subOp == foEqual)
                text += QStringLiteral(" on ");
            else if (subOp == foNotEq)
                text = (all ? QStringLiteral("vahetuse ükski tegevus") : text) + QStringLiteral(" ei ole ");
            return text + QStringLiteral("liigist");
        }
        // From here the subject stands in another case, because these properties are something an
        // activity has, while its kind above is something it is.
        text = all ? QStringLiteral("vahetuse kõikidel tegevustel") : QStringLiteral("vahetuse vähemalt ühel tegevusel");
        if (subOp == foEqual)
            text += QStringLiteral(" on ");
        else if (subOp == foNotEq)
            text = (all ? QStringLiteral("vahetuse ühelgi tegevusel") : text) + QStringLiteral(" ei ole ");
        else if (subOp == foNULL)
            text += QStringLiteral(" puudub ");
        else if (subOp == foNotNULL)
            text += QStringLiteral(" on olemas ");
        switch (subProp) {
        case fipTasuliik: return text + QStringLiteral("tasuliik");
        case fipAnalKood: return text + QStringLiteral("analüütikakood");
        case fipAllyksus: return text + QStringLiteral("allüksus");
        case fipOsakond: return text + QStringLiteral("jaoskond");
        case fipProjekt: return text + QStringLiteral("projekt");
        case fipKestus:
            if (subOp == foLT)
                return text + QStringLiteral("kestus lühem kui");
            if (subOp == foGT)
                return text + QStringLiteral("kestus pikem kui");
            return text + QStringLiteral("kestus ");
        default: return text + QStringLiteral("Vahetus.?.Tegevus.") + FilterItemPropName(subProp);
        }
    }
    default:
        return QStringLiteral("?") + FilterItemPropName(item.Prop);
    }
}

// The counterpart of shiftPhrase for a condition set directly on an activity. The tests for a
// missing or present property come first, as they form a whole sentence that no value follows.
QString activityPhrase(const TFilterItemInfo& item)
{
    if (item.Op == foNULL)
        return QStringLiteral("on tegevus millel puudub ") + FilterItemPropText[item.Prop];
    if (item.Op == foNotNULL)
        return QStringLiteral("on tegevus millel on olemas ") + FilterItemPropText[item.Prop];
    const bool eqOrNot = item.Op == foEqual || item.Op == foNotEq;
    QString text = item.Op == foEqual ? QStringLiteral("on tegevus ")
                 : item.Op == foNotEq ? QStringLiteral("ei ole tegevust ")
                                      : QString();
    // Joins the words to the opening chosen above, for instance foNotEq with fipProjekt gives "ei
    // ole tegevust projektis". For operations other than equal and not equal the opening is empty
    // and the words are dropped with it; the duration's shorter and longer have sentences of their
    // own below.
    const auto add = [&](const char* words) { return eqOrNot ? text + QString::fromUtf8(words) : text; };
    switch (item.Prop) {
    case fipTooliik: return text;
    case fipTasuliik: return add("tasuliigiga");
    case fipAnalKood: return add("analüütikakoodiga");
    case fipAllyksus: return add("allüksuses");
    case fipOsakond: return add("jaoskonnas");
    case fipProjekt: return add("projektis");
    case fipKestus:
        if (item.Op == foLT)
            return QStringLiteral("on tegevus mis on lühem kui");
        if (item.Op == foGT)
            return QStringLiteral("on tegevus mis on pikem kui");
        return add("kestusega");
    default: return text + QStringLiteral("Tegevus.") + FilterItemPropName(item.Prop);
    }
}

}  // namespace

// Tells which type of object a property's stored id refers to. A property that refers to no object
// throws, so a caller has to ask for object properties only.
QUuid GetPropBOGUID(TQFIProperty prop)
{
    // Zero is also the number of a real type, that of fipVahetus, so it can't serve as a sign of
    // "not found"; the default branch throws instead.
    quint8 type = 0;
    switch (prop) {
    case fipTooliik: type = 0x03; break;
    case fipTasuliik: type = 0x1A; break;
    case fipAnalKood: type = 0x1D; break;
    case fipVahetus: type = 0x00; break;
    case fipAllyksus: type = 0x04; break;
    case fipOsakond: type = 0x19; break;
    case fipAmet: type = 0x0A; break;
    case fipVahLiik: type = 0x09; break;
    case fipProjekt: type = 0x14; break;
    case fipTeam: type = 0x15; break;
    case fipTooline: type = 0x01; break;
    case fipTooleping: type = 0x0D; break;
    case fipTLTunnus: type = 0x23; break;
    case fipTooHLiik: type = 0x2C; break;
    case fipLisatasu: type = 0x12; break;
    default: throw EFilterStreamError(QStringLiteral("Tundmatu GUID: ") + FilterItemPropName(prop));
    }
    return boTypeGuid(false, type);
}

// The callback that turns an id read from a stream into its object. It needs the running program's
// object service, and an exception of GetPropBOGUID passes through it to whoever reads the stream.
Ref<IBOBase> ResolveFilterBO(TQFIProperty prop, TBOID id)
{
    return opfService().GetBO(GetPropBOGUID(prop), id);
}

// The texts can be made only after the read, as they are built from the fields it fills. The outer
// text uses the sub item's fields and not its Description, so the order of the two descriptions is
// free.
void LoadFilterItemInfoFromStream(TFilterItemInfo& item, TFilterStreamReader& stream)
{
    ReadFilterItemInfo(item, stream, ResolveFilterBO);
    if (item.SubItem)
        item.SubItem->Description = GetFilterItemDescription(*item.SubItem);
    item.Description = GetFilterItemDescription(item);
}

TFilterTree ReadFilterStream(const QByteArray& stream)
{
    TFilterTree tree = ReadFilterTree(stream, ResolveFilterBO);
    // A lambda can't name itself, so it receives itself as a parameter. The return type has to be
    // written out, because the recursive call stands in the body before the type could be deduced.
    const auto describe = [](auto& self, std::vector<TFilterNode>& nodes) -> void {
        for (TFilterNode& node : nodes) {
            if (node.Item.SubItem)
                node.Item.SubItem->Description = GetFilterItemDescription(*node.Item.SubItem);
            node.Item.Description = GetFilterItemDescription(node.Item);
            // Goes down to every depth of the tree; a node without children ends the recursion
            // with an empty loop.
            self(self, node.Children);
        }
    };
    describe(describe, tree.Nodes);
    return tree;
}

// Returns the value and its quote mark apart, so that the caller decides whether to quote. Both
// are cleared first: a property that has no value text leaves them empty, not holding what the
// caller passed in.
void GetFilterItemDataVal(const TFilterItemInfo& item, QString& quote, QString& value)
{
    quote.clear();
    value.clear();
    switch (item.Prop) {
    case fipTooliik: case fipTasuliik: case fipAnalKood: case fipVahetus: case fipAllyksus: case fipOsakond:
    case fipAmet: case fipVahLiik: case fipProjekt: case fipTeam: case fipTooline: case fipTooleping:
    case fipTLTunnus: case fipTooHLiik:
        // Other operations, such as the test for a missing object, compare with no object, and
        // objDescription would put a "?" in the text.
        if (item.Op == foEqual || item.Op == foNotEq) {
            value = objDescription(item.Value);
            quote = QStringLiteral("\"");
        }
        break;
    case fipToodeArv:
    case fipYleHPer:
        value = QString::number(filterValueInt(item.Value));
        break;
    case fipKestus: case fipNormHPaev: case fipTooH: case fipAlgKell: case fipLopKell:
        value = MinsToTimeStr(filterValueInt(item.Value), tooajaFormaat());
        break;
    case fipKoormus:
        // QString::number writes a point whatever the locale, so the user's separator is put in
        // afterwards: 0.5 becomes "0.50" and, with a comma as separator, "0,50".
        value = QString::number(realValue(item.Value), 'f', 2).replace(u'.', DecimalSeparator());
        break;
    case fipNormHLiik:
        value = NormtundideLiikCaptions().value(filterValueInt(item.Value));
        break;
    case fipYleHAlgKuu:
        value = LongMonthName(filterValueInt(item.Value));
        break;
    case fipIsikukood:
    case fipUkseKaart:
        value = filterValueStr(item.Value);
        quote = QStringLiteral("'");
        break;
    case fipPaevaLiik:
        value = dayKindText(filterValueInt(item.Value));
        break;
    default:
        break;
    }
}

// Gives the end of the sentence "töölepingul on graafik ...", including the compared object, which
// is why the caller appends no value for contracts. A sub item that isn't about an activity adds
// nothing.
QString GetTLOnTooHFIDesc(const TFilterItemInfo* sub)
{
    if (!sub || sub->Obj != fioTegevus)
        return {};
    QString text;
    switch (sub->Prop) {
    case fipTooliik: text = QStringLiteral("tegevusega"); break;
    case fipTasuliik: text = QStringLiteral("tasuliigiga"); break;
    case fipVahetus: text = QStringLiteral("vahetuses"); break;
    case fipAllyksus: text = QStringLiteral("allüksuses"); break;
    case fipOsakond: text = QStringLiteral("jaoskonnas"); break;
    case fipProjekt: text = QStringLiteral("projektis"); break;
    default: text = QStringLiteral("fioTegevus.") + FilterItemPropName(sub->Prop); break;
    }
    if (sub->Op == foNotEq)
        text += QStringLiteral(" mis ei ole");
    else if (sub->Op == foNULL)
        text += QStringLiteral("millel puudub ") + FilterItemPropText[sub->Prop];
    else if (sub->Op == foNotNULL)
        text += QStringLiteral("millel on olemas ") + FilterItemPropText[sub->Prop];
    // The tests for missing and present have no operand. Otherwise a named parameter goes before
    // the stored object, and shows its name in brackets: "projektis [X]" for a parameter called X.
    if (sub->Op != foNULL && sub->Op != foNotNULL) {
        if (!sub->ParamName.isEmpty()) {
            text += QStringLiteral(" [") + sub->ParamName + u']';
        } else {
            const Ref<IBOBase> bo = filterValueBO(sub->Value);
            text += bo ? QStringLiteral(" \"") + bo->Description() + u'"' : QStringLiteral("VIGA: Puudub Objekt!");
        }
    }
    return text;
}

// Works in three stages: a phrase chosen by the object of the condition, the value text, then
// fixed sentences that replace the phrase for two contract properties. The last lines join phrase
// and value.
QString GetFilterItemDescription(const TFilterItemInfo& item)
{
    const bool onActivities = item.HasSubItem();
    QString phrase;
    if (item.Obj == fioTooleping && onActivities) {
        phrase = QStringLiteral("töölepingul ") + (item.Prop == fipKoikTood ? QStringLiteral("ei ole")
                                                                            : QStringLiteral("on")) +
                 QStringLiteral(" graafik ") + GetTLOnTooHFIDesc(item.SubItem.get());
    } else if (item.Obj == fioVahetus) {
        phrase = shiftPhrase(item);
    } else if (item.Obj == fioTegevus) {
        phrase = activityPhrase(item);
    } else if (item.Obj == fioSubExp) {
        // A group is only a heading for the conditions below it, so it returns at once and takes
        // no value.
        if (item.Op == foAND)
            return QStringLiteral("täidetud on kõik alljärgnevad tingimused");
        if (item.Op == foOR)
            return QStringLiteral("täidetud on vähemalt üks alljärgnevatest tingimustest");
        return QStringLiteral("täidetud on ") + FilterItemOpName(item.Op);
    } else {
        phrase = FilterItemObjText[item.Obj] + u' ' + FilterItemPropText[item.Prop] + u' ' +
                 FilterItemOpText[item.Op];
    }

    QString quote, value;
    // A plain condition shows its own value, one on activities shows the value of its sub item.
    // Contracts are left out of the second case because GetTLOnTooHFIDesc has already written the
    // object; it would appear twice.
    if (!onActivities) {
        if (item.Op != foNULL && item.Op != foNotNULL)
            GetFilterItemDataVal(item, quote, value);
    } else if (item.Obj != fioTooleping && item.SubItem) {
        GetFilterItemDataVal(*item.SubItem, quote, value);
    }

    // These sentences override whatever was built above, but the value is kept: foEqual gives
    // "Töölepingul on tunnus" followed by the quoted object.
    if (item.Prop == fipTLTunnus) {
        switch (item.Op) {
        case foEqual: phrase = QStringLiteral("Töölepingul on tunnus"); break;
        case foNotEq: phrase = QStringLiteral("Töölepingul ei ole tunnust"); break;
        case foNULL: phrase = QStringLiteral("Töölepingul puuduvad tunnused"); break;
        case foNotNULL: phrase = QStringLiteral("Töölepingul on vähemalt üks tunnus"); break;
        default: break;
        }
    } else if (item.Prop == fipGrPlaan) {
        if (item.Op == foNULL)
            phrase = QStringLiteral("Töölepingu graafiku plaan ei ole kinnitatud");
        else if (item.Op == foNotNULL)
            phrase = QStringLiteral("Töölepingu graafiku plaan on kinnitatud");
    }

    // A parameter's value stands in brackets and without quotes, which sets it apart from a fixed
    // one.
    if (!item.ParamName.isEmpty())
        return phrase + QStringLiteral(" [") + value + u']';
    return phrase + u' ' + quote + value + quote;
}

QString GetFilterDescription(const QByteArray& stream)
{
    const TFilterTree tree = ReadFilterStream(stream);
    // Joining an empty list would give "()", so a filter without conditions returns an empty text
    // here.
    if (tree.Nodes.empty())
        return {};
    QStringList texts;
    for (const TFilterNode& node : tree.Nodes) {
        // A group's own text is just its heading; joined into one line it would silently lose the
        // conditions inside it, hence the exception.
        if (!node.Children.empty())
            throw EFilterStreamError(
                QStringLiteral("Komplekstingimustega filtrit ei saa ühe reana kirjeldada."));
        texts << node.Item.Description;
    }
    return JoinFilterDescriptions(texts, tree.ListOp);
}

// One condition stays without brackets. Two, A and B, become "(A)JA(B)" with foAND, and
// "(A)VÕI(B)" with any other operation.
QString JoinFilterDescriptions(const QStringList& descriptions, TQFIOperation listOp)
{
    if (descriptions.size() == 1)
        return descriptions.front();
    return u'(' + descriptions.join(listOp == foAND ? QStringLiteral(")JA(") : QStringLiteral(")VÕI(")) + u')';
}

// Replaces the asker set before.
void SetFilterParamAsker(TFilterParamAsker asker)
{
    paramAsker() = std::move(asker);
}

// False means that no answer was obtained, be it that there is nothing to ask, that no asker is
// set or that the asker itself returned false. The caller's own array is passed on, not a copy
// made here.
bool AskFilterParamValues(TFilterItemInfoArray& parameters)
{
    if (parameters.empty() || !paramAsker())
        return false;
    return paramAsker()(parameters);
}
