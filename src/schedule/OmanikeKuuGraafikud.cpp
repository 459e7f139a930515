#include "schedule/OmanikeKuuGraafikud.h"

#include "domain/BOAllyksus.h"
#include "domain/BOVahetus.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/cBOList.h"

namespace {

QString id(IBOBase* bo)
{
    return QString::number(bo->GetID());
}

const QString ItemiTabel = QStringLiteral("VIEW_GrItm_Calc");

// Items with an activity whose own column meets the condition.
QString tegevusega(const QString& tingimus)
{
    return QStringLiteral("(UID IN (SELECT Graafik FROM TAB_GrPaevaTood WHERE ") + tingimus + QStringLiteral("))");
}

// Items whose rows of the activity view take the contract's value: those without activities and those with
// an activity without its own value of the column.
QString lepinguVaartusega(const QString& veerg)
{
    return QStringLiteral("((Tegevusi=0)OR") + tegevusega(veerg + QStringLiteral(" IS NULL")) + u')';
}

// The same over the tables: an item G of the contract's value of the column (activities aliased A, apart
// from the T of the activity that takes another contract's item).
QString lepinguVaartusegaTabelis(const QString& veerg)
{
    return QStringLiteral("(NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood A WHERE A.Graafik = G.UID) OR EXISTS (SELECT 1 FROM "
                          "TAB_GrPaevaTood A WHERE A.Graafik = G.UID AND A.")
         + veerg + QStringLiteral(" IS NULL))");
}

}  // namespace

void TAllyksuseKuuGraafik::InitDBParams()
{
    // A unit's rows: its contracts' items and the work done in it by others.
    if (m_grObject) {
        m_objFilter = QStringLiteral("((TLAYksus=") + id(m_grObject) + QStringLiteral(")OR(TooYksus=") + id(m_grObject)
                    + QStringLiteral("))AND");
        m_itemTable = ItemiTabel;
        m_itemFilter = QStringLiteral("((TLAYksus=") + id(m_grObject) + QStringLiteral(")OR")
                     + tegevusega(QStringLiteral("Allyksus=") + id(m_grObject)) + QStringLiteral(")AND");
        m_lepinguTingimus = QStringLiteral("L.Allyksus = ") + id(m_grObject);
        m_teisedLepingud = QStringLiteral("L.Allyksus IS DISTINCT FROM ") + id(m_grObject);
        m_tegevuseTingimus = QStringLiteral("T.Allyksus = ") + id(m_grObject);
    }
}

Ref<IBOList> TAllyksuseKuuGraafik::GetVahetusedKasutusel()
{
    auto* yksus = supports<IBOAllyksus>(m_grObject);
    if (!yksus)
        return TObjektiKuuGraafik::GetVahetusedKasutusel();
    if (!m_kasutusel) {
        const QString fmt = QStringLiteral("yyyy-MM-dd");
        const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
            IBOVahetus::iid(),
            QStringLiteral("AllyksusesKasutatudVahetused(") + id(m_grObject) + QStringLiteral(",'")
                + toQDate(m_paev0 + 1.0).toString(fmt) + QStringLiteral("','") + toQDate(m_paev0 + double(m_paevi)).toString(fmt)
                + QStringLiteral("', NULL)"),
            QStringLiteral("Vahetus"));
        list->Load(QString(), QString(), false);
        m_kasutusel = Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    }
    return m_kasutusel;
}

Ref<IBOList> TAllyksuseKuuGraafik::GetVahetusedKasutusel(quint16 paevi, const QList<TBOID>& liigid)
{
    auto* yksus = supports<IBOAllyksus>(m_grObject);
    if (!yksus)
        return TObjektiKuuGraafik::GetVahetusedKasutusel(paevi, liigid);
    if (!m_hiljuti || m_hiljutiPaevi != paevi) {
        m_hiljuti = yksus->GetVahetusedKasutusel(m_aasta, m_kuu, paevi, {});
        m_hiljutiPaevi = paevi;
    }
    // A list of its own for each caller, narrowed to the kinds asked for by the shift's own kind (the kind
    // the database's list reports).
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOVahetus::iid(), true);
    for (int i = 0; i < m_hiljuti->GetCount(); ++i) {
        const Ref<IBOVahetus> v = m_hiljuti->itemAs<IBOVahetus>(i);
        const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
        if (v && (liigid.isEmpty() || (liik && liigid.contains(liik->GetID()))))
            list->Add(v.get());
    }
    return asList(list);
}

void TAllyksuseKuuGraafik::GraafikMuutus(quint16 paev)
{
    TCachedCalcObjektiKuuGraafik::GraafikMuutus(paev);
    m_kasutusel.reset();
    m_hiljuti.reset();
}

