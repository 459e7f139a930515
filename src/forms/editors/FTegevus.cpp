/*
 * Edits one activity: its type, its times, pay type, unit, department, project and analytics
 * codes. Six time controls describe the same start, end and length, so a change in one goes with
 * the frame (raam) of shift and type to the time rules, and their answer is written back to all
 * six while m_quiet mutes the change handlers. Choosing a type also places the times and enables
 * or disables the clocks and the interval. DoValidateTegevus runs the editor's checks and then the
 * object's own, turning its errors into one message.
 */
#include "forms/editors/FTegevus.h"

#include "forms/editors/EditorTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/base/FieldBinder.h"
#include "opf/IniFile.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/TabOrder.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOTyypGr.h"
#include "schedule/cBaseTegevuseKestus.h"
#include "store/cWEXQuerys.h"

#include <QScopeGuard>
#include <QSpinBox>
#include <QTreeView>

#include <cmath>

namespace {

// Type IDs treated specially here: EnneVahetust has its start counted back from the shift start,
// and PyhadeeelneLyhendus is questioned on a day that is not before a holiday.
constexpr TBOID EnneVahetust = 10;
constexpr TBOID PyhadeeelneLyhendus = 1;

// The owner with a shift and activities that bo belongs to; null when bo has no owner or the owner
// is of another kind. The type picker, raam and DoPrepareForEditing branch on it.
Ref<IVahetusToodega> omanik(IBOBase* bo)
{
    auto* owned = supports<IOwnedBO>(bo);
    return owned ? Ref<IVahetusToodega>(supports<IVahetusToodega>(owned->GetOwner())) : Ref<IVahetusToodega>();
}

}  // namespace

// Keeps the order of the user's list and drops numbers outside tiiAlgKell to tiiKestusMinut before
// the cast. Duplicates stay; applyTabOrder skips them when it builds its chain.
void IntArrToTooIItmArr(const TIntegerArray& ints, TTooInputItemArray& items)
{
    items.clear();
    for (const qint32 value : ints)
        if (value >= tiiAlgKell && value <= tiiKestusMinut)
            items << static_cast<TTooInputItem>(value);
}

// False also when there is nothing to ask: no item, no date, no SysOptions or no parameters for
// that month. CanSaveBO and DoValidateTegevus both use it to keep activities of a locked month
// from being saved.
bool OnKuuLukus(IBOGraafikuItm* item)
{
    if (!item || isEmptyDate(item->GetKuupaev()) || !SysOptions)
        return false;
    const Ref<ICalcParameter> params = SysOptions->GetKuuCalcParameetrid(item->GetKuupaev());
    return params && params->GetLukus();
}

