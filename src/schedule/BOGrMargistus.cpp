/*
 * Decides whether a marking applies to a schedule item by compiling the marking's filter stream
 * into terms and asking them. Conditions on the contract, employee or shift are answered from the
 * item, those on work from its activities; an activity asked about anything else is led back to
 * its item by itemOf. term() compiles once and remembers the outcome in m_compiled, also when
 * there is no term. The description takes a separate path: it reads the stream again and joins the
 * texts stored there, without compiling.
 */
#include "schedule/BOGrMargistus.h"

#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/cFilterMatch.h"

#include <cmath>

const BOClassInfo& TBOGrMargistus::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOGrMargistus"), &TBORegister::staticClass(),
                                  PropertyTable(&TBORegister::staticClass().properties, {}),
                                  boFactory<TBOGrMargistus>()};
    return info;
}

namespace {

// Gives 0 when the shift or its kind is missing, so that the caller can compare without null
// checks.
TBOID shiftKind(IBOVahetus* v)
{
    const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

// Minutes since midnight with the seconds dropped: 07:45:50 gives 7 * 60 + 45 = 465.
int clockMinutes(TDateTime moment)
{
    int h, m, s, ms;
    decodeTime(moment, h, m, s, ms);
    return h * 60 + m;
}

class TTerm : public TFilterTerm<IGrMargistusTerm> {
public:
    using TFilterTerm::TFilterTerm;

protected:
    // The item an activity belongs to; an activity of no item cannot be asked about one.
    Ref<IBOGraafikuItm> itemOf(IBOTegevus* tegevus) const
    {
        Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
        if (!item)
            CantMatch();
        return item;
    }
};

class TTermBO : public TTerm {
public:
    explicit TTermBO(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueBO(item.Value)) {}

    bool Matches(IBOGraafikuItm* item) override
    {
        // The contract may be missing. Contract and employee conditions then end in CantMatch,
        // while shift conditions are still answered.
        const Ref<IBOTooleping> c = item->GetTooleping();
        if (m_obj == fioTooleping && c) {
            if (m_prop == fipTeam) {
                auto* team = supports<IBOTeam>(m_value.get());
                // Membership is judged on the item's own date, so the answer can differ between
                // the items of one month.
                return answer(compareFilterFact(m_op, team && team->IsMember(c, item->GetKuupaev())));
            }
            if (m_prop == fipTLTunnus)
                return answer(matchContractAttributes(c, m_op, m_value));
            return compare(filterContractBO(c, m_prop));
        }
        if (m_obj == fioTooline && c && (m_prop == fipTooline || m_prop == fipTooleping))
            return compare(filterContractBO(c, m_prop));
        if (m_obj == fioVahetus && m_prop == fipVahetus)
            return compare(Ref<IBOBase>(item->GetVahetus().get()));
        if (m_obj == fioVahetus && m_prop == fipVahLiik) {
            // A missing shift and a shift without a kind are both compared as a null object.
            const Ref<IBOVahetus> v = item->GetVahetus();
            return compare(Ref<IBOBase>(v ? v->GetLiik().get() : nullptr));
        }
        CantMatch();
    }

    bool Matches(IBOTegevus* tegevus) override
    {
        // A condition on something other than the activity is answered by the activity's item,
        // which lets such conditions stand inside a condition on work.
        if (m_obj != fioTegevus)
            return Matches(itemOf(tegevus));
        if (m_prop == fipAnalKood)
            return answer(matchActivityCodes(tegevus, m_op, m_value));
        return compare(filterActivityBO(tegevus, m_prop));
    }

private:
    bool compare(const std::optional<Ref<IBOBase>>& v) const
    {
        // An empty optional is an unknown property; a null object inside it is a value and gets
        // compared.
        if (!v)
            CantMatch();
        return answer(compareFilterBO(m_op, v->get(), m_value));
    }

    Ref<IBOBase> m_value;
};

class TTermInt : public TTerm {
public:
    explicit TTermInt(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueInt(item.Value)) {}

    bool Matches(IBOGraafikuItm* item) override { return compare(number(item)); }

    bool Matches(IBOTegevus* tegevus) override
    {
        if (m_obj != fioTegevus)
            return Matches(itemOf(tegevus));
        if (m_prop != fipKestus)
            CantMatch();
        return compare(tegevus->GetKestus());
    }

private:
    // Fetches the number the condition asks about. Lengths are in minutes and clock times in
    // minutes since midnight, so the filter's value has to be in the same units.
    qint64 number(IBOGraafikuItm* item) const
    {
        if (m_obj == fioTooleping) {
            const Ref<IBOTooleping> c = item->GetTooleping();
            const std::optional<qint64> x = c ? filterContractInt(c, m_prop) : std::nullopt;
            // No contract and an unknown property end the same way; a 0 from the contract is a
            // value and is returned.
            if (!x)
                CantMatch();
            return *x;
        }
        if (m_obj != fioVahetus)
            CantMatch();
        const Ref<IBOVahetus> v = item->GetVahetus();
        // For this kind of shift the start, end and length are taken from TooAlgus and TooLopp of
        // the item; for other kinds they are the shift's own.
        const bool fromWork = shiftKind(v) == vhlTegevustest;  // clocks come from the work
        switch (m_prop) {
        case fipToodeArv:
            return item->GetTegevused()->GetCount();
        case fipKestus:
            // The difference is in days, so 1440 turns it into minutes; the fraction is cut off
            // and one minute added. From 08:00:00 to 15:59:30 is 479.5 minutes, which gives 479 +
            // 1 = 480.
            if (fromWork)
                return static_cast<qint64>(std::trunc((item->TooLopp(nullptr) - item->TooAlgus(nullptr)) * 1440)) + 1;
            return v ? v->GetKestus() : 0;
        case fipTooH:
            return item->TooajaMinuteid();
        case fipAlgKell:
            if (fromWork)
                return clockMinutes(item->TooAlgus(nullptr));
            return v ? v->GetAlgMinut() : 0;
        case fipLopKell: {
            if (fromWork)
                return clockMinutes(item->TooLopp(nullptr));
            // Start plus length can run past midnight and is brought back by whole days: a start
            // of 1320 (22:00) with a length of 600 gives 1920, then 480 (08:00). Without a shift
            // the result is 0.
            qint64 end = v ? v->GetAlgMinut() + v->GetKestus() : 0;
            while (end > 1440)  // a shift ending at midnight ends at 1440, not 0
                end -= 1440;
            return end;
        }
        default:
            CantMatch();
        }
    }

    bool compare(qint64 x) const { return answer(compareFilterInt(m_op, x, m_value)); }

    qint32 m_value;
};

// Compares the workload as fixed-point numbers through their raw integers, so no floating-point
// rounding enters the comparison.
class TTermCur : public TTerm {
public:
    explicit TTermCur(const TFilterItemInfo& item) : TTerm(item), m_value(currencyOf(item.Value)) {}

    bool Matches(IBOGraafikuItm* item) override
    {
        const Ref<IBOTooleping> c = item->GetTooleping();
        // The condition names the employee, but the workload is read from the item's contract, so
        // without a contract there is nothing to compare.
        if (m_obj != fioTooline || m_prop != fipKoormus || !c)
            CantMatch();
        return answer(compareFilterInt(m_op, c->GetKoormus().raw, m_value.raw));
    }
    bool Matches(IBOTegevus* tegevus) override { return Matches(itemOf(tegevus)); }

private:
    // The filter may hold the number as a Currency, a double or an integer. All are brought to
    // Currency first, because raw values can be compared only on the same scale.
    static Currency currencyOf(const TFilterValue& value)
    {
        if (const auto* c = std::get_if<Currency>(&value))
            return *c;
        if (const auto* d = std::get_if<double>(&value))
            return Currency::fromDouble(*d);
        return Currency::fromInt(filterValueInt(value));
    }

    Currency m_value;
};

class TTermStr : public TTerm {
public:
    explicit TTermStr(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueStr(item.Value)) {}

    bool Matches(IBOGraafikuItm* item) override
    {
        const Ref<IBOTooleping> c = item->GetTooleping();
        const Ref<IBOTooline> t = c ? c->GetTooline() : Ref<IBOTooline>();
        // A missing contract or employee ends in CantMatch here; it is not compared as an empty
        // text.
        if (m_obj != fioTooline || m_prop != fipIsikukood || !t)
            CantMatch();
        return answer(compareFilterText(m_op, t->GetIsikukood(), m_value));
    }
    bool Matches(IBOTegevus* tegevus) override { return Matches(itemOf(tegevus)); }

private:
    QString m_value;
};

// Asks on what kind of day a span of time lies. An item's span is its own start and end; an
// activity's is worked out from the start of the shift.
class TTermPaevaLiik : public TTerm {
public:
    explicit TTermPaevaLiik(const TFilterItemInfo& item) : TTerm(item), m_kind(filterValueInt(item.Value)) {}

    bool Matches(IBOGraafikuItm* item) override { return span(item->GetGrItmAlgHetk(), item->GetGrItmLoppHetk()); }

    bool Matches(IBOTegevus* tegevus) override
    {
        // Moments count in days, offsets and lengths in minutes, hence the 1440. In a shift
        // starting at 22:00, an activity at offset 180 with length 60 runs from 01:00 to 02:00 and
        // is judged by the next day's date.
        const TDateTime start = itemOf(tegevus)->GetVahetuseAlgus() + tegevus->GetAlgIntervall() / 1440.0;
        return span(start, start + tegevus->GetKestus() / 1440.0);
    }

private:
    bool span(TDateTime s, TDateTime e) const
    {
        // This kind is asked of the work time calendar. For foEqual and foNotEq the calendar gets
        // the whole range of dates, whereas the other kinds below look just at the two ends.
        if (m_kind == 7) {
            IWorkTimeCalendar& calendar = workTimeCalendar();
            switch (m_op) {
            case foEqual: return calendar.PyhadeArv(dateOf(s), dateOf(e)) > 0;
            case foNotEq: return calendar.PyhadeArv(dateOf(s), dateOf(e)) == 0;
            case foStarting: return calendar.OnRiigipyha(dateOf(s));
            default: CantMatch();
            }
        }
        // For a span that starts on a day of kind 2 and ends on one of kind 3, foEqual passes for
        // both 2 and 3, foNotEq for neither, and foStarting for 2 alone.
        const bool startOn = NadalapaevaVariant(s) == m_kind, endOn = NadalapaevaVariant(e) == m_kind;
        switch (m_op) {
        case foEqual: return startOn || endOn;
        case foNotEq: return !startOn && !endOn;
        case foStarting: return startOn;
        default: CantMatch();
        }
    }

    qint32 m_kind;
};

class TTermTood : public TTerm {
public:
    TTermTood(const TFilterItemInfo& item, Ref<IGrMargistusTerm> sub) : TTerm(item), m_sub(std::move(sub))
    {
        // Matches treats whatever is not fipLeidubToo as fipKoikTood, so other properties must be
        // stopped here.
        if (m_prop != fipKoikTood && m_prop != fipLeidubToo)
            throw EAppError(QStringLiteral("Lubatud on ainult operatsioonid fipKoikTood ja fipLeidubToo!"));
    }

    bool Matches(IBOGraafikuItm* item) override
    {
        const Ref<IBOList> tood = LoetavadTegevused(item);
        // Stays false when there are no activities, so an item without work fails fipKoikTood as
        // well as fipLeidubToo.
        bool result = false;
        for (int i = tood ? tood->GetCount() - 1 : -1; i >= 0; --i) {
            // The last answer is the result. If the activities, taken from the end, answer yes,
            // no, yes, then fipLeidubToo stops at the first with true and fipKoikTood at the
            // second with false.
            result = m_sub->Matches(tood->itemAs<IBOTegevus>(i).get());
            if (result == (m_prop == fipLeidubToo))  // all: the first misfit decides; some: the first fit
                break;
        }
        return result;
    }

    // Asked of a single activity, the nested condition applies to that one and not to all the work
    // of its item.
    bool Matches(IBOTegevus* tegevus) override { return m_sub->Matches(tegevus); }

private:
    Ref<IGrMargistusTerm> m_sub;
};

class TExpr : public TFilterAndOr<IGrMargistusTerm> {
public:
    using TFilterAndOr::TFilterAndOr;
    bool Matches(IBOGraafikuItm* item) override { return matchAll(item); }
    bool Matches(IBOTegevus* tegevus) override { return matchAll(tegevus); }
};

Ref<IGrMargistusTerm> compileItem(const TFilterItemInfo& item)
{
    switch (filterTermKind(item.Prop)) {
    case TFilterTermKind::None:
        // Gives an empty reference instead of an error, so an item of this kind adds no term of
        // its own.
        return {};
    case TFilterTermKind::Object:
        return makeRef<TTermBO>(item);
    case TFilterTermKind::Activities:
        // A nested condition that is missing or compiles to nothing goes to the throw below, so a
        // TTermTood made here has a term to call.
        if (Ref<IGrMargistusTerm> sub = item.SubItem ? compileItem(*item.SubItem) : Ref<IGrMargistusTerm>())
            return makeRef<TTermTood>(item, std::move(sub));
        break;
    case TFilterTermKind::Integer:
        return makeRef<TTermInt>(item);
    case TFilterTermKind::Fixed:
        return makeRef<TTermCur>(item);
    case TFilterTermKind::Text:
        return makeRef<TTermStr>(item);
    case TFilterTermKind::DayKind:
        return makeRef<TTermPaevaLiik>(item);
    default:
        break;
    }
    throw EAppError(QStringLiteral("Ei oska kompileerida: ") + _GetFilterItemRawDataStr(&item));
}

// A node with children gives its own text followed by theirs, joined by the node's operation; op
// joins the nodes of the current level.
QString describeNodes(const std::vector<TFilterNode>& nodes, TQFIOperation op)
{
    QStringList texts;
    for (const TFilterNode& node : nodes)
        texts << (node.Children.empty() ? node.Item.Description
                                        : node.Item.Description + u' ' + describeNodes(node.Children, node.Item.Op));
    return JoinFilterDescriptions(texts, op);
}

}  // namespace

void TBOGrMargistus::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_query.clear();
    m_color = DefaultColor;
    m_term.reset();
    m_compiled = false;
}

