/*
 * Replaces the unsaved objects a schedule item refers to, recognised by ID 0, with stored ones.
 * The shift, and each activity's work kind and pay type, are looked up by their values and copied
 * into the database when nothing matches, while units, departments and projects must already exist
 * by name. The item and its activities are changed in place, and each replacement leaves an undo
 * step in m_taasta. Lahenda runs first, and Taasta plays those steps back if the save fails.
 */
#include "schedule/GrItmUuedViited.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/IGraafik.h"

namespace {

// The stored objects of the type that pass the filter (bracketed property names).
Ref<TBaseBOList> salvestatud(const QUuid& tyyp, const QString& filter)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(tyyp, true);
    list->Load(filter, QString(), false);
    return list;
}

QString samaNimi(const QString& nimi)
{
    // Builds only the name condition; callers that need more conditions append them with AND.
    return opfService().GetFilterBuilder()->EqualNames(QStringLiteral("[Name]"), nimi);
}

bool nimiVaba(const QUuid& tyyp, const QString& nimi)
{
    return salvestatud(tyyp, samaNimi(nimi))->GetCount() == 0;
}

// The first of the names that no stored object of the type holds: the name, then the alternative, then the
// alternative with a number.
QString vabaNimi(const QUuid& tyyp, const QString& nimi, const QString& teine)
{
    if (nimiVaba(tyyp, nimi))
        return nimi;
    if (nimiVaba(tyyp, teine))
        return teine;
    // Numbering starts at 2 and has no upper limit. If both "Öö" and "Öö (koopia)" are taken, the
    // next candidates are "Öö (koopia) (2)", then "Öö (koopia) (3)".
    for (int n = 2;; ++n)
        if (const QString k = QStringLiteral("%1 (%2)").arg(teine).arg(n); nimiVaba(tyyp, k))
            return k;
}