TFTegevusWnd::TFTegevusWnd(QWidget* host, const QUuid&) : TFBaseDataWnd(host, IBOTegevuseKestus::iid())
{
    TFieldBinder& f = Fields();
    const auto tegevus = [](IBOBase* bo) { return supports<IBOTegevus>(bo); };

    CETegevus = f.Picker(QStringLiteral("CETegevus"), QStringLiteral("&Tegevus"), QStringLiteral("Tooliik"),
                         IBOTooLiik::iid())
                    .Required();
    // Start and interval in one row, end and length in the next. The time rules write all six and the
    // object takes the interval and the length only (DoCollectData); the type, shown first, places them.
    // Clocks the rules read as they are typed: a time that is not whole is theirs to leave alone.
    const auto newClock = [this](const char* name) {
        auto* edit = new TClockEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(60);
        return edit;
    };
    // This one field stands for all six times on show and clear: its OnShow and OnClear fill the
    // others too, so the rest have no such handlers.
    EAlgKell = f.Widget(newClock("EAlgKell"), QStringLiteral("&Alates"), false)
                   .Hint(QStringLiteral("Tegevuse alguskellaaeg"))
                   .OnShow([this](IBOBase* bo) { showAjad(bo); })
                   .OnClear([this] { setAjad({}); });
    SEIntervall = f.Unplaced().HoursMinutes(QStringLiteral("SEIntervall"), QStringLiteral("Alg &intervall"), {}, 0, 23)
                      .Hint(QStringLiteral("Tegevuse algusaja intervall vahetuse algusest"));
    ELopKell = f.Widget(newClock("ELopKell"), QStringLiteral("K&uni"), false)
                   .Hint(QStringLiteral("Tegevuse lõppkellaaeg"));
    SEKestus = f.Unplaced().HoursMinutes(QStringLiteral("SEKestus"), QStringLiteral("&Kestus"), {}, 0, 24)
                   .Hint(QStringLiteral("Tegevuse kestus (pikkus tundides ja minutites)"));
    f.Row({QStringLiteral("EAlgKell"), QStringLiteral("SEIntervall")});
    f.Row({QStringLiteral("ELopKell"), QStringLiteral("SEKestus")});
    SEIntervall->SetPartNames(QStringLiteral("SEHours"), QStringLiteral("SEMins"));
    SEIntervall->SetPartHints(QStringLiteral("Algintervalli tunnid"), QStringLiteral("Algintervalli minutid"));
    SEKestus->SetPartNames(QStringLiteral("SEKestusH"), QStringLiteral("SEKestusM"));
    SEKestus->SetPartHints(QStringLiteral("Kestuse tunnid"), QStringLiteral("Kestuse minutid"));
    SEHours = SEIntervall->Hours();
    SEMins = SEIntervall->Mins();
    SEKestusH = SEKestus->Hours();
    SEKestusM = SEKestus->Mins();

    CETasuliik = f.Picker(QStringLiteral("CETasuliik"), QStringLiteral("Tasu&liik"), QStringLiteral("Tasuliik"),
                          IBOTasuliik::iid());
    // Unit, department and project belong to schedule activities; a project is chosen among those active
    // on the item's date, so without an item there is none.
    CEAllyksus = f.Picker(QStringLiteral("CEAllyksus"), QStringLiteral("Allük&sus"), QStringLiteral("Allyksus"),
                          IBOAllyksus::iid())
                     .For(tegevus);
    CEOsakond = f.Picker(QStringLiteral("CEOsakond"), QStringLiteral("&Jaoskond"), QStringLiteral("Osakond"),
                         IBOOsakond::iid())
                    .For(tegevus);
    CEProjekt = f.Picker(QStringLiteral("CEProjekt"), QStringLiteral("&Projekt"), QStringLiteral("Projekt"),
                         IBOProjekt::iid())
                    .Hint(QStringLiteral("Projekt mille raames töö teostati"))
                    .For([tegevus](IBOBase* bo) { return tegevus(bo) && tegevus(bo)->GetGraafik(); });
    VTAnalyytika = new TAnalyticsCodesEdit(this);
    VTAnalyytika->setObjectName(QStringLiteral("PnlAnalyytika"));
    VTAnalyytika->SetDefineGroupEditor(AnalyytikaGruppEditor());
    const auto analyytika = f.Widget(VTAnalyytika, QStringLiteral("A&nalüütika"))
                                .For([](IBOBase* bo) { return supports<IAnalyticsOwner>(bo) != nullptr; })
                                .OnShow([this](IBOBase* bo) {
                                    VTAnalyytika->SetList(supports<IAnalyticsOwner>(bo)->GetAnalyytika_IAO());
                                })
                                .OnClear([this] { VTAnalyytika->SetList({}); });
    analyytika.label()->setBuddy(VTAnalyytika->VTAnalyytika());

    connect(CETegevus, &TPickerEdit::objectChanged, this, [this] { tooliikMuutus(); });
    connect(CETegevus, &TPickerEdit::userChanged, this, [this] {
        if (!CETegevus->IsEmpty())
            if (QWidget* next = afterTooliik())
                next->setFocus(Qt::OtherFocusReason);
    });
    // textChanged fires for typing and for setText alike, so the rules' own writes come back here
    // as well; kellaMuutus stops them by m_quiet.
    connect(EAlgKell, &QLineEdit::textChanged, this, [this] { kellaMuutus(EAlgKell, tiiAlgKell); });
    connect(ELopKell, &QLineEdit::textChanged, this, [this] { kellaMuutus(ELopKell, tiiLopKell); });
    const auto part = [this](THoursMinutesEdit* edit, TTooInputItem hours, TTooInputItem minutes) {
        connect(edit, &THoursMinutesEdit::hoursChanged, this, [this, hours](int v) { aegMuutus(hours, QString::number(v)); });
        connect(edit, &THoursMinutesEdit::minsChanged, this, [this, minutes](int v) { aegMuutus(minutes, QString::number(v)); });
    };
    part(SEIntervall, tiiAlgTund, tiiAlgMinut);
    part(SEKestus, tiiKestusTund, tiiKestusMinut);

    // Only the types that the owner allows are offered; without an owner, or without its list, no
    // list opens and the pick returns false.
    CETegevus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        const Ref<IBOBase> current = GetCurrentBO();
        Ref<IVahetusToodega> owner = omanik(current.get());
        const Ref<IBOList> lubatud = owner ? owner->LubatudTooliigid() : Ref<IBOList>();
        return lubatud && SelectFromFilterListDlg(lubatud, text, false, bo);
    });
    CETasuliik->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        return SelectFromFilterListDlg(EnsureWEXQuerys().GetTasuliigid(), text, true, bo);
    });
    CEAllyksus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        if (const Ref<IBOGraafikuItm> i = item(); i && !isEmptyDate(i->GetKuupaev()))
            return ::SelectAllyksus(text, bo, i->GetKuupaev());
        const bool add = CurrentSysUser && CurrentSysUser->GetLPKAllyksused() == lpkAll;
        return SelectFromFilterListDlg(EnsureWEXQuerys().GetAllyksused(), text, add, bo);
    });
    CEOsakond->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        if (!m_osakonnad) {
            Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOOsakond::iid(), false);
            list->Load({}, QStringLiteral("[Name]"), false);
            m_osakonnad = Ref<IBOList>(list.get());
        }
        const bool add = CurrentSysUser && CurrentSysUser->GetLPKOsakonnad() == lpkAll;
        return SelectFromFilterListDlg(m_osakonnad, text, add, bo);
    });
    // m_projektid is filled by LoadHelperData, and only for an activity with an item; until then
    // the pick returns false without opening a list.
    CEProjekt->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        return m_projektid && SelectFromFilterListDlg(m_projektid, text, false, bo);
    });

    applyTabOrder();
    // The times follow the order the user chose, not the form's.
    SetOwnTabOrder(this);
}

