/*
 * Describes a work shift by start, length in minutes and kind, and derives its end, texts,
 * permitted activity types and countable hours from them. The start is held in two forms: a time
 * of day, read by IsValid, GetLopKell and Description, and a minute of the day, from which
 * VoimalikkeTootunde counts. SetAlgMinut writes both forms, SetAlgKell only the time. The kind
 * decides how long a shift may be, which activity types it accepts and whether it has hours to
 * count. Mark generation and the activity type list query the stored data anew on each call.
 */
#include "domain/BOVahetus.h"

#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Activity types the allowed-types rule names only by ID: "Lühiajaline puudumine" and "Muu tegevus".
constexpr TBOID LyhiajalinePuudumine = 12;
constexpr TBOID MuuTegevus = 13;

}  // namespace

const BOClassInfo& TBOVahetus::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOVahetus"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::string("Tahis", &TBOVahetus::GetTahis, &TBOVahetus::SetTahis),
            prop::time("AlgKell", &TBOVahetus::GetAlgKell, &TBOVahetus::SetAlgKell),
            prop::word("AlgMinut", &TBOVahetus::GetAlgMinut, &TBOVahetus::SetAlgMinut),
            prop::word("Kestus", &TBOVahetus::GetKestus, &TBOVahetus::SetKestus),
            prop::boolean("Systeemne", &TBOVahetus::GetSysteemne, &TBOVahetus::SetSysteemne),
            prop::reference("Liik", &TBOVahetus::GetLiik, &TBOVahetus::SetLiik),
            // Derived, for the lists' columns.
            prop::time("LopKell", &TBOVahetus::GetLopKell),
            prop::string("KestusDescription", &TBOVahetus::GetKestusDescription),
        }),
        boFactory<TBOVahetus>()};
    return info;
}

// The displayed type name is that of the shift's kind, so it varies from object to object and is
// empty while no kind is set.
QString TBOVahetus::BOName()
{
    const Ref<IBOVahetuseLiik> liik = GetLiik();
    return liik ? liik->GetName() : QString();
}

QString TBOVahetus::Description()
{
    // A system shift is shown by name alone. Others get their times, and as hh:nn carries no day,
    // a 600-minute shift from 22:00 reads (22:00..08:00).
    if (GetSysteemne())
        return GetName();
    const QString hhnn = QStringLiteral("hh:nn");
    return GetName() + QStringLiteral(" (") + formatDateTime(hhnn, GetAlgKell()) + QStringLiteral("..")
           + formatDateTime(hhnn, GetLopKell()) + u')';
}

int TBOVahetus::algusMinutites()
{
    // A time is a fraction of a day, and 08:20 is 500/1440, which has no exact binary form.
    // Rounding gives 500 even if the product comes out just below it, where truncation would give
    // 499.
    return static_cast<int>(std::lround(GetAlgKell() * 1440));
}

