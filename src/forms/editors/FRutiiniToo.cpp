/*
 * Binds the controls of one routine activity to its properties, mostly through the field binder's
 * show, collect and clear callbacks. These translate where a control and a property differ, such
 * as an empty field for a missing start or a zero length. The condition travels as a byte stream
 * wrapped in a marking object, because the picker holds objects. Two handlers keep the controls
 * consistent: the start kind switches the offset field, and each tick box switches the picker
 * beside it.
 */
#include "forms/editors/FRutiiniToo.h"

#include "forms/editors/EditorTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/base/FieldBinder.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOGrMargistus.h"
#include "schedule/uFilterTyps.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

TFRutiiniTooWnd::TFRutiiniTooWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(RoutineText(QStringLiteral("Rutiini tegevus")));
    TFieldBinder& f = Fields();

    // The condition is kept as an unnamed marking: its stream is what the activity stores.
    auto* tingimus = new TPickerEdit(this);
    tingimus->setObjectName(QStringLiteral("CETingimus"));
    // Showing, collecting and clearing go through SetTingimus and Tingimus, so the picker's object
    // is the one place where the condition is kept.
    CETingimus = f.Widget(tingimus, RoutineText(QStringLiteral("Tingi&mus")))
                     .OnShow([this](IBOBase* bo) {
                         if (auto* t = supports<IBORutiiniTegevus>(bo))
                             SetTingimus(t->GetTingimus());
                     })
                     .OnCollect([this](IBOBase* bo) {
                         if (auto* t = supports<IBORutiiniTegevus>(bo))
                             t->SetTingimus(Tingimus());
                     })
                     .OnClear([this] { SetTingimus({}); });
    CETingimus->SetPicker([this](const QString&, Ref<IBOBase>& bo) { return SelectTingimus(bo); });
    connect(CETingimus, &TPickerEdit::objectChanged, this,
[this] {
        // The text is worked out again from the stream at each change of the object, because the
        // marking has no name to show. Without a condition the field is blank.
        const QByteArray stream = Tingimus();
        CETingimus->Edit()->setText(stream.isEmpty() ? QString() : GetFilterDescription(stream));
    });

    CETegevus = f.Picker(QStringLiteral("CETegevus"), RoutineText(QStringLiteral("&Tegevus")), QStringLiteral("Tooliik"), IBOTooLiik::iid());
    // Replaces the plain type picker with one that can be narrowed to the types allowed in the
    // shift.
    CETegevus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return SelectTooliik(text, bo); });

    // The start: an offset in minutes and the rule it is counted by, in one row.
    EAlates = f.Unplaced()
                  .Mask(QStringLiteral("EAlates"), RoutineText(QStringLiteral("&Algus")), QStringLiteral("AlgIntervall"), TMaskEdit::mkClock)
                  .OnShow([this](IBOBase* bo) {
                      // A negative offset means that no start is given and leaves the field empty,
                      // while 0 is a real offset and is shown.
                      const int alates = supports<IBORutiiniTegevus>(bo)->GetAlgIntervall();
                      if (alates < 0)
                          EAlates->clear();
                      else
                          EAlates->SetMinutes(alates);
                  })
                  .OnCollect([this](IBOBase* bo) { supports<IBORutiiniTegevus>(bo)->SetAlgIntervall(EAlates->Minutes()); });
    // The combo's index is used directly as the start kind, so the captions have to stand in the
    // order of the enum values.
    CBAlates = f.Unplaced()
                   .Combo(QStringLiteral("CBAlates"), {}, QStringLiteral("AlguseTyypOrd"), TooAlgusajaTyypCaptions())
                   .OnShow([this](IBOBase* bo) { SetAlguseTyyp(supports<IBORutiiniTegevus>(bo)->GetAlguseTyyp()); })
                   .OnCollect([this](IBOBase* bo) {
                       supports<IBORutiiniTegevus>(bo)->SetAlguseTyyp(static_cast<TTooAlgusajaTyyp>(GetAlguseTyyp()));
                   })
                   .OnClear([this] { SetAlguseTyyp(tatKysi); });
    CBAlates->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* alguseRida = new QHBoxLayout;
    alguseRida->addWidget(EAlates);
    alguseRida->addWidget(CBAlates, 1);
    // Both controls were bound without a place in the form, so the row is added by hand. It uses
    // the label made for the offset field.
    f.Form()->addRow(f.Field(QStringLiteral("EAlates"))->label, alguseRida);

    EKestus = f.Mask(QStringLiteral("EKestus"), RoutineText(QStringLiteral("&Kestus")), QStringLiteral("Kestus"), TMaskEdit::mkClock)
                  .OnShow([this](IBOBase* bo) {
                      // Here 0 stands for no length and is shown as an empty field, unlike the
                      // start, where only a negative value is.
                      const int kestus = supports<IBORutiiniTegevus>(bo)->GetKestus();
                      if (kestus == 0)
                          EKestus->clear();
                      else
                          EKestus->SetMinutes(kestus);
                  })
                  .OnCollect([this](IBOBase* bo) {
                      // The clamp comes before the cast to an unsigned 16-bit number: -1 is stored
                      // as 0, where the bare cast would give 65535.
                      supports<IBORutiiniTegevus>(bo)->SetKestus(static_cast<quint16>(qMax(0, EKestus->Minutes())));
                  });
    // Both time fields get the same width limit, taken from the length field, so this has to
    // follow its creation.
    EAlates->setMaximumWidth(EKestus->sizeHint().width());
    EKestus->setMaximumWidth(EKestus->sizeHint().width());

    // A ticked box: the value is asked when the routine runs, the picker stands unused.
    using TGet = bool (IBORutiiniTegevus::*)();
    using TSet = void (IBORutiiniTegevus::*)(bool);
    // Each row pairs a tick box with its picker. The double pointers let the loop fill the class's
    // named members, and the member function pointers select which flag of the activity the box
    // reads and writes.
    const struct {
        QCheckBox** box;
        const char* boxName;
        const char* caption;
        TGet get;
        TSet set;
        TPickerEdit** edit;
        const char* editName;
        const char* property;
        QUuid type;
    } rows[] = {
        {&ChBTasuliik, "ChBTasuliik", "Tasu&liik", &IBORutiiniTegevus::GetKysiTasuliik, &IBORutiiniTegevus::SetKysiTasuliik,
         &CETasuliik, "CETasuliik", "Tasuliik", IBOTasuliik::iid()},
        {&ChBYksus, "ChBYksus", "Allüksu&s", &IBORutiiniTegevus::GetKysiAllyksus, &IBORutiiniTegevus::SetKysiAllyksus,
         &CEAllyksus, "CEAllyksus", "Allyksus", IBOAllyksus::iid()},
        {&ChBOsakond, "ChBOsakond", "&Jaoskond", &IBORutiiniTegevus::GetKysiOsakond, &IBORutiiniTegevus::SetKysiOsakond,
         &CEOsakond, "CEOsakond", "Osakond", IBOOsakond::iid()},
        {&ChBProjekt, "ChBProjekt", "&Projekt", &IBORutiiniTegevus::GetKysiProjekt, &IBORutiiniTegevus::SetKysiProjekt,
         &CEProjekt, "CEProjekt", "Projekt", IBOProjekt::iid()},
    };
    // The column of boxes says what a tick means: the value is asked when the routine runs.
    auto* kysi = new QLabel(RoutineText(QStringLiteral("<i>Küsi käivitamisel:</i>")), this);
    kysi->setObjectName(QStringLiteral("LabKysi"));
    auto* kindel = new QLabel(RoutineText(QStringLiteral("<i>või kindel väärtus:</i>")), this);
    kindel->setObjectName(QStringLiteral("LabKindel"));
    f.Form()->addRow(kysi, kindel);
    // The callbacks outlive this constructor but the table does not, so they capture the box and
    // the member function pointers by value and never the row itself.
    for (const auto& r : rows) {
        // Captions contain letters outside ASCII and are read as UTF-8; the object names are plain
        // ASCII.
        auto* box = new QCheckBox(RoutineText(QString::fromUtf8(r.caption)), this);
        box->setObjectName(QString::fromLatin1(r.boxName));
        *r.box = f.Widget(box, {}, false)
                     .OnShow([box, get = r.get](IBOBase* bo) { box->setChecked((supports<IBORutiiniTegevus>(bo)->*get)()); })
                     .OnCollect([box, set = r.set](IBOBase* bo) { (supports<IBORutiiniTegevus>(bo)->*set)(box->isChecked()); })
                     .OnClear([box] { box->setChecked(false); })
                     .Hint(RoutineText(QStringLiteral("Märgitud: küsitakse rutiini käivitamisel; märkimata: kehtib kõrval valitud väärtus")));
        *r.edit = f.Unplaced().Picker(QString::fromLatin1(r.editName), {}, QString::fromLatin1(r.property), r.type);
        // The box stands in the label column and its picker in the field column, which lines up
        // with the two headings above.
        f.Form()->addRow(box, *r.edit);
        // The handler touches all four pairs, so it must not run until the loop has filled every
        // member. Nothing ticks a box during construction.
        connect(box, &QCheckBox::toggled, this, [this] { ChBOptionalPropChange(); });
    }
    CETegevus->SetNextFocus(EAlates);
    CETasuliik->SetNextFocus(CEAllyksus);
    CEAllyksus->SetNextFocus(CEOsakond);
    CEOsakond->SetNextFocus(CEProjekt);
    connect(CBAlates, &QComboBox::currentIndexChanged, this, [this] { CBAlatesChange(); });
    // Sets the starting kind and brings the offset field's enabled state into line with it.
    SetAlguseTyyp(tatKysi);
    setMinimumSize(420, 260);
}