void TBOGrMargistus::SetQuery(const QByteArray& stream)
{
    BeforeSetProperty();
    m_query = stream;
    m_term.reset();
    // Has to fall together with m_term: if it stayed true, term() would return null and the new
    // condition would match nothing.
    m_compiled = false;
    AfterSetProperty();
}

IGrMargistusTerm* TBOGrMargistus::term()
{
    // Null is a valid outcome, so m_compiled and not m_term tells whether the work is done. It is
    // set last, so a stream that throws is tried again on the next call.
    if (!m_compiled) {
        // An empty stream is a marking without a condition: it matches nothing.
        if (!m_query.isEmpty()) {
            const TFilterTree tree = ReadFilterTree(m_query, ResolveFilterBO);
            m_term = compileFilterList<Ref<IGrMargistusTerm>>(
                tree.Nodes, tree.ListOp, compileItem, [](TQFIOperation op, std::vector<Ref<IGrMargistusTerm>> terms) {
                    return Ref<IGrMargistusTerm>(makeRef<TExpr>(op == foAND, std::move(terms)).get());
                });
        }
        m_compiled = true;
    }
    return m_term.get();
}

bool TBOGrMargistus::Matches(IBOGraafikuItm* item)
{
    IGrMargistusTerm* t = term();
    return t && item && t->Matches(item);
}

