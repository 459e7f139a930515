/*
 * Builds the editor window of a zone activity and carries data between its widgets and the
 * business object. Single-value properties travel through the field binder of the base window,
 * while the staff filter, which the object holds in five separate properties, is folded into one
 * combo and one picker. The combo's kind decides which type the picker offers and which of the
 * five properties is written on collecting. The overrides let the base class work first and then
 * handle the filter or the analytics codes.
 */
#include "forms/editors/FTsooniTegevus.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "domain/BOTsoon.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/base/FieldBinder.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

TFTsooniTegevusWnd::TFTsooniTegevusWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    CBFilterKind = new QComboBox(this);
    CBFilterKind->setObjectName(QStringLiteral("CBFilterKind"));
    // The order must match TFilterKind, because the combo index is used directly as the kind:
    // "Jaoskond" at index 3 is fkOsakond.
    CBFilterKind->addItems({QStringLiteral("-[puudub]-"), QStringLiteral("Amet"), QStringLiteral("Allüksus"),
                            QStringLiteral("Jaoskond"), QStringLiteral("Tööleping"), QStringLiteral("Tööline")});
    CEFilter = new TPickerEdit(this);
    CEFilter->setObjectName(QStringLiteral("CEFilter"));
    // The type to pick is not fixed here: SelectFilter reads the combo at the moment of each pick.
    CEFilter->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return SelectFilter(text, bo); });
    CEFilter->SetClearOnCancel(true);  // a given-up pick leaves no filter
    Fields().Widget(CBFilterKind, {}, false);
    Fields().Widget(CEFilter, {}, false);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(CBFilterKind);
    filterRow->addWidget(CEFilter, 1);
    auto* labFilter = new QLabel(QStringLiteral("&Filter"), this);
    labFilter->setObjectName(QStringLiteral("LabFilter"));
    labFilter->setBuddy(CBFilterKind);
    Fields().Form()->addRow(labFilter, filterRow);
    const QString filterHint = QStringLiteral("Tingimus(ed) millele vastavatele töölepingutele antud tegevus on määratud");
    // The casts give the braced list one element type; three different pointer types would not
    // deduce one.
    for (QWidget* w : {static_cast<QWidget*>(labFilter), static_cast<QWidget*>(CBFilterKind), static_cast<QWidget*>(CEFilter)})
        w->setToolTip(filterHint);
    // Connected only after the items are in, since adding the first item moves the index from -1
    // to 0 and would call the handler while the window is still being built.
    connect(CBFilterKind, &QComboBox::currentIndexChanged, this, &TFTsooniTegevusWnd::CBFilterKindChange);

    CETegevus = Fields().Picker(QStringLiteral("CETegevus"), QStringLiteral("&Tegevus"), QStringLiteral("Tooliik"),
                                IBOTooLiik::iid()).Required();
    CETasuliik = Fields().Picker(QStringLiteral("CETasuliik"), QStringLiteral("Ta&suliik"), QStringLiteral("Tasuliik"),
                                 IBOTasuliik::iid());
    CEAYksus = Fields().Picker(QStringLiteral("CEAYksus"), QStringLiteral("&Allüksus"), QStringLiteral("Allyksus"),
                               IBOAllyksus::iid());
    CEOsakond = Fields().Picker(QStringLiteral("CEOsakond"), QStringLiteral("&Jaoskond"), QStringLiteral("Osakond"),
                                IBOOsakond::iid());
    // Picking goes through SelectTegevus, so the user chooses from its filtered list and not from
    // all the activity types.
    CETegevus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return SelectTegevus(text, bo); });
    CETegevus->SetNextFocus(CETasuliik);
    CETasuliik->SetNextFocus(CEAYksus);
    CEAYksus->SetNextFocus(CEOsakond);
    connect(CETegevus, &TPickerEdit::userChanged, this, [this] {
        // The activity type brings its pay type when none is chosen yet.
        const Ref<IBOTooLiik> liik = CETegevus->ObjectAs<IBOTooLiik>();
        // A pay type that is already there stays, so a later change of the activity type does not
        // overwrite the user's choice.
        if (liik && CETasuliik->IsEmpty())
            CETasuliik->SetObject(Ref<IBOBase>(liik->GetTasuliik().get()));
    });

    AnalyytikaEdit = new TAnalyticsCodesEdit(this);
    AnalyytikaEdit->setObjectName(QStringLiteral("PnlAnalyytika"));
    Fields().Widget(AnalyytikaEdit, QStringLiteral("A&nalüütika"))
        .OnShow([this](IBOBase* bo) {
            if (auto* tegevus = supports<IBOTsooniTegevus>(bo))
                AnalyytikaEdit->SetList(tegevus->GetAnalyytika());
        })
        .OnClear([this] { AnalyytikaEdit->SetList({}); });
    Fields().Form()->setRowWrapPolicy(QFormLayout::DontWrapRows);
    setMinimumSize(480, 300);
}

// A kind outside the five, be it fkPuudub or the index -1 of a combo without a selection, gives a
// null QUuid, which SelectFilter takes to mean that there is nothing to pick.
QUuid TFTsooniTegevusWnd::FilterType(int kind)
{
    switch (kind) {
    case fkAmet: return IBOAmet::iid();
    case fkAllyksus: return IBOAllyksus::iid();
    case fkOsakond: return IBOOsakond::iid();
    case fkTooleping: return IBOTooleping::iid();
    case fkTooline: return IBOTooline::iid();
    default: return {};
    }
}

Ref<IBOBase> TFTsooniTegevusWnd::Filter() const { return CEFilter->Object(); }

