#include "forms/editors/FTootsoon.h"

#include "domain/BORegistrid.h"
#include "forms/editors/FTsooniTegevus.h"
#include "forms/editors/FTsooniUks.h"
#include "forms/base/FieldBinder.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// --- zone

TFTootsoonWnd::TFTootsoonWnd(QWidget* host, const QUuid& type) : TFRegisterExtWnd(host, type)
{
    ENimi->setMaxLength(TFieldBinder::NameLength);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TSUksed = new QWidget(PageControl);
    TSUksed->setObjectName(QStringLiteral("TSUksed"));
    TSTegevused = new QWidget(PageControl);
    TSTegevused->setObjectName(QStringLiteral("TSTegevused"));
    PageControl->addTab(TSUksed, QStringLiteral("Uksed"));
    PageControl->addTab(TSTegevused, QStringLiteral("Tegevused"));
    Fields().MainLayout()->addWidget(PageControl, 1);

    const auto owner = [this] { return tsoon(); };
    m_uksed = new TFTsooniUsteListWnd(TSUksed, IBOTsooniUks::iid());
    m_uksed->SetOnGetBOList([this](QObject*, Ref<IBOList>& list) {
        if (const Ref<IBOTootsoon> t = tsoon())
            list = t->GetUksed();
    });
    m_uksed->SetOnGetOwner(owner);
    m_tegevused = new TFTsooniToodListWnd(TSTegevused, IBOTsooniTegevus::iid());
    m_tegevused->SetOnGetBOList([this](QObject*, Ref<IBOList>& list) {
        if (const Ref<IBOTootsoon> t = tsoon())
            list = t->GetTegevused();
    });
    m_tegevused->SetOnGetOwner(owner);
    setMinimumSize(520, 340);
}

Ref<IBOTootsoon> TFTootsoonWnd::tsoon() const { return Ref<IBOTootsoon>(supports<IBOTootsoon>(GetCurrentBO().get())); }

bool TFTootsoonWnd::isValjas() const
{
    const Ref<IBOTootsoon> t = tsoon();
    return t && t->GetID() == ValjasID;
}

void TFTootsoonWnd::DoClearControls()
{
    TFRegisterExtWnd::DoClearControls();
    PageControl->setCurrentWidget(TSUksed);
    m_uksed->ClearControls();
    m_tegevused->ClearControls();
}

void TFTootsoonWnd::DoShowBO(IBOBase* bo)
{
    TFRegisterExtWnd::DoShowBO(bo);
    PageControl->setTabVisible(PageControl->indexOf(TSTegevused), !isValjas());
    PageControl->setCurrentWidget(TSUksed);
    ENimi->setReadOnly(m_readOnly || isValjas());
    m_uksed->ClearControls();
    m_tegevused->ClearControls();
}

void TFTootsoonWnd::DoSetControlsReadOnly(bool readOnly)
{
    TFRegisterExtWnd::DoSetControlsReadOnly(readOnly);
    m_readOnly = readOnly;
    ENimi->setReadOnly(readOnly || isValjas());
}

// --- child lists

void TFTsooniChildListWnd::RefreshList()
{
    const Ref<IBOTootsoon> owner = OwnerTsoon();
    if (!owner)
        return;
    // Its lists are built again from what is stored now.
    if (owner->GetID() != 0)
        owner->Refresh();
    TFBaseBOChildListWnd::RefreshList();
}

void TFTsooniChildListWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>& bo)
{
    if (const Ref<IBOTootsoon> owner = OwnerTsoon())
        bo = Ref<IBOBase>(owner.get());
}

// --- doors

namespace {

const QString SisenedesCol = QStringLiteral("Sisenedes");
const QString ValjudesCol = QStringLiteral("Valjudes");
const QString TsoonCol = QStringLiteral("TeineTsoon");

}  // namespace

TFTsooniUsteListWnd::TFTsooniUsteListWnd(QWidget* host, const QUuid& type) : TFTsooniChildListWnd(host, type)
{
    SetColumnMap(QStringLiteral("\"Uks,Name,140,1\",\"Sisenedes,%1,90\",\"Väljudes,%2,90\",\"Tsoon,%3,120\"")
                     .arg(SisenedesCol, ValjudesCol, TsoonCol));
    SetCellTextFunc([this](IBOBase* bo, const QString& column, QString& text) {
        text = VTListGetText(supports<IBOTsooniUks>(bo), OwnerTsoon().get(), column);
    });
    SetActionTexts({QStringLiteral("Lisa uks"), QString(), QStringLiteral("Kustuta uks")},
                   {QStringLiteral("Lisa tsoonile sisse- või väljapääs"), QStringLiteral("Muuda ukse andmeid"),
                    QStringLiteral("Kustuta tsooni sisse- või väljapääs")});
}

QString TFTsooniUsteListWnd::VTListGetText(IBOTsooniUks* uks, IBOTootsoon* owner, const QString& column)
{
    if (!uks)
        return {};
    const Ref<IBOTootsoon> a = uks->GetTsoonA();
    // Entering the owner zone from side A means passing the door from B to A.
    const bool fromA = a && owner && a->GetID() == owner->GetID();
    if (column == SisenedesCol)
        return fromA ? uks->GetKontrollerB() : uks->GetKontrollerA();
    if (column == ValjudesCol)
        return fromA ? uks->GetKontrollerA() : uks->GetKontrollerB();
    if (column == TsoonCol) {
        const Ref<IBOTootsoon> other = fromA ? uks->GetTsoonB() : a;
        return other ? other->GetName() : QString();
    }
    return QStringLiteral("?");
}

TDataWndClass TFTsooniUsteListWnd::GetChildEditorClass() const { return dataWndClass<TFTsooniUksWnd>(IBOTsooniUks::iid()); }

void TFTsooniUsteListWnd::ActAddChildUpdate(QAction* action)
{
    const Ref<IBOTootsoon> owner = OwnerTsoon();
    action->setEnabled(owner && owner->GetID() != 0);
}

// --- zone activities

TFTsooniToodListWnd::TFTsooniToodListWnd(QWidget* host, const QUuid& type) : TFTsooniChildListWnd(host, type)
{
    SetColumnMap(QStringLiteral("\"Filter,FilterDescription,160,1\",\"Tegevus,Tooliik.Name,130\",\"Tasuliik,Tasuliik.Name,110\""));
    SetCellTextFunc([](IBOBase* bo, const QString& column, QString& text) {
        const Ref<IBOTsooniTegevus> tegevus(supports<IBOTsooniTegevus>(bo));
        if (tegevus && column == QLatin1String("FilterDescription"))
            text = tegevus->FilterDescription();
    });
    SetActionTexts({QStringLiteral("Lisa tegevus"), QStringLiteral("Muuda tegevust"), QStringLiteral("Kustuta tegevus")}, {});
}

TDataWndClass TFTsooniToodListWnd::GetChildEditorClass() const
{
    return dataWndClass<TFTsooniTegevusWnd>(IBOTsooniTegevus::iid());
}

void TFTsooniToodListWnd::ActAddChildUpdate(QAction* action)
{
    const Ref<IBOTootsoon> owner = OwnerTsoon();
    action->setEnabled(owner && owner->GetID() != 0 && owner->GetID() != TFTootsoonWnd::ValjasID);
}