bool TBOVahetus::IsValid(IBOErrorList* errors)
{
    const QString name = GetName();
    if (name.trimmed().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekRequired));
    const QString tahis = GetTahis();
    if (tahis.isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Tahis"), bekRequired));
    else if (sysOptions().GetUniqueVahetuseTahis()
             && CheckForDublicate(GetFilterBuilder()->EqualStrings(QStringLiteral("[Tahis]"), tahis, true)))
        errors->Add(CreateErrInf(QStringLiteral("Tahis"), bekDuplicate));
    // The name must always be unique, whereas the mark above is checked for duplicates only when
    // the system option asks for it.
    if (!name.isEmpty() && CheckForDublicate(GetFilterBuilder()->EqualStrings(QStringLiteral("[Name]"), name, false)))
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekDuplicate));
    if (isEmptyDate(GetAlgKell()))
        errors->Add(CreateErrInf(QStringLiteral("AlgKell"), bekRequired));
    // AlgMinutPuudub and anything above it count as no start minute. Zero cannot play that role,
    // because it is midnight.
    if (GetAlgMinut() >= AlgMinutPuudub)
        errors->Add(CreateErrInf(QStringLiteral("AlgMinut"), bekRequired));
    const quint16 kestus = GetKestus();
    if (kestus == 0)
        errors->Add(CreateErrInf(QStringLiteral("Kestus"), bekRequired));
    else if (kestus > MaxKestus)
        errors->Add(CreateErrInf(QStringLiteral("Tööpäeva kestus ei tohi ületada %1 tundi").arg(MaxKestus / 60), bekMessage));
    const Ref<IBOVahetuseLiik> liik = GetLiik();
    if (!liik || liik->GetID() == 0) {
        errors->Add(CreateErrInf(QStringLiteral("Liik"), bekRequired));
    } else if (liik->GetID() == vhlToopaev) {
        if (kestus > 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tööpäev ei saa olla pikem kui 24 tundi!"), bekMessage));
        // Whole minutes, so that a shift ending exactly at midnight stays on its day.
        if (!isEmptyDate(GetAlgKell()) && algusMinutites() + kestus > 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tööpäev peab jääma sama kalendripäeva sisse!"), bekMessage));
    }
    return errors->GetCount() == 0;
}

TDateTime TBOVahetus::GetAlgKell()
{
    BeforeGetProperty();
    return m_algKell;
}

void TBOVahetus::SetAlgKell(TDateTime value)
{
    // Checked before the field is touched, so a rejected value leaves the old start in place.
    // Stored, it would reach std::lround in algusMinutites, which has no defined result for NaN or
    // infinity.
    if (!std::isfinite(value))
        throw EBOError(notANumberMessage(QStringLiteral("Vahetuse alguskellaaeg")));
    SetProp(m_algKell, value);
}

TDateTime TBOVahetus::GetLopKell()
{
    const TDateTime alg = GetAlgKell();
    // The end is not wrapped at midnight: 22:00 plus 600 minutes is 1920/1440, about 1.33 days. An
    // empty start gives an empty end, not the empty date shifted by the length.
    return isEmptyDate(alg) ? EmptyDate : alg + MinsToTTime(GetKestus());
}

quint16 TBOVahetus::GetAlgMinut()
{
    BeforeGetProperty();
    return m_algMinut;
}

void TBOVahetus::SetAlgMinut(quint16 value)
{
    BeforeSetProperty();
    // An unchanged value returns before AfterSetProperty, so it is not handled as a modification.
    if (value == m_algMinut)
        return;
    m_algMinut = value;
    // Keeps the time of day in step with the minute: 480 becomes 08:00.
    m_algKell = MinsToTTime(value);
    AfterSetProperty();
}

quint16 TBOVahetus::GetKestus()
{
    BeforeGetProperty();
    return m_kestus;
}

void TBOVahetus::SetKestus(quint16 value)
{
    // A length above KestusPiir is stored as 0, so IsValid reports it as missing, not as too long.
    SetProp(m_kestus, value > KestusPiir ? quint16(0) : value);
}

bool TBOVahetus::tahisKasutusel(const QString& tahis)
{
    // The filter names only the mark, so a stored shift's own mark counts as taken too.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOVahetus::iid(), true);
    list->Load(GetFilterBuilder()->EqualStrings(QStringLiteral("[Tahis]"), tahis, true), QString(), false);
    return list->GetCount() > 0;
}

// Tries each letter alone, then paired with later letters, and returns the first free mark. For
// "Uus vahetus" the order is U, Uv, Ua, Uh and so on; for "Hommik" it is H, Ho, Hm. Every attempt
// is a query, so a crowded set of marks costs many. The result is null if the name is empty or all
// candidates are taken.
QString TBOVahetus::GenerateNewTahis(const QString& name)
{
    const qsizetype tyhik = name.indexOf(u' ');  // -1: none
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString taht(name.at(i));
        if (!tahisKasutusel(taht))
            return taht;
        // The second letter comes from the part after the first blank when the name has one.
        for (qsizetype j = tyhik < 0 ? i + 1 : tyhik + 1; j < n; ++j) {
            const QString kaks = taht + name.at(j);
            if (!tahisKasutusel(kaks))
                return kaks;
        }
    }
    return {};
}

QString TBOVahetus::GetKestusDescription()
{
    return QStringLiteral("%1h %2m").arg(GetKestusHours()).arg(GetKestusMins());
}