void TOsakonnaKuuGraafik::InitDBParams()
{
    m_objFilter = m_grObject ? QStringLiteral("((TLOsakond=") + id(m_grObject) + QStringLiteral(")OR(Osakond=") + id(m_grObject)
                                   + QStringLiteral("))AND")
                             : QStringLiteral("(Osakond IS NULL)AND");
    m_itemTable = ItemiTabel;
    m_itemFilter = m_grObject ? QStringLiteral("((TLOsakond=") + id(m_grObject) + QStringLiteral(")OR")
                                    + tegevusega(QStringLiteral("Osakond=") + id(m_grObject)) + QStringLiteral(")AND")
                              : QStringLiteral("((TLOsakond IS NULL)AND") + lepinguVaartusega(QStringLiteral("Osakond"))
                                    + QStringLiteral(")AND");
    if (m_grObject) {
        m_lepinguTingimus = QStringLiteral("L.Osakond = ") + id(m_grObject);
        m_teisedLepingud = QStringLiteral("L.Osakond IS DISTINCT FROM ") + id(m_grObject);
        m_tegevuseTingimus = QStringLiteral("T.Osakond = ") + id(m_grObject);
    } else {
        m_lepinguTingimus = QStringLiteral("L.Osakond IS NULL AND ") + lepinguVaartusegaTabelis(QStringLiteral("Osakond"));
    }
}

void TProjektiKuuGraafik::InitDBParams()
{
    m_objFilter = m_grObject ? QStringLiteral("(Projekt=") + id(m_grObject) + QStringLiteral(")AND") : QStringLiteral("(Projekt IS NULL)AND");
    m_itemTable = ItemiTabel;
    const QString lepingult = m_grObject ? QStringLiteral("(TLProjekt=") + id(m_grObject) + u')' : QStringLiteral("(TLProjekt IS NULL)");
    m_itemFilter = u'(' + lepingult + QStringLiteral("AND") + lepinguVaartusega(QStringLiteral("Projekt")) + u')';
    if (m_grObject)
        m_itemFilter = u'(' + m_itemFilter + QStringLiteral("OR") + tegevusega(QStringLiteral("Projekt=") + id(m_grObject)) + u')';
    m_itemFilter += QStringLiteral("AND");
    // Over the tables: the contract's items that take its project, and others' items with an activity of the
    // project; an item of the project's contract whose activities all have projects of their own comes by its
    // activity, so the other items are those that do not take the contract's project.
    const QString lepingu = m_grObject ? QStringLiteral("L.Projekt = ") + id(m_grObject) : QStringLiteral("L.Projekt IS NULL");
    m_lepinguTingimus = lepingu + QStringLiteral(" AND ") + lepinguVaartusegaTabelis(QStringLiteral("Projekt"));
    if (m_grObject) {
        m_teisedLepingud = QStringLiteral("L.Projekt IS DISTINCT FROM ") + id(m_grObject)
                         + QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood A WHERE A.Graafik = G.UID AND A.Projekt IS NULL)");
        m_tegevuseTingimus = QStringLiteral("T.Projekt = ") + id(m_grObject);
    }
}

Ref<IBOList> TTeamiKuuGraafik::GetVahetusedKasutusel()
{
    const TDateTime algus = m_paev0 + 1.0;
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOVahetus::iid(), m_dbTable, QStringLiteral("Vahetus"));
    list->Load(m_objFilter + list->GetFilterBuilder()->InDateTimeRange(QStringLiteral("AlgHetk"), QStringLiteral("LopHetk"), algus,
                                                                       algus + m_paevi),
               QString(), true);
    return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
}

void TTeamiKuuGraafik::InitDBParams()
{
    // Every item of a contract with a membership row in the team, whatever the membership's period. The
    // membership is a subquery, not a join: the source stays the view, whose rows fill whole items at once.
    m_objFilter = m_grObject ? QStringLiteral("(Tooleping IN (SELECT Tooleping FROM TAB_TeamMembers WHERE Team=") + id(m_grObject)
                                   + QStringLiteral("))AND")
                             : QStringLiteral("(Tooleping IN (SELECT Tooleping FROM TAB_TeamMembers WHERE Team IS NULL))AND");
    m_itemTable = ItemiTabel;
    m_itemFilter = m_objFilter;
    m_lepinguTingimus = m_grObject ? QStringLiteral("L.UID IN (SELECT Tooleping FROM TAB_TeamMembers WHERE Team = ") + id(m_grObject) + u')'
                                   : QStringLiteral("L.UID IN (SELECT Tooleping FROM TAB_TeamMembers WHERE Team IS NULL)");
}
