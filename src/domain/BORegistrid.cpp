/*
 * Gives the catalogue records their property tables, empty values and checks, and runs the
 * attribute list of a contract. Each DoSetEmpty resets its base class first and then its own
 * fields. The attribute list is made through create; KustutaTunnus sets removed stored kinds aside
 * for the contract's save, LisaTunnus takes them back out, and both report the change to the
 * owner. The two functions at the end recognise, by its text, a database refusal to change a
 * record that schedules use.
 */
#include "domain/BORegistrid.h"

#include "domain/BOVahetus.h"

#include "opf/OPFFilterBuilder.h"

// --- type information

const BOClassInfo& TBORegisterExt::staticClass()
{
    // The empty last entry gives this class no factory, unlike the catalogues below; it serves
    // several of them as a base and brings ExternalID into their tables.
    static const BOClassInfo info{
        QStringLiteral("TBORegisterExt"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::string("ExternalID", &TBORegisterExt::GetExternalID, &TBORegisterExt::SetExternalID),
        }),
        {}};
    return info;
}

const BOClassInfo& TBOAmet::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOAmet"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {}),
        boFactory<TBOAmet>()};
    return info;
}

const BOClassInfo& TBOLisatasu::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOLisatasu"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {}),
        boFactory<TBOLisatasu>()};
    return info;
}

const BOClassInfo& TBOTasuliik::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTasuliik"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {
            prop::boolean("OnYletunnid", &TBOTasuliik::GetOnYletunnid, &TBOTasuliik::SetOnYletunnid),
        }),
        boFactory<TBOTasuliik>()};
    return info;
}

const BOClassInfo& TBOAnalyytikakood::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOAnalyytikakood"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {}),
        boFactory<TBOAnalyytikakood>()};
    return info;
}

const BOClassInfo& TBOTooLiik::staticClass()
{
    // The base here is TBORegister and not TBORegisterExt, so ExternalID has to be listed again;
    // it reads as empty and ignores what is set.
    static const BOClassInfo info{
        QStringLiteral("TBOTooLiik"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::reference("Tasuliik", &TBOTooLiik::GetTasuliik, &TBOTooLiik::SetTasuliik),
            prop::boolean("Systeemne", &TBOTooLiik::GetSysteemne, &TBOTooLiik::SetSysteemne),
            prop::boolean("VahendabNormtunde", &TBOTooLiik::GetVahendabNormtunde, &TBOTooLiik::SetVahendabNormtunde),
            prop::boolean("VahendabTootunde", &TBOTooLiik::GetVahendabTootunde, &TBOTooLiik::SetVahendabTootunde),
            prop::string("ExternalID", &TBOTooLiik::GetExternalID, &TBOTooLiik::SetExternalID),
        }),
        boFactory<TBOTooLiik>()};
    return info;
}

const BOClassInfo& TBOTLTunnus::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTLTunnus"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {}),
        boFactory<TBOTLTunnus>()};
    return info;
}

const BOClassInfo& TBOVahetuseLiik::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOVahetuseLiik"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::string("Tahis", &TBOVahetuseLiik::GetTahis, &TBOVahetuseLiik::SetTahis),
            prop::integer("Varvus", &TBOVahetuseLiik::GetVarvus, &TBOVahetuseLiik::SetVarvus, QStringLiteral("TColor")),
        }),
        boFactory<TBOVahetuseLiik>()};
    return info;
}

// --- TBORegisterExt

void TBORegisterExt::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_externalID.clear();
}

// --- TBOTasuliik

void TBOTasuliik::DoSetEmpty()
{
    TBORegisterExt::DoSetEmpty();
    m_onYletunnid = false;
}

// --- TBOTooLiik

void TBOTooLiik::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_tasuliik.reset();
    m_systeemne = false;
    m_vahendabNormtunde = false;
    m_vahendabTootunde = false;
}

// --- TBOVahetuseLiik

bool TBOVahetuseLiik::GetOnToopaev()
{
    switch (GetID()) {
    case vhlToopaev:
    case vhlLahetus:
    case vhlToovahetus:
    case vhlTegevustest:
    case vhlKordPaevas:
        return true;
    // Other kinds, such as vhlTooluus (5), and a kind not stored yet with ID 0 do not count as
    // working days.
    default:
        return false;
    }
}

Ref<IBOList> TBOVahetuseLiik::GetVahetused()
{
    // Made before the ID is tested, so a kind not stored yet gets an empty list and not null.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOVahetus::iid(), true);
    // A kind not stored yet has no shifts; its filter would be "Liik IS NULL", the shifts of no kind.
    if (GetID() != 0)
        list->Load(GetFilterBuilder()->SameBO(QStringLiteral("[Liik]"), this), QStringLiteral("[Systeemne],[AlgKell],[Name]"),
                   false);
    return Ref<IBOList>(list.get());
}

void TBOVahetuseLiik::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_tahis.clear();
    // Colour 0 would be black, so an emptied kind goes back to the named default.
    m_varvus = DefaultVarvus;
}

