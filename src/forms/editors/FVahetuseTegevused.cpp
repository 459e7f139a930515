/*
 * Edits the shift of the current object together with the activities that the object holds. The
 * picked shift lives in the CEVahetus field until DoCollectData writes it to the object, while
 * activities are added, changed and deleted directly in the object's own list. DoSetVahetus joins
 * the two: it sets the field, enables the list for a working-day shift and has refreshRows fill
 * the rows. A template goes another way, copying its shift and activities into the object, which
 * is then shown again.
 */
#include "forms/editors/FVahetuseTegevused.h"

#include "domain/RunGlobals.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"
#include "forms/base/BOListModel.h"
#include "forms/base/DataDlgs.h"
#include "forms/editors/FTegevus.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/ObjectListView.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/DateFormat.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"

#include <QAction>
#include <QBoxLayout>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A missing shift and a shift without a kind both count as no working day.
bool onToopaev(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && liik->GetOnToopaev();
}

}  // namespace

// The activities of the shift: start, end, length, type and (for schedule items) project.
class TTegevusteModel : public TBOListModel {
public:
    explicit TTegevusteModel(QObject* parent) : TBOListModel(parent)
    {
        AddColumns(FormUILanguage() == uilEnglish
                       ? QStringLiteral("\"From,AlgKell,55\",\"Till,LopKell,55\",\"Duration,Kestus,60\","
                                        "\"Activity,Tooliik,85,1\",\"Project,Projekt,100\"")
                       : QStringLiteral("\"Alates,AlgKell,55\",\"Kuni,LopKell,55\",\"Kestus,Kestus,60\","
                                        "\"Tegevus,Tooliik,85,1\",\"Projekt,Projekt,100\""));
    }

    // The values are positions in the column texts above, so a column moved there must move here
    // and in both languages. data() and the hiding of the project column rely on them.
    enum Column { ColAlates, ColKuni, ColKestus, ColTegevus, ColProjekt };

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole && index.column() <= ColKestus)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // The tooltip gets the same text as the cell, so a text cut by a narrow column can still
        // be read in full.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return TBOListModel::data(index, role);
        auto* t = supports<IBOTegevuseKestus>(GetBO(index.row()).get());
        if (!t)
            return {};
        switch (index.column()) {
        case ColAlates: return formatDateTime(QStringLiteral("hh:nn"), t->GetAlgKell());
        case ColKuni: return formatDateTime(QStringLiteral("hh:nn"), t->GetLopKell());
        case ColKestus: return TFBaseChildWnd::MakeMinsToTimeStr(t->GetKestus());
        case ColTegevus: {
            const Ref<IBOTooLiik> liik = t->GetTooliik();
            return liik ? liik->Description() : QString();
        }
        case ColProjekt: {
            // The project belongs to IBOTegevus alone; other kinds of activity pass the same model
            // and get an empty cell.
            auto* tegevus = supports<IBOTegevus>(t);
            const Ref<IBOProjekt> projekt = tegevus ? tegevus->GetProjekt() : Ref<IBOProjekt>();
            return projekt ? projekt->GetName() : QString();
        }
        default: return {};
        }
    }
};

namespace {

// The editor's texts in the interface language.
QString keeles(const QString& text)
{
    static const TEnglishTexts english{
        {QStringLiteral("&Vahetus"), QStringLiteral("&Shift")},
        {QStringLiteral("Lisa tegevus"), QStringLiteral("Add activity")},
        {QStringLiteral("Muuda tegevust"), QStringLiteral("Edit activity")},
        {QStringLiteral("Kustuta tegevus"), QStringLiteral("Delete activity")},
        {QStringLiteral("Kas tõesti soovid tegevust \"%1\" kustutada?"), QStringLiteral("Do you really want to delete the activity \"%1\"?")}};
    return InUILanguage(english, text);
}

}  // namespace