QUuid TFTegevusWnd::GetBOGUID() const { return IBOTegevuseKestus::iid(); }

// Turns the stored start interval and length into the six fields. An interval of 135 minutes gives
// 2 h 15 min; a negative one goes in as 0 h 0 min, though for the type EnneVahetust the start
// clock is still filled. The end clock is passed on as it stands, and what KestuseMuutus makes of
// the whole set is what gets shown.
void TFTegevusWnd::showAjad(IBOBase* bo)
{
    auto* t = supports<IBOTegevuseKestus>(bo);
    if (!t)
        return;
    TTegevuseAjad ajad;
    const int intervall = t->GetAlgIntervall();
    // An unset start (-1) shows nothing; work before the shift starts before it.
    const bool algus = !isEmptyDate(t->GetBigBangTime()) && (intervall >= 0 || TooliigiID(t) == EnneVahetust);
    ajad.algKell = algus ? KellaTekst(PaevaMinut(t->GetAlgKell())) : QString();
    ajad.algTund = std::max(intervall, 0) / 60;
    ajad.algMinut = std::max(intervall, 0) % 60;
    ajad.kestusTund = t->GetKestusHours();
    ajad.kestusMinut = t->GetKestusMins();
    ajad.lopKell = Ajad().lopKell;
    setAjad(KestuseMuutus(raam(), ajad));
}