void TBOVahetuseLiik::DoValidate()
{
    TBORegister::DoValidate();
    const QString tahis = GetTahis();
    if (tahis.isEmpty())
        ValidationError(QStringLiteral("Tahis"), bekRequired);
    if (CheckForDublicate(GetFilterBuilder()->EqualStrings(QStringLiteral("[Tahis]"), tahis, true)))
        ValidationError(CreateErrInf(QStringLiteral("Tahis"), bekDuplicate)->GetMessage(), bekDuplicate);
}

// --- TTLTunnusteList

TTLTunnusteList::TTLTunnusteList(TBOBase* owner)
    : TExQueryBOList(IBOTLTunnus::iid(), QStringLiteral("TAB_TLTunnused"), QStringLiteral("Tunnus")), TOwnedList(owner)
{
}

Ref<TTLTunnusteList> TTLTunnusteList::create(TBOBase* owner)
{
    // Loaded only once a reference holds the list: loading hands the list to the data manager.
    Ref<TTLTunnusteList> list(new TTLTunnusteList(owner));
    // An owner with ID 15 gives "Tooleping=15"; a missing owner gives 0 and loads nothing.
    const QString filter = QStringLiteral("Tooleping=%1").arg(owner ? owner->GetID() : 0);
    // An owner not stored yet has none to read (a save of many new contracts reads nothing for them); its list
    // keeps the text that would read them.
    if (owner && owner->GetID() != 0)
        list->Load(filter, QString(), false);
    else
        list->KeepLoadTexts(filter, QString(), false);
    return list;
}

Ref<IBOBase> TTLTunnusteList::GetOwner()
{
    return Ref<IBOBase>(owner());
}

Ref<IBOTLTunnus> TTLTunnusteList::GetTunnus(int index)
{
    return supports<IBOTLTunnus>(GetItem(index));
}

int TTLTunnusteList::GetTunnuseItmIdx(IBOBase* tunnus)
{
    if (!tunnus)
        return -1;
    // Matches by ID, so another object of the same record is found too; identityIndex looks for
    // the very object.
    return IndexOf(tunnus->GetID());
}

Ref<IBOList> TTLTunnusteList::GetKustutatudItemid()
{
    return Ref<IBOList>(m_kustutatud.get());
}

// Compares objects and not IDs, since attributes not stored yet all have ID 0 and an ID search
// could return the wrong one. Scans from the end and gives -1 when the object is absent.
int TTLTunnusteList::identityIndex(IBOBase* tunnus)
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetItem(i).get() == tunnus)
            return i;
    return -1;
}

bool TTLTunnusteList::OnNimekirjas(IBOTLTunnus* tunnus)
{
    return tunnus && identityIndex(tunnus) >= 0;
}

void TTLTunnusteList::KustutaTunnus(IBOTLTunnus* tunnus)
{
    const int i = tunnus ? identityIndex(tunnus) : -1;
    // An attribute that is not in the list is ignored before the owner is told of any change.
    if (i < 0)
        return;
    changingOwner();
    // ID 0 means the kind was never stored, so there is no link to remove and the owner is not
    // marked here. The test is on the kind's own ID: a stored kind added and removed again before
    // a save is set aside too.
    if (tunnus->GetID() != 0) {
        if (!m_kustutatud)
            m_kustutatud = makeRef<TBaseBOList>(IBOTLTunnus::iid(), true);
        m_kustutatud->Add(tunnus);
        markOwnerChanged();
    }
    // Comes last: i is valid up to here, and tunnus is a bare pointer that the list may be the
    // last to hold.
    DeleteAt(i);
}

void TTLTunnusteList::LisaTunnus(IBOTLTunnus* tunnus)
{
    if (!tunnus)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    changingOwner();
    // Refused before the list or m_kustutatud is touched, so both stay as they were when this
    // throws.
    if (OnNimekirjas(tunnus))
        throw EBOError::CreateBOErr(tunnus, QStringLiteral("See tunnus on juba nimekirjas!"));
    // Removed and added again before the save: its link stays.
    if (m_kustutatud)
        m_kustutatud->Delete(tunnus);
    Add(tunnus);
    markOwnerChanged();
}

// --- the database rules on records that schedules use

bool GraafikusKasutuselKeeld(const EBOMngrError& error)
{
    // "*Graafikus kasutusel*ei saa muuta*"
    static const QString inUse = QStringLiteral("Graafikus kasutusel");
    const QString message = error.message();
    const qsizetype at = message.indexOf(inUse);
    // The second phrase must follow the first: if the first, 19 characters long, is found at 4,
    // the search goes on from 23. The test on at comes first because -1 would give a wrong start.
    return at >= 0 && message.indexOf(QStringLiteral("ei saa muuta"), at + inUse.size()) >= 0;
}

QString TooLiikGraafikusKasutuselTeade(const EBOMngrError& error)
{
    // An empty text tells the caller that the error is of another sort. The record's type is not
    // tested, so this belongs only to saves of an activity type, whose two flags the text names.
    if (!GraafikusKasutuselKeeld(error))
        return {};
    return QStringLiteral("Kui tegevust on graafikus kasutusel, siis ei saa muuta selle \"Ei lähe kirja tööajana\" ja "
                          "\"Vähendab normtunde\" seadeid.");
}