Ref<IBOList> TBOVahetus::LubatudTooliigid()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooLiik::iid(), true);
    const Ref<IBOVahetuseLiik> liik = GetLiik();
    const TBOID kind = liik ? liik->GetID() : 0;
    const QString order = QStringLiteral("[Systeemne],[Name]");
    IOPFFilterBuilder* fb = GetFilterBuilder();
    // Has to run after Load, since it works on the rows already in the list.
    auto remove = [&](std::initializer_list<TBOID> ids) {
        for (TBOID id : ids)
            DeleteByBOID(list, id);
    };
    switch (kind) {
    case vhlToopaev:
    case vhlToovahetus:
        list->Load(QString(), order, false);
        remove({tlkMitteToo});
        break;
    case vhlTegevustest:
    case vhlLahetus:
        if (kind == vhlTegevustest)
            list->Load(QString(), order, false);
        else
            list->Load(fb->BoolExp(QStringLiteral("[VahendabTootunde]"), false) + QStringLiteral("OR")
                           + fb->BoolExp(QStringLiteral("[VahendabNormtunde]"), true),
                       order, false);
        remove({tlkTooseisak, tlkTooluus, tlkPealeVahetust, tlkHilinemine, tlkEnneVahetust});
        break;
    case vhlKordPaevas:
        // MuuTegevus is let in by ID whatever its flag says; for all other kinds it is taken out
        // after the switch.
        list->Load(fb->BoolExp(QStringLiteral("[VahendabTootunde]"), true) + QStringLiteral("OR(UID=%1)").arg(MuuTegevus),
                   order, false);
        remove({LyhiajalinePuudumine});
        break;
    // A missing or unlisted kind loads nothing, so the result is an empty list and not null.
    default:
        break;
    }
    if (kind != vhlKordPaevas)
        remove({MuuTegevus});
    return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
}

quint16 TBOVahetus::VoimalikkeTootunde(quint8 liik, IBOTooHMeetod* meetod)
{
    // Returns 0 without a method, without a kind, or for kinds that have no hours to count. This
    // comes before the switch, so an unknown liik raises an error only when these conditions are
    // met.
    const Ref<IBOVahetuseLiik> kind = GetLiik();
    if (!meetod || !kind || !kind->GetOnToopaev() || kind->GetID() == vhlTegevustest)
        return 0;
    int w = 0, l = 0;
    switch (liik) {
    case 0: return GetKestus();
    case 1: w = meetod->GetPaevAlgus(), l = meetod->GetPaevKestus(); break;
    case 2: w = meetod->GetOhtuAlgus(), l = meetod->GetOhtuKestus(); break;
    case 3: w = meetod->GetOineAlgus(), l = meetod->GetOineKestus(); break;
    default: throw EBOError(QStringLiteral("Tundmatu töötundide liik"));
    }
    // The window repeats daily from the shift's first day; one that began the day before is not counted.
    const int a = GetAlgMinut(), lopp = a + GetKestus();
    // For a shift from 20:00 (1200) lasting 1440 minutes, lopp is 2640. With a window of 960
    // minutes from 06:00 (360), the first pass adds 1320 - 1200 = 120, the second runs from 1800
    // to 2640 and adds 840, giving 960.
    int f = std::max(a, w), e = w + l, sum = 0;
    while (f < lopp) {
        // A window that closed before the shift began has e at or below f and would otherwise
        // subtract minutes.
        if (e > f)
            sum += std::min(lopp, e) - f;
        // The next start is derived from the window's end because f may have been moved forward to
        // the shift's start in the first pass.
        f = e - l + 1440;
        e = f + l;
    }
    return static_cast<quint16>(sum);
}

void TBOVahetus::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_tahis.clear();
    m_algKell = EmptyDate;
    // Each field returns to a value that IsValid reports as missing, so an emptied shift cannot
    // pass as one starting at midnight.
    m_algMinut = AlgMinutPuudub;
    m_kestus = 0;
    m_systeemne = false;
    m_liik.reset();
}

// Turns a storage error into a message for the user, saying that the start or end time of a shift
// used in a schedule cannot be changed. A null string means the error has some other cause and the
// caller must deal with it.
QString VahetusGraafikusKasutuselTeade(const EBOMngrError& error)
{
    if (!GraafikusKasutuselKeeld(error))
        return {};
    return QStringLiteral("Kui vahetus on graafikus kasutusel, siis ei saa muuta selle alguse või lõpu kellaaega.");
}