// Builds one chain of controls and links each neighbouring pair. With the user's order
// {tiiLopKell, tiiAlgKell} it runs type, end clock, start clock, the four remaining time fields,
// then pay type onwards. Those four take focus by click only, so Tab passes over them. An empty
// order makes all six tab stops, in the order of the list all.
void TFTegevusWnd::applyTabOrder()
{
    IntArrToTooIItmArr(SysSetup ? SysSetup->GetTegevusDlgTabOrd() : TIntegerArray(), m_tabOrder);
    const QList<TTooInputItem> all{tiiAlgKell, tiiAlgTund, tiiAlgMinut, tiiLopKell, tiiKestusTund, tiiKestusMinut};
    // The type first, then the listed time fields in the user's order, then the rest as designed.
    QList<QWidget*> chain{CETegevus};
    for (const TTooInputItem item : m_tabOrder.isEmpty() ? all : m_tabOrder)
        if (!chain.contains(TimeControl(item)))
            chain << TimeControl(item);
    for (const TTooInputItem item : all) {
        QWidget* control = TimeControl(item);
        const bool stop = m_tabOrder.isEmpty() || m_tabOrder.contains(item);
        control->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        if (!stop)
            chain << control;
    }
    chain << CETasuliik << CEAllyksus << CEOsakond << CEProjekt << VTAnalyytika->VTAnalyytika();
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QWidget* TFTegevusWnd::TimeControl(TTooInputItem item) const
{
    switch (item) {
    case tiiAlgKell: return EAlgKell;
    case tiiAlgTund: return SEHours;
    case tiiAlgMinut: return SEMins;
    case tiiLopKell: return ELopKell;
    case tiiKestusTund: return SEKestusH;
    case tiiKestusMinut: return SEKestusM;
    }
    return nullptr;
}

Ref<IBOGraafikuItm> TFTegevusWnd::item() const
{
    auto* t = supports<IBOTegevus>(GetCurrentBO().get());
    return t ? t->GetGraafik() : Ref<IBOGraafikuItm>();
}

// Rows and the focus path are fitted to the new object before the base class takes it over. The
// pay type leads to the unit for a schedule activity, else straight to the codes; the department
// skips the project when there is no item. For an object without analytics codes, codes is null
// and that step has no target.
void TFTegevusWnd::SetCurrentBO(const Ref<IBOBase>& bo)
{
    Fields().FitRows(bo.get());
    // A pick moves on to the next field shown.
    QWidget* codes = supports<IAnalyticsOwner>(bo.get()) ? VTAnalyytika->VTAnalyytika() : nullptr;
    const bool tegevus = supports<IBOTegevus>(bo.get()) != nullptr;
    const bool projekt = tegevus && supports<IBOTegevus>(bo.get())->GetGraafik();
    CETasuliik->SetNextFocus(tegevus ? CEAllyksus : codes);
    CEAllyksus->SetNextFocus(CEOsakond);
    CEOsakond->SetNextFocus(projekt ? CEProjekt : codes);
    CEProjekt->SetNextFocus(codes);
    TFBaseDataWnd::SetCurrentBO(bo);
}

// Collects what the time rules need besides the fields: the reference time, the type, the work
// start and, for an item with a shift, the shift's length and the holiday shortening. The
// shortening comes from the contract's TooHMeetod, or without one from the parameters of the
// item's month. Parts that don't apply keep the defaults of TTegevuseRaam. The type is read from
// the picker and not from the object, so a new pick counts before it is collected.
TTegevuseRaam TFTegevusWnd::raam() const
{
    TTegevuseRaam r;
    const Ref<IBOBase> bo = GetCurrentBO();
    if (auto* t = supports<IBOTegevuseKestus>(bo.get()))
        r.viide = PaevaMinut(t->GetBigBangTime());
    const Ref<IBOTooLiik> tooliik = CETegevus->ObjectAs<IBOTooLiik>();
    r.tooliik = tooliik ? tooliik->GetID() : 0;
    r.vahendab = tooliik && tooliik->GetVahendabTootunde();
    if (const Ref<IVahetusToodega> owner = omanik(bo.get())) {
        const Ref<IBOVahetus> vahetus = owner->GetVahetus();
        r.tegevustePaev = VahetuseLiigiID(vahetus.get()) == TegevustePaevaLiik;
        r.tooAlgus = PaevaMinut(owner->GetTooAlgKell());
    }
    if (const Ref<IBOGraafikuItm> i = item()) {
        if (const Ref<IBOVahetus> vahetus = i->GetVahetus()) {
            r.paigutatav = true;
            r.vahetuseKestus = vahetus->GetKestus();
            const Ref<IBOTooleping> leping = i->GetTooleping();
            const Ref<IBOTooHMeetod> meetod = leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
            if (meetod)
                r.lyhendus = meetod->GetPyhadeLyhendus();
            else if (const Ref<ICalcParameter> params = SysOptions && !isEmptyDate(i->GetKuupaev())
                                                            ? SysOptions->GetKuuCalcParameetrid(i->GetKuupaev())
                                                            : Ref<ICalcParameter>())
                r.lyhendus = params->GetPyhadeLyhendus();
        }
    }
    return r;
}

TTegevuseAjad TFTegevusWnd::Ajad() const
{
    return {EAlgKell->text(), SEHours->value(), SEMins->value(), ELopKell->text(), SEKestusH->value(), SEKestusM->value()};
}

void TFTegevusWnd::setAjad(const TTegevuseAjad& ajad)
{
    // The rules' own writes run no rule back.
    ++m_quiet;
    // m_quiet is a counter and not a flag, because DoClearControls holds it around a call that
    // ends up here; the guard goes back to that level and not to zero. The texts are set only when
    // they differ, since setText would move the caret even for an equal text.
    const auto back = qScopeGuard([this] { --m_quiet; });
    if (EAlgKell->text() != ajad.algKell)
        EAlgKell->setText(ajad.algKell);
    if (ELopKell->text() != ajad.lopKell)
        ELopKell->setText(ajad.lopKell);
    SEIntervall->SetMinutes(ajad.algTund * 60 + ajad.algMinut);
    SEKestus->SetMinutes(ajad.kestusTund * 60 + ajad.kestusMinut);
}

void TFTegevusWnd::aegMuutus(TTooInputItem field, const QString& text)
{
    if (m_quiet > 0)
        return;
    setAjad(TegevuseAegMuutus(raam(), Ajad(), field, text));
}

void TFTegevusWnd::kellaMuutus(TClockEdit* edit, TTooInputItem field)
{
    if (m_quiet > 0)
        return;
    // The caret is read before the rules run, since a setText moves it to the end. With "08:30"
    // typed to its end the caret is at 5 and the focus moves on; with the caret at 3 the character
    // "3" is selected, so the next key replaces it. A KellaMinutid below zero leaves caret and
    // focus alone.
    const int caret = edit->cursorPosition();
    const QString typed = edit->text();
    aegMuutus(field, typed);
    if (!edit->hasFocus() || KellaMinutid(typed) < 0)
        return;
    // As in a fixed "hh:mm" field: the caret stays with the next character ready to be typed over, and
    // a complete time moves on.
    if (caret >= 5)
        focusNextChild();
    else
        edit->setSelection(caret, 1);
}

// A pay type already chosen is kept; only an empty one is filled from the type. The times are
// placed even while m_quiet is raised, because placeTimes writes through setAjad and not through
// aegMuutus.
void TFTegevusWnd::tooliikMuutus()
{
    const Ref<IBOTooLiik> tooliik = CETegevus->ObjectAs<IBOTooLiik>();
    if (tooliik && CETasuliik->IsEmpty())
        if (const Ref<IBOTasuliik> tasuliik = tooliik->GetTasuliik())
            CETasuliik->SetObject(Ref<IBOBase>(tasuliik.get()));
    placeTimes();
}

// The enabled states are set on each call, the values only when the rules changed them. The length
// is not among the fields switched here, so it stays as it is for any type.
void TFTegevusWnd::placeTimes()
{
    const TTegevusePaigutus p = PaigutaTyybiJargi(raam(), Ajad());
    Fields().SetEnabled(QStringLiteral("EAlgKell"), p.algusLubatud);
    Fields().SetEnabled(QStringLiteral("SEIntervall"), p.intervallLubatud);
    Fields().SetEnabled(QStringLiteral("ELopKell"), p.lopLubatud);
    if (!(p.ajad == Ajad()))
        setAjad(p.ajad);
}

QWidget* TFTegevusWnd::afterTooliik() const
{
    if (EAlgKell->isEnabled())
        return EAlgKell;
    return ELopKell->isEnabled() ? ELopKell : nullptr;
}

void TFTegevusWnd::SetTooliik(IBOTooLiik* tooliik) { CETegevus->SetObject(Ref<IBOBase>(tooliik)); }

void TFTegevusWnd::SetTasuliik(IBOTasuliik* tasuliik)
{
    if (CETasuliik->Object().get() != static_cast<IBOBase*>(tasuliik))
        CETasuliik->SetObject(Ref<IBOBase>(tasuliik));
}

void TFTegevusWnd::SetAllyksus(IBOAllyksus* allyksus) { CEAllyksus->SetObject(Ref<IBOBase>(allyksus)); }
void TFTegevusWnd::SetOsakond(IBOOsakond* osakond) { CEOsakond->SetObject(Ref<IBOBase>(osakond)); }
void TFTegevusWnd::SetProjekt(IBOProjekt* projekt) { CEProjekt->SetObject(Ref<IBOBase>(projekt)); }

void TFTegevusWnd::SelectTooliik(const QString& text) { CETegevus->Pick(text); }
void TFTegevusWnd::SelectTasuliik(const QString& text) { CETasuliik->Pick(text); }
void TFTegevusWnd::SelectAllyksus(const QString& text) { CEAllyksus->Pick(text); }
void TFTegevusWnd::SelectOsakond(const QString& text) { CEOsakond->Pick(text); }
void TFTegevusWnd::SelectProjekt(const QString& text) { CEProjekt->Pick(text); }

void TFTegevusWnd::DoClearControls()
{
    ++m_quiet;
    const auto back = qScopeGuard([this] { --m_quiet; });
    TFBaseDataWnd::DoClearControls();
    placeTimes();
}

// The handlers are muted only while the fields are being filled; otherwise each field shown would
// run the rules on a half-filled set. The focus moves after the guard has ended, and only in a
// visible window.
void TFTegevusWnd::DoShowBO(IBOBase* bo)
{
    {
        ++m_quiet;
        const auto back = qScopeGuard([this] { --m_quiet; });
        TFBaseDataWnd::DoShowBO(bo);
    }
    if (!CETegevus->IsEmpty() && EAlgKell->isEnabled() && isVisible())
        EAlgKell->setFocus();
}

void TFTegevusWnd::DoCollectData(IBOBase* bo)
{
    // The base call comes first because TooliigiID(t) below must see the newly picked type. 90
    // minutes of work before the shift give an interval of -90; other types store the interval
    // field as shown.
    TFBaseDataWnd::DoCollectData(bo);  // type, pay type, unit, department, project, codes
    auto* t = supports<IBOTegevuseKestus>(bo);
    if (!t)
        return;
    const TTegevuseAjad ajad = Ajad();
    t->SetKestus(static_cast<quint16>(ajad.kestus()));
    // Work before the shift ends exactly where the shift starts.
    t->SetAlgIntervall(TooliigiID(t) == EnneVahetust ? -ajad.kestus() : ajad.intervall());
}

// A length of zero counts as not filled in, like a missing type, and an activity in a locked month
// can't be saved whatever its fields hold.
bool TFTegevusWnd::CanSaveBO() const
{
    if (!TFBaseDataWnd::CanSaveBO() || CETegevus->IsEmpty() || SEKestus->Minutes() == 0)
        return false;
    return !OnKuuLukus(item().get());
}

// A new activity starts where the latest one of its item ends: after one ending at minute 480 the
// interval is 480. On an activities day an end at 1440 or later gives 0 instead. A project already
// set is kept; otherwise the main window's current one is taken, with or without an item.
void TFTegevusWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    auto* t = supports<IBOTegevus>(bo);
    if (!t)
        return;
    if (const Ref<IBOGraafikuItm> i = t->GetGraafik()) {
        if (const Ref<IBOTegevuseKestus> viimane = i->GetTegevused()->GetHiliseimTegevus()) {
            int intervall = viimane->GetLopIntervall();
            // On an activities day the next day's start is the day's own.
            if (VahetuseLiigiID(i->GetVahetus().get()) == TegevustePaevaLiik && intervall >= 1440)
                intervall = 0;
            t->SetAlgIntervall(intervall);
        }
    }
    if (!t->GetProjekt())
        t->SetProjekt(MainWnd().GetCurrentProjekt().get());
}