TFVahetuseTegevusedWnd::TFVahetuseTegevusedWnd(QWidget* host, const QUuid& type)
    : TFBaseDataWnd(host, type.isNull() ? IVahetusToodega::iid() : type)
{
    setWindowTitle(QStringLiteral("FVahetuseTegevusedWnd"));
    TFieldBinder& f = Fields();
    // The three handlers are empty because this window moves the shift itself: DoShowBO shows it,
    // DoCollectData collects it and DoClearControls clears it.
    CEVahetus = f.Picker(QStringLiteral("CEVahetus"), keeles(QStringLiteral("&Vahetus")), {}, IBOVahetus::iid())
                    .OnShow([](IBOBase*) {})
                    .OnCollect([](IBOBase*) {})
                    .OnClear([] {});
    // Every key opens the template picker without a search text; the picker does its own choosing.
    CEVahetus->SetPicker([this](const QString&, Ref<IBOBase>&) {
        DoSelectVahetus();
        return false;
    });
    // A change made by the user takes the same way as one made by code, so the list is enabled and
    // filled to match the new shift.
    connect(CEVahetus, &TPickerEdit::userChanged, this, [this] { DoSetVahetus(CEVahetus->ObjectAs<IBOVahetus>().get()); });

    m_model = new TTegevusteModel(this);
    VTTood = NewObjectListView(this);
    VTTood->setObjectName(QStringLiteral("VTTood"));
    VTTood->setModel(m_model);
    ApplyColumnWidths(VTTood, m_model->Columns());
    // The list stays disabled until DoSetVahetus is given a shift of a working day.
    VTTood->setEnabled(false);
    TActionList* tood = f.List(VTTood);
    ActAddToo = tood->Add(QStringLiteral("ActAddToo"), keeles(QStringLiteral("Lisa tegevus")), {}, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActEditToo = tood->Add(QStringLiteral("ActEditToo"), keeles(QStringLiteral("Muuda tegevust")), {}, QKeySequence(Qt::Key_F2));
    ActDelToo = tood->Add(QStringLiteral("ActDelToo"), keeles(QStringLiteral("Kustuta tegevus")), {}, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    tood->SetEditAction(ActEditToo);
    // The buttons under the list, as they were designed.
    static_cast<QBoxLayout*>(tood->Part()->layout())->addWidget(tood->ButtonRow());
    AddOwnActions(tood->Actions());
    resize(360, 260);
}

TFVahetuseTegevusedWnd::~TFVahetuseTegevusedWnd() = default;

// Gives null when there is no current object or it holds no activities, so callers test the result
// before use.
IVahetusToodega* TFVahetuseTegevusedWnd::current() const { return supports<IVahetusToodega>(GetCurrentBO().get()); }

// Reads the field and not the object, so until DoCollectData runs the two may hold different
// shifts.
Ref<IBOVahetus> TFVahetuseTegevusedWnd::GetVahetus() const { return CEVahetus->ObjectAs<IBOVahetus>(); }

bool TFVahetuseTegevusedWnd::avatud() const { return !OnKuuLukus(supports<IBOGraafikuItm>(GetCurrentBO().get())); }

// Follows the shift picked in the field, even one not yet collected into the object.
bool TFVahetuseTegevusedWnd::toopaev() const { return onToopaev(GetVahetus().get()); }

void TFVahetuseTegevusedWnd::SetCurrentBO(const Ref<IBOBase>& bo)
{
    auto* vt = supports<IVahetusToodega>(bo.get());
    const Ref<ITegevusteList> tood = vt ? vt->GetTegevused() : Ref<ITegevusteList>();
    // The type of the list's items decides, not the type of the object; an object without a list
    // hides the column too.
    VTTood->setColumnHidden(TTegevusteModel::ColProjekt, !tood || tood->GetBOGUID() != IBOTegevus::iid());
    TFBaseDataWnd::SetCurrentBO(bo);
}

// Depends on both the current object and the picked shift, so it must run after either changes.
// For a shift that is not a working day's the view is emptied, but the activities stay in the
// object.
void TFVahetuseTegevusedWnd::refreshRows()
{
    IVahetusToodega* vt = current();
    // The list shows activities only while the shift is a working day's.
    m_model->SetList(vt && toopaev() ? Ref<IBOList>(vt->GetTegevused().get()) : Ref<IBOList>());
}

void TFVahetuseTegevusedWnd::DoSetVahetus(IBOVahetus* vahetus)
{
    // The field must hold the new shift before refreshRows, which reads it back through toopaev().
    // When the user made the change the field already holds it and is not set again.
    if (CEVahetus->Object().get() != static_cast<IBOBase*>(vahetus))
        CEVahetus->SetObject(Ref<IBOBase>(vahetus));
    VTTood->setEnabled(onToopaev(vahetus));
    refreshRows();
}

void TFVahetuseTegevusedWnd::DoSelectVahetus()
{
    Ref<IBOBase> mall;
    // Giving up the choice leaves the shift and the activities as they were.
    if (!SelectToopaevaMall(0, mall))
        return;
    // The old shift leaves the field first, so a template that brings neither a shift nor a source
    // leaves it empty.
    DoSetVahetus(nullptr);
    // A plain shift changes the field alone: the object gets it when the fields are collected, and
    // its activities are kept.
    if (const Ref<IBOVahetus> vahetus = supports<IBOVahetus>(mall)) {
        DoSetVahetus(vahetus.get());
        return;
    }
    Ref<IVahetusToodega> allikas = supports<IVahetusToodega>(mall);
    // A day of a typical schedule that is not a source itself is replaced by what its
    // GetEsmaspaev() gives.
    if (!allikas)
        if (const Ref<IBOTyypgraafikuPaev> paev = supports<IBOTyypgraafikuPaev>(mall))
            allikas = paev->GetEsmaspaev();
    IVahetusToodega* vt = current();
    if (allikas && vt) {
        // The change is marked even when the source brings no activity.
        vt->SetVahetus(allikas->GetVahetus().get());
        vt->Clone(allikas.get());
        // A stored day gets its stored activities back with the list the copy makes: the source's
        // replace them, and the stored ones are deleted when the day is saved.
        const Ref<ITegevusteList> tood = vt->GetTegevused();
        // Runs from the end, so a removal moves only items already passed. ID 0 marks the fresh
        // copies, which stay: with IDs 7, 8, 0, 0 the loop keeps indexes 3 and 2 and removes 1 and
        // then 0.
        for (int i = tood->GetCount() - 1; i >= 0; --i)
            if (const Ref<IBOTegevuseKestus> t = tood->GetTegevus(i); t && t->GetID() != 0)
                tood->KustutaTegevus(t.get());
        // The field was emptied above, so the object is shown again to bring its new shift into
        // view.
        ShowBO(GetCurrentBO());
    }
    refreshRows();
}

Ref<IBOTegevuseKestus> TFVahetuseTegevusedWnd::GetSelectedToo() const
{
    const QModelIndexList rows = VTTood->selectionModel()->selectedRows();
    return rows.isEmpty() ? Ref<IBOTegevuseKestus>() : Ref<IBOTegevuseKestus>(supports<IBOTegevuseKestus>(m_model->GetBO(rows.first().row())));
}

void TFVahetuseTegevusedWnd::DoClearControls()
{
    m_model->SetList({});
    DoSetVahetus(nullptr);
}

void TFVahetuseTegevusedWnd::DoShowBO(IBOBase* bo)
{
    auto* vt = supports<IVahetusToodega>(bo);
    // An object that holds no activities leaves the controls as they are.
    if (!vt)
        return;
    // The old rows go first; DoSetVahetus fills the list again if the new shift is a working
    // day's.
    m_model->SetList({});
    DoSetVahetus(vt->GetVahetus().get());
}

void TFVahetuseTegevusedWnd::DoCollectData(IBOBase* bo)
{
    // Only the shift is written back, since the activities were changed in the object's own list
    // already.
    if (auto* vt = supports<IVahetusToodega>(bo))
        vt->SetVahetus(GetVahetus().get());
}

void TFVahetuseTegevusedWnd::DoPrepareForEditing(IBOBase* bo)
{
    // A regime day's variant lives in its day until the regime is saved.
    if (supports<ITyypPaevaPaev>(bo))
        return;
    TFBaseDataWnd::DoPrepareForEditing(bo);
}

bool TFVahetuseTegevusedWnd::CanSaveBO() const
{
    return TFBaseDataWnd::CanSaveBO() && GetVahetus() && avatud();
}

bool TFVahetuseTegevusedWnd::SaveBO()
{
    if (!avatud())
        return false;
    return TFBaseDataWnd::SaveBO();
}

void TFVahetuseTegevusedWnd::DoValidateTegevus(TFBaseDataWnd* editor, IBOBase* tegevus, QString& message, bool& ok)
{
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    ok = tegevus && tegevus->IsValid(errors);
    // A lone error about the day turns the refusal into a pass, but the message is filled all the
    // same, so the outcome is in ok and not in the text. Two errors, or a null activity with none
    // listed, stay refused. The count is tested before GetItem(0) is read.
    if (!ok) {
        // An activity of a regime day not stored yet lacks only its day, which the regime's save gives.
        ok = errors->GetCount() == 1
             && errors->GetItem(0)->GetPropName().compare(QStringLiteral("GraafikuPaev"), Qt::CaseInsensitive) == 0;
        message = errors->GetMessagesAsText();
    }
    // The leading :: calls the free function; the bare name would find this method again. It
    // receives the ok and message reached so far.
    if (auto* t = supports<IBOTegevus>(tegevus))
        ::DoValidateTegevus(qobject_cast<TFTegevusWnd*>(editor), t, ok, message);
}

bool TFVahetuseTegevusedWnd::editTegevus(IBOTegevuseKestus* tegevus)
{
    // The check is a static method, so the callback captures nothing from this window.
    return CollectDataDlg(Ref<IBOBase>(tegevus), dataWndClass<TFTegevusWnd>(), {},
                          [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                              DoValidateTegevus(editor, bo, errorText, accept);
                          });
}

void TFVahetuseTegevusedWnd::ActAddTooExecute()
{
    IVahetusToodega* vt = current();
    if (!vt || !avatud() || !toopaev())
        return;
    // The picked shift must reach the object first, because the kind of the day is read below from
    // the object and not from the field.
    DoCollectData(GetCurrentBO().get());
    const Ref<ITegevusteList> tood = vt->GetTegevused();
    const Ref<IBOTegevuseKestus> uus = tood->LooUusTegevuseObj();
    if (VahetuseLiigiID(vt->GetVahetus().get()) == TegevustePaevaLiik)
        uus->SetTooliik(defaultActivityKind());
    // An owner or a project that the list has already given the new activity is kept; only a
    // missing one is filled in.
    if (auto* owned = supports<IOwnedBO>(uus.get()); owned && !owned->GetOwner())
        owned->SetOwner(vt);
    if (auto* t = supports<IBOTegevus>(uus.get()); t && !t->GetProjekt())
        t->SetProjekt(MainWnd().GetCurrentProjekt().get());
    // The new activity starts where the latest one ends: if that ends at interval 48, this one
    // begins at 48. In an empty list it keeps its own start.
    if (tood->GetCount() > 0)
        if (const Ref<IBOTegevuseKestus> viimane = tood->GetHiliseimTegevus())
            uus->SetAlgIntervall(viimane->GetLopIntervall());
    // On cancel LisaTegevus is not reached, so the list needs no undoing.
    if (!editTegevus(uus.get())) {
        uus->Refresh();
        return;
    }
    tood->LisaTegevus(uus.get());
    refreshRows();
    // With nothing selected the first row is taken, so that Edit and Delete, which work on the
    // selected activity, have one at once.
    if (!VTTood->selectionModel()->hasSelection() && m_model->rowCount() > 0) {
        VTTood->setCurrentIndex(m_model->index(0, 0));
        VTTood->setFocus();
    }
}

void TFVahetuseTegevusedWnd::ActAddTooUpdate(QAction* action) { action->setEnabled(current() && toopaev() && avatud()); }

void TFVahetuseTegevusedWnd::ActEditTooExecute()
{
    IVahetusToodega* vt = current();
    const Ref<IBOTegevuseKestus> t = GetSelectedToo();
    if (!vt || !t)
        return;
    // A cancelled dialog has put back what the activity held before it. A stored activity without changes
    // also goes back to its stored values; one changed by an earlier, accepted edit keeps that edit (its
    // owner is not saved yet).
    const bool salvestatud = t->GetID() != 0 && (t->GetState() == boData || t->GetState() == boID);
    // salvestatud is worked out before the dialog opens, since editing may change the state it is
    // read from.
    if (editTegevus(t.get())) {
        vt->GetTegevused()->TegevusMuutus(t.get());
    } else if (salvestatud) {
        t->Refresh();
    }
    // The rows still hold the same objects, so a repaint is enough to read their new values, and
    // the selection stays.
    VTTood->viewport()->update();
}

void TFVahetuseTegevusedWnd::ActEditTooUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetSelectedToo())); }

void TFVahetuseTegevusedWnd::ActDelTooExecute()
{
    IVahetusToodega* vt = current();
    const Ref<IBOTegevuseKestus> t = GetSelectedToo();
    if (!vt || !t || !avatud())
        return;
    if (!AskYesNo(keeles(QStringLiteral("Kas tõesti soovid tegevust \"%1\" kustutada?")).arg(t->Description()), this))
        return;
    // The view lets go of the list before the activity is taken out, so it does not keep a row for
    // a deleted item; refreshRows attaches the list again. The reference in t keeps the activity
    // alive meanwhile.
    m_model->SetList({});
    vt->GetTegevused()->KustutaTegevus(t.get());
    refreshRows();
}

void TFVahetuseTegevusedWnd::ActDelTooUpdate(QAction* action) { action->setEnabled(GetSelectedToo() && avatud()); }
