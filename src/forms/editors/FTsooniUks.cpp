/*
 * Builds the editor of a door between two zones, then checks and names the door before it is
 * saved. Each zone picker knows the opposite one, so that its list can leave out the zone already
 * chosen there. The base window shows and collects the bound fields; the overrides add the default
 * zone of a new door, lock the side of the owner zone and put errors into the user's words.
 * CanSaveBO judges the controls alone, while DoGUIValidation may also ask the user and fill in the
 * name.
 */
#include "forms/editors/FTsooniUks.h"

#include "domain/BOTsoon.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Gives null when no zone is picked, and the callers test for that.
Ref<IBOTootsoon> tsoonOf(const TPickerEdit* edit) { return edit->ObjectAs<IBOTootsoon>(); }

}  // namespace

TFTsooniUksWnd::TFTsooniUksWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    ENimi = Fields().Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name")).MaxLength(TFieldBinder::NameLength);
    // Two equal columns, side A and side B, each with its zone above its controller.
    auto* sides = new QGridLayout;
    // The label column 0 keeps its natural width, and the two sides share the rest equally.
    sides->setColumnStretch(1, 1);
    sides->setColumnStretch(2, 1);
    // An unplaced field is bound to its property but gets no form row and no caption; the grid
    // below gives it its place, and the labels are made separately.
    const auto zone = [this](const char* name, const char* property) {
        TPickerEdit* edit = Fields().Unplaced().Picker(QString::fromLatin1(name), {}, QString::fromLatin1(property),
                                                       IBOTootsoon::iid());
        return edit;
    };
    const auto controller = [this](const char* name, const char* property) {
        QLineEdit* edit = Fields().Unplaced().Text(QString::fromLatin1(name), {}, QString::fromLatin1(property))
                              .MaxLength(TFieldBinder::CodeLength);
        return edit;
    };
    CETsoonA = zone("CETsoonA", "TsoonA");
    CETsoonB = zone("CETsoonB", "TsoonB");
    EUkseIDA = controller("EUkseIDA", "KontrollerA");
    EUkseIDB = controller("EUkseIDB", "KontrollerB");
    auto* labTsoon = new QLabel(QStringLiteral("Tsoon"), this);
    labTsoon->setObjectName(QStringLiteral("LabTsoon"));
    auto* labKontroller = new QLabel(QStringLiteral("Kontroller"), this);
    labKontroller->setObjectName(QStringLiteral("LabKontroller"));
    sides->addWidget(labTsoon, 0, 0);
    sides->addWidget(CETsoonA, 0, 1);
    sides->addWidget(CETsoonB, 0, 2);
    sides->addWidget(labKontroller, 1, 0);
    sides->addWidget(EUkseIDA, 1, 1);
    sides->addWidget(EUkseIDB, 1, 2);
    Fields().MainLayout()->addLayout(sides);
    Fields().MainLayout()->addStretch(1);
    // Tab goes down side A and then down side B. The order of creation would visit both zones
    // before the first controller.
    setTabOrder(ENimi, CETsoonA);
    setTabOrder(CETsoonA, EUkseIDA);
    setTabOrder(EUkseIDA, CETsoonB);
    setTabOrder(CETsoonB, EUkseIDB);

    // The opposite picker is passed along so that one handler can serve both sides.
    CETsoonA->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return CESelectTsoon(CETsoonA, CETsoonB, text, bo); });
    CETsoonB->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return CESelectTsoon(CETsoonB, CETsoonA, text, bo); });
    CETsoonA->SetNextFocus(EUkseIDA);
    CETsoonB->SetNextFocus(EUkseIDB);
    // editingFinished comes on Enter or when the focus leaves, so side B gets the whole code and
    // not its first character.
    connect(EUkseIDA, &QLineEdit::editingFinished, this, &TFTsooniUksWnd::EUkseIDAExit);
    setMinimumSize(420, 110);
}

// Typed text goes to the search dialog, and an empty text opens a list of zones without the one on
// the other side. Text of blanks counts as typed and reaches the dialog as an empty string.
bool TFTsooniUksWnd::CESelectTsoon(TPickerEdit*, TPickerEdit* other, const QString& text, Ref<IBOBase>& bo)
{
    if (!text.isEmpty())
        return SelectObjectDlg(IBOTootsoon::iid(), text.trimmed(), false, bo);
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTootsoon::iid(), false);
    const Ref<IBOTootsoon> teine = tsoonOf(other);
    // If the other side holds the zone with ID 7, the condition reads like "UID <> 7"; with
    // nothing there it is empty and leaves out no zone.
    list->Load(teine ? QStringLiteral("UID <> ") + OPFFilterBuilder->BOIDToStr(teine->GetID()) : QString(), QString(), true);
    return SelectFromFilterListDlg(Ref<IBOList>(list.get()), {}, false, bo);
}

void TFTsooniUksWnd::SetTsoonA(IBOTootsoon* tsoon) { CETsoonA->SetObject(Ref<IBOBase>(tsoon)); }

void TFTsooniUksWnd::SetTsoonB(IBOTootsoon* tsoon) { CETsoonB->SetObject(Ref<IBOBase>(tsoon)); }