void TFTegevusWnd::DoPrepareForEditing(IBOBase* bo)
{
    // An activity of a shift with activities lives in its owner's list until the owner is saved: reading
    // it again would drop what an earlier edit left there.
    if (omanik(bo))
        return;
    TFBaseDataWnd::DoPrepareForEditing(bo);
}

void TFTegevusWnd::LoadHelperData()
{
    TFBaseDataWnd::LoadHelperData();
    // Once per window: the projects active on the item's date.
    if (const Ref<IBOGraafikuItm> i = item(); i && !m_projektid)
        m_projektid = EnsureWEXQuerys().GetAktiivsedProjektid(i->GetKuupaev());
}

// With a type chosen the focus goes to the first enabled clock; with neither clock enabled, or no
// type yet, it goes to the type.
void TFTegevusWnd::DoFocusFirstDataControl()
{
    if (!CETegevus->IsEmpty())
        if (QWidget* next = afterTooliik()) {
            next->setFocus();
            return;
        }
    CETegevus->setFocus();
}

bool TFTegevusWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    auto* t = supports<IBOTegevus>(bo);
    const Ref<IBOGraafikuItm> i = t ? t->GetGraafik() : Ref<IBOGraafikuItm>();
    // The question is put only for the type PyhadeeelneLyhendus, on a dated item, when the
    // calendar is there and says that the day is not before a holiday; all other cases pass. No
    // takes the type off the object and fails the validation, Yes accepts it as it is.
    if (!i || TooliigiID(t) != PyhadeeelneLyhendus || isEmptyDate(i->GetKuupaev()) || !WorkTimeCalendar
        || WorkTimeCalendar->OnPyhadeeelnePaev(i->GetKuupaev()))
        return true;
    const QString text = ActivityText(QStringLiteral("Valitud tööliik on mõeldud pühadeelse (seadusega) lühendatud tööpäeva "
                                                     "märkimiseks. %1 ei ole pühadeelne päev. Kas oled kindel, et valisid "
                                                     "õige tööliigi?"))
                             .arg(FormDateText(QStringLiteral("dddd, d mmmm yyyy"), i->GetKuupaev()));
    if (AskYesNo(text, this))
        return true;
    t->SetTooliik(nullptr);
    return false;
}

void TFTegevusWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, ActivityEnglishTexts());
}

void TFTegevusWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseDataWnd::DoLoadFormSetup(ini, section);
    VTAnalyytika->LoadSetup(ini, section);
}

void TFTegevusWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseDataWnd::DoSaveFormSetup(ini, section);
    VTAnalyytika->SaveSetup(ini, section);
}

// A null editor or activity, a locked month and a failed editor check all give ok = false with an
// empty message; the message is filled only when the object's own IsValid fails.
void DoValidateTegevus(TFTegevusWnd* editor, IBOTegevuseKestus* tegevus, bool& ok, QString& message)
{
    message.clear();
    // An open month first: the dialog's button may have been pressed before it knew.
    auto* ajakava = supports<IBOTegevus>(tegevus);
    ok = editor && tegevus && !(ajakava && OnKuuLukus(ajakava->GetGraafik().get())) && editor->ValidateGUI(tegevus);
    if (!ok)
        return;
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    ok = tegevus->IsValid(errors);
    if (ok)
        return;
    message = ActivityText(QStringLiteral("Tegevuse salvestamine ei õnnestunud kuna:\r\n\r\n"));
    for (int i = 0; i < errors->GetCount(); ++i) {
        const Ref<IBOErrorInfo> error = errors->GetItem(i);
        QString text = error->GetMessage();
        // A missing required property gets a sentence of its own, found by property name without
        // regard to case. An unlisted property, or another kind of error, keeps the text the
        // object gave.
        if (error->GetErrorKind() == bekRequired) {
            const QString prop = error->GetPropName();
            const auto is = [&](const char* name) { return prop.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
            if (is("Kestus"))
                text = ActivityText(QStringLiteral("tegevuse kestus peab olema määratud. Palun sisesta tegevuse alguse ja lõpu kellaajad"));
            else if (is("Tooliik"))
                text = ActivityText(QStringLiteral("tegevuse nimi peab olema määratud, palun vali see nimekirjast"));
            else if (is("Graafik"))
                text = ActivityText(QStringLiteral("peab olema määratud mis graafiku päeva alla antud tegevus kuulub"));
            else if (is("AlgIntervall"))
                text = ActivityText(QStringLiteral("tegevuse alguskellaaeg peab olema määratud"));
        }
        message += QStringLiteral("\t - ") + text + QStringLiteral(";\r\n\r\n");
    }
    message = message.trimmed();  // blanks and line breaks at both ends
}