// Without a picked object the result is an empty array, which the rest of the class reads as no
// condition.
QByteArray TFRutiiniTooWnd::Tingimus() const
{
    const Ref<IBOGrMargistus> m = CETingimus->ObjectAs<IBOGrMargistus>();
    return m ? m->GetQuery() : QByteArray();
}

void TFRutiiniTooWnd::SetTingimus(const QByteArray& stream)
{
    // An empty stream clears the picker instead of storing a marking without content, so an empty
    // picker and an empty stream mean the same.
    if (stream.isEmpty()) {
        CETingimus->Clear();
        return;
    }
    // A fresh marking is made for each stream, so the picker's object is not shared with whoever
    // supplied the stream.
    const Ref<TBOGrMargistus> m = newBO<TBOGrMargistus>();
    m->SetQuery(stream);
    CETingimus->SetObject(Ref<IBOBase>(m.get()));
}

void TFRutiiniTooWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    // The start kinds come from the schedule's own list.
    if (language == uilEnglish)
        PutEnglishTexts(this, RoutineEnglishTexts());
}

// A cancelled dialog or a missing filter returns false before the out parameter is touched, so the
// caller's object stays as it was.
bool TFRutiiniTooWnd::SelectTingimus(Ref<IBOBase>& tingimus)
{
    TFDlgBuildMargistusFilterWnd dlg(window());
    dlg.SetAllowToSelectColour(false);
    dlg.SetSelgitus(RoutineText(QStringLiteral("Lisa tegevus kui on täidetud")));
    // The builder starts from the condition now in the picker, including one changed since the
    // activity was shown.
    const QByteArray stream = Tingimus();
    if (!stream.isEmpty())
        dlg.LoadFilterFromStream(stream);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const Ref<IBOGrMargistus> m = dlg.GetMargistaFilter();
    if (!m)
        return false;
    tingimus = Ref<IBOBase>(m.get());
    return true;
}