void TFTsooniUksWnd::EUkseIDAExit()
{
    // Side B is filled only while it is blank: "12" typed on side A is copied to an empty B, but a
    // B that holds "15" keeps it. The read-only check keeps a door that is only being shown from
    // changing when the focus leaves the field.
    if (!EUkseIDA->isReadOnly() && EUkseIDB->text().trimmed().isEmpty())
        EUkseIDB->setText(EUkseIDA->text());
}

// Both zones are needed, but a controller on one side is enough. A missing name does not prevent
// saving here, since DoGUIValidation can offer one.
bool TFTsooniUksWnd::CanSaveBO() const
{
    return TFBaseDataWnd::CanSaveBO()
           && (!EUkseIDA->text().trimmed().isEmpty() || !EUkseIDB->text().trimmed().isEmpty())
           && !CETsoonA->IsEmpty() && !CETsoonB->IsEmpty();
}

void TFTsooniUksWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    // DoShowBO may have locked a side for the door shown before, and that lock must not carry over
    // to the next one.
    CETsoonA->setEnabled(true);
    CETsoonB->setEnabled(true);
}

void TFTsooniUksWnd::DoShowBO(IBOBase* bo)
{
    // The base goes first because it fills the pickers that isOwner reads.
    TFBaseDataWnd::DoShowBO(bo);
    // The side of the zone the door was opened from stays as it is.
    const Ref<IBOBase> owner = GetOwnerBO();
    // Zones are compared by ID, so two objects of the same zone count as equal. An empty picker or
    // a window without an owner gives no match, and the side stays open.
    const auto isOwner = [&owner](TPickerEdit* edit) {
        const Ref<IBOBase> zone = edit->Object();
        return owner && zone && owner->GetID() == zone->GetID();
    };
    CETsoonA->setEnabled(!isOwner(CETsoonA));
    CETsoonB->setEnabled(!isOwner(CETsoonB));
}

void TFTsooniUksWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    auto* uks = supports<IBOTsooniUks>(bo);
    const Ref<IBOTootsoon> owner(supports<IBOTootsoon>(GetOwnerBO().get()));
    // With the owner on side A, DoShowBO finds it there and locks that picker.
    if (uks && owner)
        uks->SetTsoonA(owner.get());
}

bool TFTsooniUksWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    const Ref<IBOTootsoon> a = tsoonOf(CETsoonA), b = tsoonOf(CETsoonB);
    if (!a || !b) {
        // The error points at side A when A is empty, whether or not B is empty too, and at side B
        // only when A is filled.
        ShowValidateError(QStringLiteral("Mõlemad tsoonid peavad olema määratud!"), a ? CETsoonB : CETsoonA);
        return false;
    }
    if (!ENimi->text().trimmed().isEmpty())
        return true;
    // The arrow shows which sides have a controller. For zones "Ladu" and "Hoov", codes on both
    // sides give "Ladu <-> Hoov", a code only on side A gives "Ladu -> Hoov" and a code only on
    // side B gives "Ladu <- Hoov".
    const QString nimi = a->GetName() + u' ' + (EUkseIDB->text().trimmed().isEmpty() ? QString() : QStringLiteral("<"))
                         + u'-' + (EUkseIDA->text().trimmed().isEmpty() ? QString() : QStringLiteral(">")) + u' '
                         + b->GetName();
    // A No fails the validation and leaves the name field empty, so the user can type a name.
    if (!AskYesNo(QStringLiteral("Kas soovid ukse nimena kasutada \"%1\"?").arg(nimi), this))
        return false;
    ENimi->setText(nimi);
    return true;
}

void TFTsooniUksWnd::BOValidateError(const EBOValidateError& e)
{
    const Ref<IBOErrorList> errors = e.errors();
    // With no list of single errors there is nothing to translate, so the base window reports the
    // exception itself.
    if (!errors || errors->GetCount() == 0) {
        TFBaseDataWnd::BOValidateError(e);
        return;
    }
    // The lambda is given an error and returns its line of the message. Pairs of property and kind
    // that it does not know fall through to the error's own text.
    ShowFieldErrors(e, QStringLiteral("Tsooni ukse andmeid ei salvestatud kuna:\r\n"), [this](IBOErrorInfo& error) {
        const QString prop = error.GetPropName();
        const TBOErrorKind kind = error.GetErrorKind();
        // Property names are compared without regard to case.
        const auto is = [&prop](const char* name) { return prop.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("Name") && kind == bekRequired)
            return QStringLiteral("\r\n\t- uksele peab olema määratud nimetus");
        if (is("Name") && kind == bekDuplicate)
            return QStringLiteral("\r\n\t- nimetus \"%1\" on juba kasutusel").arg(ENimi->text().trimmed());
        if ((is("TsoonA") || is("TsoonB")) && kind == bekRequired)
            return QStringLiteral("\r\n\t- tsoon peab olema määratud");
        if ((is("KontrollerA") || is("KontrollerB")) && kind == bekDuplicate)
            return QStringLiteral("\r\n\t- kontroller \"%1\" on juba kasutusel")
                .arg((is("KontrollerA") ? EUkseIDA : EUkseIDB)->text().trimmed());
        return QStringLiteral("\r\n\t") + error.GetMessage();
    });
}
