/*
 * Names the kinds of import and runs the save of the carrier that stores an importer's objects.
 * Save validates, lets an importer that supports IImpordiMuudatused put its changes in place,
 * hands the carrier to the persistence service and then tells the importer how it ended. The
 * importer in m_data is the shared state: without one the carrier is invalid and its GetBOClass is
 * a null GUID.
 */
#include "domain/BOImport.h"

#include "opf/OPFGlobal.h"

const QStringList& ImpordiLiigiNimed()
{
    // The order must follow TImpordiLiik, because the value is the index: ilPuudumine = 12 is the
    // thirteenth entry.
    static const QStringList nimed = {
        QStringLiteral("ilUnknown"),   QStringLiteral("ilAllyksus"),  QStringLiteral("ilOsakond"),
        QStringLiteral("ilAmet"),      QStringLiteral("ilTootaja"),   QStringLiteral("ilTooleping"),
        QStringLiteral("ilTooliik"),   QStringLiteral("ilVahetus"),   QStringLiteral("ilAnalKood"),
        QStringLiteral("ilLisaTLiik"), QStringLiteral("ilTasuliik"),  QStringLiteral("ilLisatasu"),
        QStringLiteral("ilPuudumine"), QStringLiteral("ilProjekt"),   QStringLiteral("ilUkseSLogi"),
    };
    return nimed;
}

QString ImpordiLiigiKuvanimi(TImpordiLiik liik)
{
    switch (liik) {
    case ilAllyksus: return QStringLiteral("Allüksused");
    case ilOsakond: return QStringLiteral("Jaoskonnad");
    case ilAmet: return QStringLiteral("Ametid");
    case ilTootaja: return QStringLiteral("Töölised");
    case ilTooleping: return QStringLiteral("Töölepingud");
    case ilTooliik: return QStringLiteral("Tööliigid");
    case ilVahetus: return QStringLiteral("Vahetused");
    case ilAnalKood: return QStringLiteral("Analüütikakoodid");
    case ilLisaTLiik: return QStringLiteral("Lisatasu liigid");
    case ilTasuliik: return QStringLiteral("Tasuliigid");
    case ilLisatasu: return QStringLiteral("Lisatasud");
    case ilPuudumine: return QStringLiteral("Puudumised");
    case ilProjekt: return QStringLiteral("Projektid");
    case ilUkseSLogi: return QStringLiteral("Uksesüsteemi logi");
    // There is no default branch, so a compiler that checks enum switches can point out a new kind
    // without a name; values outside the enum also end at the empty return.
    case ilUnknown: break;
    }
    return {};
}

namespace {

// The carrier's Data, for its column map: the importer is no business object, so the table carries no value of it.
PropInfo dataProperty()
{
    PropInfo p;
    p.name = QStringLiteral("Data");
    p.kind = PropKind::Interface;
    p.typeName = QString::fromLatin1(IImporditavStuff::interfaceName());
    p.refType = IImporditavStuff::iid();
    p.get = [](TBOBase&) { return PropValue(); };
    return p;
}

}  // namespace

const BOClassInfo& TBOImportBOs::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOImportBOs"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties, {dataProperty()}),
                                  boFactory<TBOImportBOs>()};
    return info;
}

QUuid TBOImportBOs::GetBOClass()
{
    return m_data ? m_data->GetBOGUID() : QUuid();
}

bool TBOImportBOs::IsValid(IBOErrorList* errors)
{
    // Only the presence of an importer is checked here, not the objects it has collected.
    if (!m_data)
        errors->Add(CreateErrInf(QStringLiteral("Data"), bekRequired));
    return errors->GetCount() == 0;
}

void TBOImportBOs::Save()
{
    if (GetState() != boNew && GetState() != boChanged)
        return;
    // Validation comes before EnneSalvestamist, so a refused carrier leaves no importer changes to
    // take back.
    Validate();
    // Held for the save: the caller may drop its own reference meanwhile.
    const Ref<IImporditavStuff> data = m_data;
    // Null for an importer that changes no stored objects; both notifications are then skipped.
    const Ref<IImpordiMuudatused> muudatused = supports<IImpordiMuudatused>(data);
    if (muudatused)
        muudatused->EnneSalvestamist();
    try {
        opfService().SaveBO(this);
    } catch (...) {
        // The importer puts its objects back before the same exception goes on to the caller.
        if (muudatused)
            muudatused->PealeSalvestamist(false);
        throw;
    }
    // Outside the try block, so an exception thrown here cannot cause a second call with false.
    if (muudatused)
        muudatused->PealeSalvestamist(true);
}
