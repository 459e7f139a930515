/*
 * Edits a group's name in the toolbar and its codes in a child list. The rows are link items,
 * through which the code itself is reached, and the list is taken from the current group at each
 * call, so adding or deleting a code changes the group's own list and is followed by RefreshList.
 * Validation asks the user about unusual sets of codes, while a missing code is left to the
 * group's rules, whose errors BOValidateError turns into texts and a focus position.
 */
#include "forms/editors/FAnalyytikaGrupp.h"

#include "domain/BOAnalyytika.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXDlgs.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTreeView>

namespace {

// Gives an empty reference when bo is not a group, which GetBOList passes on as "no list".
Ref<IAnalyytikaList> koodidOf(IBOBase* bo)
{
    const Ref<IBOAnalGrupp> grupp = supports<IBOAnalGrupp>(bo);
    return grupp ? grupp->GetAnalyytikad() : Ref<IAnalyytikaList>();
}

// The code of a row of the list (its link item).
Ref<IBOAnalyytikakood> koodOf(IBOBase* item)
{
    const Ref<IBOAnalListItm> link = supports<IBOAnalListItm>(item);
    return link ? link->GetAnalKood() : Ref<IBOAnalyytikakood>();
}

}  // namespace

TFAnalyytikaGruppWnd::TFAnalyytikaGruppWnd(QWidget* host, const QUuid& type) : TFBaseBOChildListWnd(host, type)
{
    auto name = Fields().Unplaced().Text(QStringLiteral("EName"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                    .Hint(QStringLiteral("Analüütikagrupi nimi"))
                    .MaxLength(TFieldBinder::NameLength);
    EName = name;
    // The name goes into the toolbar, before the buttons.
    if (auto* toolbar = findChild<QWidget*>(QStringLiteral("PnlToolbar"))) {
        // The cast relies on the toolbar panel having a horizontal box layout. The label, field
        // and gap take positions 0, 1 and 2 and push the buttons to the right.
        auto* row = static_cast<QHBoxLayout*>(toolbar->layout());
        row->insertWidget(0, name.label());
        // The name takes the room the buttons leave.
        row->insertWidget(1, EName, 4);
        row->insertSpacing(2, 8);
    }
    SetActionTexts({QStringLiteral("Lisa kood"), {}, QStringLiteral("Kustuta kood")},
                   {QStringLiteral("Lisa gruppi uus analüütikakood"), {}, QStringLiteral("Kustuta kood grupist")});
    // The actions come in the order of the texts above: add, edit, delete. Index 1 is the edit
    // action, which has an empty text there because a code is just added to or removed from the
    // group here.
    const QList<QAction*> actions = ActListChildOps();
    actions[1]->setVisible(false);
    actions[1]->setEnabled(false);
    // The paths start with AnalKood because a row is a link item, not the code.
    SetColumnMap(QStringLiteral("\"Analüütika,AnalKood.Name,200,1\",\"Kood,AnalKood.ExternalID,90\""));
    setMinimumSize(420, 280);
}

QUuid TFAnalyytikaGruppWnd::GetBOGUID() const { return IBOAnalGrupp::iid(); }

Ref<IBOList> TFAnalyytikaGruppWnd::GetBOList()
{
    return supports<IBOList>(koodidOf(GetCurrentBO().get()));
}

// The name field's read-only state stands for the whole window, so adding and deleting follow it
// without a flag of their own.
bool TFAnalyytikaGruppWnd::editable() const { return !EName->isReadOnly(); }

void TFAnalyytikaGruppWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    TFBaseBOChildListWnd::DoClearControls();
}

void TFAnalyytikaGruppWnd::DoShowBO(IBOBase* bo)
{
    // This goes straight to TFBaseDataWnd, past the direct base class; the list part is covered by
    // RefreshList.
    TFBaseDataWnd::DoShowBO(bo);
    RefreshList();
}

void TFAnalyytikaGruppWnd::DoCollectData(IBOBase* bo) { TFBaseDataWnd::DoCollectData(bo); }

void TFAnalyytikaGruppWnd::DoSetControlsReadOnly(bool readOnly) { TFBaseDataWnd::DoSetControlsReadOnly(readOnly); }

void TFAnalyytikaGruppWnd::ActAddChildUpdate(QAction* action) { action->setEnabled(editable()); }

void TFAnalyytikaGruppWnd::ActAddChildExecute()
{
    if (AddAnalyticsCode(koodidOf(GetCurrentBO().get()).get(), this))
        RefreshList();
}

void TFAnalyytikaGruppWnd::ActEdiChildUpdate(QAction* action)
{
    action->setVisible(false);
    action->setEnabled(false);
}

void TFAnalyytikaGruppWnd::ActDelChildUpdate(QAction* action) { action->setEnabled(editable() && GetSelectedBO()); }

void TFAnalyytikaGruppWnd::ActDelChildExecute()
{
    const Ref<IAnalyytikaList> koodid = koodidOf(GetCurrentBO().get());
    // The selected row is a link item, but KustutaKood takes the code it points to.
    const Ref<IBOAnalyytikakood> kood = koodOf(GetSelectedBO().get());
    if (!koodid || !kood)
        return;
    const QString nimi = EName->text().trimmed();
    // The trailing blank belongs to the name because "%2kustutada" has none: a group X gives
    // "grupist "X" kustutada", an unnamed one "grupist kustutada". Both texts go into one arg
    // call, so a "%2" inside the description is not replaced.
    const QString grupist = nimi.isEmpty() ? QString() : u'"' + nimi + QStringLiteral("\" ");
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid analüütikakoodi \"%1\" grupist %2kustutada?").arg(kood->Description(), grupist),
                  this))
        return;
    koodid->KustutaKood(kood.get());
    RefreshList();
}

bool TFAnalyytikaGruppWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseBOChildListWnd::DoGUIValidation(bo))
        return false;
    const Ref<IAnalyytikaList> koodid = koodidOf(bo);
    const int n = koodid ? koodid->GetCount() : 0;
    // A yes here does not end the validation: the single code is still compared with other groups,
    // so a second question may follow.
    if (n == 1 && !AskYesNo(QStringLiteral("Grupis on ainult üks kood. Kas siiski soovid seda gruppi salvestada?"), this))
        return false;
    if (n == 0)
        return true;  // the group's own rules say that a code is needed
    QList<TBOID> ids;
    for (int i = 0; i < n; ++i)
        ids << koodid->GetKoodid(i)->GetID();
    // The groups holding every code; the first other one with no further code has the same set.
    const Ref<IBOList> grupid = EnsureWEXQuerys().GetKoodidegaAnalGrupid(ids);
    for (int i = 0; grupid && i < grupid->GetCount(); ++i) {
        const Ref<IBOAnalGrupp> teine = grupid->itemAs<IBOAnalGrupp>(i);
        // The group being edited may be among the results and must not count as its own duplicate.
        if (!teine || teine->GetID() == bo->GetID())
            continue;
        const Ref<IAnalyytikaList> teised = teine->GetAnalyytikad();
        // The results hold all n codes, so an equal count means an equal set, given that no code
        // occurs twice in a group. With codes A and B, a group A, B, C has count 3 and is passed
        // over, while A, B matches.
        if (teised->GetCount() != n)
            continue;
        QString text = QStringLiteral("Sellise koodikombinatsiooniga analüütikagrupp on juba olemas:\r\n\r\n") + teine->GetName();
        for (int k = 0; k < teised->GetCount(); ++k)
            text += QStringLiteral("\r\n\t- ") + teised->GetKoodid(k)->Description();
        // The first match decides, so the user is asked once even if several groups have this set.
        return AskYesNo(text + QStringLiteral("\r\n\r\nKas soovid uut gruppi siiski salvestada?"), this);
    }
    return true;
}

void TFAnalyytikaGruppWnd::BOValidateError(const EBOValidateError& e)
{
    const Ref<IBOErrorList> errors = e.errors();
    if (!errors || errors->GetCount() == 0) {
        TFBaseBOChildListWnd::BOValidateError(e);
        return;
    }
    // The callback sets these flags while ShowFieldErrors runs; they are read after it to choose
    // the focus.
    bool nameError = false;
    bool codesError = false;
    ShowFieldErrors(e, QStringLiteral("Analüütikagruppi ei salvestatud kuna:"), [&](IBOErrorInfo& error) -> QString {
        const QString prop = error.GetPropName();
        if (prop.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
            nameError = true;
            if (error.GetErrorKind() == bekRequired)
                return QStringLiteral("\r\n\t- grupile peab olema määratud nimetus");
            if (error.GetErrorKind() == bekDuplicate)
                return QStringLiteral("\r\n\t- nimetus \"%1\" on juba kasutusel").arg(EName->text());
        } else if (prop.compare(QStringLiteral("Analyytikad"), Qt::CaseInsensitive) == 0) {
            codesError = true;
            if (error.GetErrorKind() == bekRequired)
                return QStringLiteral("\r\n\t- grupis peab olema vähemalt üks analüütikakood");
        }
        // Other properties, and other kinds of error on the two handled above, are shown with
        // their own message.
        return QStringLiteral("\r\n\t") + error.GetMessage();
    });
    // The name field has taken the focus for a name error; the code list is no declared field.
    if (codesError && !nameError)
        VTList()->setFocus();
}