QString kell(int minut)
{
    // The hour wraps at 24, so the end of a shift that passes midnight still reads as a clock
    // time: start 1320 plus duration 600 is minute 1920, which gives 08:00.
    return QStringLiteral("%1:%2").arg((minut / 60) % 24, 2, 10, QLatin1Char('0')).arg(minut % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// A throw part way leaves the earlier replacements on the item, so the caller must then call
// Taasta. After success the undo steps are still held, and calling Taasta would put the unsaved
// objects back.
void TGrItmUuedViited::Lahenda()
{
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();

    // A pay type: the stored one of the same name and overtime flag, else a copy.
    auto tasuliik = [&](IBOTasuliik* t) -> Ref<IBOTasuliik> {
        // Null and already stored objects pass through unchanged. The work kind branch relies on
        // this, since it hands over its pay type without checking it.
        if (!t || t->GetID() != 0)
            return Ref<IBOTasuliik>(t);
        // The overtime flag is part of the match, so a stored pay type with the same name but the
        // other flag is not taken; the copy then gets a different name.
        const Ref<TBaseBOList> sama = salvestatud(IBOTasuliik::iid(), samaNimi(t->GetName()) + QStringLiteral("AND")
                                                                          + fb->BoolExp(QStringLiteral("[OnYletunnid]"), t->GetOnYletunnid()));
        if (sama->GetCount() > 0)
            return sama->itemAs<IBOTasuliik>(0);
        const Ref<IBOTasuliik> koopia = opfService().CreateNew<IBOTasuliik>();
        koopia->SetName(vabaNimi(IBOTasuliik::iid(), t->GetName(), t->GetName() + QStringLiteral(" (koopia)")));
        koopia->SetExternalID(t->GetExternalID());
        koopia->SetOnYletunnid(t->GetOnYletunnid());
        koopia->Save();
        return koopia;
    };
    // A work kind: the stored one of the same name and flags, else a copy with its pay type.
    auto tooliik = [&](IBOTooLiik* t) -> Ref<IBOTooLiik> {
        if (!t || t->GetID() != 0)
            return Ref<IBOTooLiik>(t);
        // The pay type is not compared: a stored kind with the same name and both flags is used
        // even if it carries another pay type.
        const Ref<TBaseBOList> sama =
            salvestatud(IBOTooLiik::iid(), samaNimi(t->GetName()) + QStringLiteral("AND")
                                               + fb->BoolExp(QStringLiteral("[VahendabNormtunde]"), t->GetVahendabNormtunde())
                                               + QStringLiteral("AND")
                                               + fb->BoolExp(QStringLiteral("[VahendabTootunde]"), t->GetVahendabTootunde()));
        if (sama->GetCount() > 0)
            return sama->itemAs<IBOTooLiik>(0);
        const Ref<IBOTooLiik> koopia = opfService().CreateNew<IBOTooLiik>();
        koopia->SetName(vabaNimi(IBOTooLiik::iid(), t->GetName(), t->GetName() + QStringLiteral(" (koopia)")));
        koopia->SetExternalID(t->GetExternalID());
        koopia->SetVahendabNormtunde(t->GetVahendabNormtunde());
        koopia->SetVahendabTootunde(t->GetVahendabTootunde());
        // The pay type is resolved before the kind is saved, so the new row does not refer to an
        // unsaved object.
        koopia->SetTasuliik(tasuliik(t->GetTasuliik().get()));
        koopia->Save();
        return koopia;
    };
    // A unit, department or project: the stored one of the name; one the database lacks is refused.
    auto register_ = [&](IBORegisterExt* r, const QUuid& tyyp) -> Ref<IBOBase> {
        if (!r || r->GetID() != 0)
            return Ref<IBOBase>(r);
        const Ref<TBaseBOList> sama = salvestatud(tyyp, samaNimi(r->GetName()));
        // Throwing here ends the whole resolution; nothing is created for these types.
        if (sama->GetCount() == 0)
            throw EBOValidateError(QStringLiteral("%1 \"%2\" ei ole andmebaasis!").arg(r->BOName(), r->GetName()));
        return sama->GetItem(0);
    };

    if (const Ref<IBOVahetus> v = m_item->GetVahetus(); v && v->GetID() == 0) {
        // The copied name and times: a stored shift of them, else a copy under the name (or, when another
        // shift holds it, the name with the times).
        const QString teine = QStringLiteral("%1 %2-%3").arg(v->GetName(), kell(v->GetAlgMinut()), kell(v->GetAlgMinut() + v->GetKestus()));
        Ref<IBOVahetus> uus;
        // The name with the times is tried as well, because an earlier save may have stored the
        // copy under it. A shift "Öö" from minute 1320 lasting 600 minutes is looked up as "Öö",
        // then as "Öö 22:00-08:00". Start, duration and kind must match under either name.
        for (const QString& nimi : {v->GetName(), teine}) {
            const Ref<TBaseBOList> sama = salvestatud(
                IBOVahetus::iid(), samaNimi(nimi) + QStringLiteral("AND([AlgMinut]=%1)AND([Kestus]=%2)AND")
                                                        .arg(v->GetAlgMinut())
                                                        .arg(v->GetKestus())
                                       + fb->SameBO(QStringLiteral("[Liik]"), v->GetLiik().get()));
            if (sama->GetCount() > 0) {
                uus = sama->itemAs<IBOVahetus>(0);
                break;
            }
        }
        if (!uus) {
            uus = opfService().CreateNew<IBOVahetus>();
            uus->SetName(vabaNimi(IBOVahetus::iid(), v->GetName(), teine));
            QString tahis = v->GetTahis();
            // The sign is replaced only when the option demands unique signs and a stored shift
            // already holds this one; otherwise the copied sign is kept.
            if (sysOptions().GetUniqueVahetuseTahis()
                && salvestatud(IBOVahetus::iid(), fb->EqualStrings(QStringLiteral("[Tahis]"), tahis, true))->GetCount() > 0)
                tahis = uus->GenerateNewTahis(uus->GetName());
            uus->SetTahis(tahis);
            uus->SetLiik(v->GetLiik());
            uus->SetAlgMinut(v->GetAlgMinut());
            uus->SetKestus(v->GetKestus());
            uus->Save();
        }
        // The undo step holds a reference to the old shift, which keeps it alive after the item
        // lets go of it. The item itself is held as a plain pointer and must outlive the steps.
        m_taasta.push_back([item = m_item, v] { item->SetVahetus(v); });
        m_item->SetVahetus(uus);
    }

    const Ref<ITegevusteList> tood = m_item->GetTegevused();
    for (int i = 0; i < tood->GetCount(); ++i) {
        const Ref<IBOTegevus> t = supports<IBOTegevus>(tood->GetItem(i));
        if (!t)
            continue;
        if (const Ref<IBOTooLiik> vana = t->GetTooliik(); vana && vana->GetID() == 0) {
            t->SetTooliik(tooliik(vana));
            m_taasta.push_back([t, vana] { t->SetTooliik(vana); });
        }
        // Checked separately from the work kind: an activity has its own pay type besides the one
        // its kind carries.
        if (const Ref<IBOTasuliik> vana = t->GetTasuliik(); vana && vana->GetID() == 0) {
            t->SetTasuliik(tasuliik(vana));
            m_taasta.push_back([t, vana] { t->SetTasuliik(vana); });
        }
        if (const Ref<IBOAllyksus> vana = t->GetAllyksus(); vana && vana->GetID() == 0) {
            t->SetAllyksus(supports<IBOAllyksus>(register_(vana, IBOAllyksus::iid())));
            m_taasta.push_back([t, vana] { t->SetAllyksus(vana); });
        }
        if (const Ref<IBOOsakond> vana = t->GetOsakond(); vana && vana->GetID() == 0) {
            t->SetOsakond(supports<IBOOsakond>(register_(vana, IBOOsakond::iid())));
            m_taasta.push_back([t, vana] { t->SetOsakond(vana); });
        }
        if (const Ref<IBOProjekt> vana = t->GetProjekt(); vana && vana->GetID() == 0) {
            t->SetProjekt(supports<IBOProjekt>(register_(vana, IBOProjekt::iid())));
            m_taasta.push_back([t, vana] { t->SetProjekt(vana); });
        }
        // Codes are neither looked up nor copied: one with ID 0 stops the save.
        if (const Ref<ITegevuseAnalyytikad> koodid = t->GetAnalyytika())
            for (int k = 0; k < koodid->GetCount(); ++k)
                if (const Ref<IBOAnalyytikakood> kood = koodid->GetKoodid(k); kood && kood->GetID() == 0)
                    throw EBOValidateError(QStringLiteral("%1 \"%2\" ei ole andmebaasis!").arg(kood->BOName(), kood->GetName()));
    }
}

void TGrItmUuedViited::Taasta()
{
    // Undone in reverse order, so the last replacement is taken back first and the shift last.
    // Clearing the list afterwards makes a second call do nothing.
    for (auto it = m_taasta.rbegin(); it != m_taasta.rend(); ++it)
        (*it)();
    m_taasta.clear();
}