// A contract is marked on a day when at least one of its schedule items on that day is. No month
// schedule, or no items on the day, means no.
bool TBOGrMargistus::Matches(IBOTooleping* leping, TDateTime kuupaev)
{
    IGrMargistusTerm* t = term();
    if (!t || !leping)
        return false;
    int y, m, d;
    decodeDate(kuupaev, y, m, d);
    const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(quint16(y), quint16(m));
    const Ref<IBOList> paev = kuu ? kuu->GetGraafik(quint16(d)) : Ref<IBOList>();
    for (int i = paev ? paev->GetCount() - 1 : -1; i >= 0; --i)
        if (t->Matches(paev->itemAs<IBOGraafikuItm>(i).get()))
            return true;
    return false;
}

QString TBOGrMargistus::CompileFilterDescription()
{
    if (m_query.isEmpty())
        return QStringLiteral("<tühi filter>");
    // Read without ResolveFilterBO, unlike in term(), as the text needs just the descriptions and
    // operations. A stream without nodes reads the same as an empty one.
    const TFilterTree tree = ReadFilterStream(m_query);
    if (tree.Nodes.empty())
        return QStringLiteral("<tühi filter>");
    return describeNodes(tree.Nodes, tree.ListOp);
}

QString TBOGrMargistus::Description()
{
    const QString name = GetName();
    // The name goes first; the condition's text is built only when there is none, since that reads
    // the stream anew on each call.
    return name.isEmpty() ? CompileFilterDescription() : name;
}