// Works back from the object to the kind by comparing its type with FilterType of each kind: an
// IBOOsakond matches at k = 3, so the combo goes to "Jaoskond". An object of another type leaves
// the kind at fkPuudub, and the picker ends up empty and disabled.
void TFTsooniTegevusWnd::SetFilter(const Ref<IBOBase>& bo)
{
    // Without an object just the picker is emptied; the kind in the combo stays as it was.
    if (!bo) {
        CEFilter->Clear();
        return;
    }
    int kind = fkPuudub;
    for (int k = fkAmet; k <= fkTooline; ++k)
        if (bo->GetBOGUID() == FilterType(k))
            kind = k;
    // The blocker keeps CBFilterKindChange from running, so the enabling that it would do is done
    // by the lines below.
    const QSignalBlocker quiet(CBFilterKind);
    CBFilterKind->setCurrentIndex(kind);
    CEFilter->setEnabled(kind != fkPuudub);
    CEFilter->SetObject(kind != fkPuudub ? bo : Ref<IBOBase>());
}

// An object picked for the former kind does not fit the new one, so each change of kind empties
// the picker. It can be used again only when a real kind is chosen.
void TFTsooniTegevusWnd::CBFilterKindChange()
{
    CEFilter->Clear();
    CEFilter->setEnabled(CBFilterKind->currentIndex() > fkPuudub);
}

bool TFTsooniTegevusWnd::SelectFilter(const QString& text, Ref<IBOBase>& bo)
{
    const QUuid type = FilterType(CBFilterKind->currentIndex());
    // With a null type the && stops before the dialog, and the pick fails with bo untouched.
    return !type.isNull() && SelectObjectDlg(type, text.trimmed(), false, bo);
}

bool TFTsooniTegevusWnd::SelectTegevus(const QString& text, Ref<IBOBase>& bo)
{
    // The activity types that keep the work hours.
    Ref<TBaseBOList> liigid = makeRef<TBaseBOList>(IBOTooLiik::iid(), false);
    // The list is loaded anew at each pick, with a condition on [VahendabTootunde] and in the
    // order of [Name].
    liigid->Load(OPFFilterBuilder->BoolExp(QStringLiteral("[VahendabTootunde]"), false), QStringLiteral("[Name]"));
    return SelectFromFilterListDlg(Ref<IBOList>(liigid.get()), text.trimmed(), false, bo);
}

void TFTsooniTegevusWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    CBFilterKind->setCurrentIndex(fkPuudub);
    // Called directly because setCurrentIndex signals nothing when the index is fkPuudub already,
    // and the picker must be emptied then too. A second run after a real change does no harm.
    CBFilterKindChange();
}

void TFTsooniTegevusWnd::DoShowBO(IBOBase* bo)
{
    TFBaseDataWnd::DoShowBO(bo);
    // The reset has to come before the loop: SetFilter is called there only for filters that are
    // set, so an activity without one would otherwise keep showing the filter of the activity
    // before it.
    CBFilterKind->setCurrentIndex(fkPuudub);
    CBFilterKindChange();
    auto* tegevus = supports<IBOTsooniTegevus>(bo);
    if (!tegevus)
        return;
    // The editor keeps one filter: of several, the last one here shows.
    for (const Ref<IBOBase>& filter :
         {Ref<IBOBase>(tegevus->GetFilterAllyksus().get()), Ref<IBOBase>(tegevus->GetFilterAmet().get()),
          Ref<IBOBase>(tegevus->GetFilterOsakond().get()), Ref<IBOBase>(tegevus->GetFilterTooleping().get()),
          Ref<IBOBase>(tegevus->GetFilterTooline().get())})
        if (filter)
            SetFilter(filter);
}

void TFTsooniTegevusWnd::DoCollectData(IBOBase* bo)
{
    TFBaseDataWnd::DoCollectData(bo);
    auto* tegevus = supports<IBOTsooniTegevus>(bo);
    if (!tegevus)
        return;
    // Where the owner is not a zone, the activity keeps the zone it has.
    if (const Ref<IBOTootsoon> tsoon(supports<IBOTootsoon>(GetOwnerBO().get())); tsoon)
        tegevus->SetTsoon(tsoon.get());
    // All five are emptied first, because only the chosen one is written below. Otherwise a change
    // from "Amet" to "Tööline" would leave both filters in the object.
    tegevus->SetFilterAmet(nullptr);
    tegevus->SetFilterAllyksus(nullptr);
    tegevus->SetFilterOsakond(nullptr);
    tegevus->SetFilterTooleping(nullptr);
    tegevus->SetFilterTooline(nullptr);
    const Ref<IBOBase> filter = Filter();
    // The kind picks the one setter to call; with fkPuudub none is called and the five stay null.
    switch (CBFilterKind->currentIndex()) {
    case fkAmet: tegevus->SetFilterAmet(supports<IBOAmet>(filter.get())); break;
    case fkAllyksus: tegevus->SetFilterAllyksus(supports<IBOAllyksus>(filter.get())); break;
    case fkOsakond: tegevus->SetFilterOsakond(supports<IBOOsakond>(filter.get())); break;
    case fkTooleping: tegevus->SetFilterTooleping(supports<IBOTooleping>(filter.get())); break;
    case fkTooline: tegevus->SetFilterTooline(supports<IBOTooline>(filter.get())); break;
    default: break;
    }
}

void TFTsooniTegevusWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseDataWnd::DoLoadFormSetup(ini, section);
    // The codes widget shares the ini section with the base window, and DoSaveFormSetup writes to
    // the same place, so the two must change together.
    AnalyytikaEdit->LoadSetup(ini, section);
}

void TFTsooniTegevusWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseDataWnd::DoSaveFormSetup(ini, section);
    AnalyytikaEdit->SaveSetup(ini, section);
}