// The owner is asked first. If it supports IVahetusToodega, its answer is final, even a null one.
// Otherwise the path goes from the activity to its routine and on to the routine's shift, and a
// gap anywhere on the way gives null.
Ref<IBOList> TFRutiiniTooWnd::lubatudTooliigid() const
{
    const Ref<IBOBase> bo = GetCurrentBO();
    if (auto* owned = supports<IOwnedBO>(bo.get()))
        if (auto* vt = supports<IVahetusToodega>(owned->GetOwner().get()))
            return vt->LubatudTooliigid();
    if (auto* tegevus = supports<IBORutiiniTegevus>(bo.get()))
        if (const Ref<IBOSisestusRutiin> rutiin = tegevus->GetRutiin())
            if (const Ref<IBOVahetus> vahetus = rutiin->GetVahetus())
                return vahetus->LubatudTooliigid();
    return {};
}

bool TFRutiiniTooWnd::SelectTooliik(const QString& text, Ref<IBOBase>& tooliik)
{
    // Only a null list opens the choice to all types; a list that exists but is empty still goes
    // to the filtered dialog.
    if (const Ref<IBOList> lubatud = lubatudTooliigid())
        return SelectFromFilterListDlg(lubatud, text, false, tooliik);
    return SelectObjectDlg(IBOTooLiik::iid(), text, false, tooliik);
}

// Qt reports index -1 when nothing is selected, which is turned into 0 so that the result can be
// cast to a start kind.
int TFRutiiniTooWnd::GetAlguseTyyp() const { return qMax(0, CBAlates->currentIndex()); }

void TFRutiiniTooWnd::SetAlguseTyyp(int value)
{
    CBAlates->setCurrentIndex(value);
    // Called directly because currentIndexChanged is not sent when the index stays the same, and
    // the offset field still has to match.
    CBAlatesChange();
}

// Refreshes all four pairs whichever box changed. Only the enabled state is switched; a picked
// value stays in its picker and can be used again once the box is unticked.
void TFRutiiniTooWnd::ChBOptionalPropChange()
{
    CETasuliik->setEnabled(!ChBTasuliik->isChecked());
    CEAllyksus->setEnabled(!ChBYksus->isChecked());
    CEOsakond->setEnabled(!ChBOsakond->isChecked());
    CEProjekt->setEnabled(!ChBProjekt->isChecked());
}

void TFRutiiniTooWnd::CBAlatesChange()
{
    const int tyyp = GetAlguseTyyp();
    // The offset can be typed only for these two kinds; for the others the field is disabled.
    EAlates->setEnabled(tyyp == tatVahAlgus || tyyp == tatVahLopp);
}
