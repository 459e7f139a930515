/*
 * Lists a unit's monthly plans and edits one of them, setting planned against actual clients,
 * hours and full-time equivalents. A unit picked in the toolbar goes through SetAllyksus and
 * ShowBO to RefreshList, which fetches its plans; the same unit is handed to the editor as the
 * owner. The editor keeps the norm and the actual minutes of the period, and loadPeriod has to
 * succeed before hours are compared. While the fields are being filled a flag silences their
 * change handlers, and the derived cells are worked out afterwards.
 */
#include "forms/editors/FAYPlaanid.h"

#include "domain/BOAllyksus.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FDlgHost.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/pickers/WEXDlgs.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

// A full-time equivalent as the windows write a floating-point figure: two decimals.
QString fteText(double fte) { return QString::number(fte, 'f', 2).replace(u'.', DecimalSeparator()); }

// The figures of the plans list stand to the right.
class TRightAligned : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which may take an alignment from the model and would overwrite
        // this one.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// The plans list: the columns that name no property are written by planText.
const QString PlaanideVeerud = QStringLiteral(
    R"("Aasta,Aasta,50","Kuu,KuuNimi,100,1","Kliente,KlienteT,60","Töö_h,TooHRealTekst,70","FTE,FTERealTekst,55",)"
    R"("P.kliente,KlienteP,70","P._töö_h,TooHPlanTekst,70","P._FTE,FTEPlanTekst,55")");

// Writes the cells whose column name is not a property. For another column, such as Aasta or
// KlienteT, and for an object that is no month plan, the text is left as it came.
void planText(IBOBase* bo, const QString& column, QString& text)
{
    const Ref<IBOAllyksuseKuuPlaan> plaan(supports<IBOAllyksuseKuuPlaan>(bo));
    if (!plaan)
        return;
    if (column == QLatin1String("KuuNimi"))
        text = LongMonthName(plaan->GetKuu());
    else if (column == QLatin1String("TooHRealTekst"))
        text = TFBaseChildWnd::FormatMinutes(plaan->GetTooHReal());
    else if (column == QLatin1String("FTERealTekst"))
        text = fteText(plaan->GetFTEReal());
    else if (column == QLatin1String("TooHPlanTekst"))
        text = TFBaseChildWnd::FormatMinutes(plaan->GetTooHPlan());
    else if (column == QLatin1String("FTEPlanTekst"))
        text = fteText(plaan->GetFTEPlan());
}

// Only the text colour changes. Black is set outright, so that a figure shown in red earlier goes
// back to normal.
void setTextColour(QLineEdit* edit, bool red)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
    edit->setPalette(palette);
}

// A count of clients typed into a field (0 when it holds none).
int clients(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

}  // namespace

void ShowAYPlaanidDlg()
{
    TFDlgHostDlgWnd dlg(childWndClass<TFAYPlaanidWnd>(), QStringLiteral("Allüksuse kuu plaan"));
    dlg.exec();
}

// --- the plans of a unit

TFAYPlaanidWnd::TFAYPlaanidWnd(QWidget* host, const QUuid& type) : TFBaseBOChildListWnd(host, type)
{
    auto* toolbar = findChild<QWidget*>(QStringLiteral("PnlToolbar"));
    auto* row = static_cast<QHBoxLayout*>(toolbar->layout());
    CEAllyksus = new TPickerEdit(toolbar);
    CEAllyksus->setObjectName(QStringLiteral("CEAllyksus"));
    CEAllyksus->setMinimumWidth(240);
    auto* label = new QLabel(QStringLiteral("&Allüksus"), toolbar);
    label->setObjectName(QStringLiteral("LabAllyksus"));
    label->setBuddy(CEAllyksus);
    row->insertWidget(0, label);
    row->insertWidget(1, CEAllyksus, 1);
    row->insertSpacing(2, 12);
    CEAllyksus->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        return SelectFromFilterListDlg(CurrentSysUser->GetAllyksused(), text.trimmed(), false, bo);
    });
    CEAllyksus->SetNextFocus(VTList());
    connect(CEAllyksus, &TPickerEdit::userChanged, this,
            [this] { SetAllyksus(CEAllyksus->ObjectAs<IBOAllyksus>()); });

    SetActionTexts({QStringLiteral("Lisa kuu")}, {QStringLiteral("Lisa uue kuu andmed"), QStringLiteral("Muuda valitud kuu andmeid"),
                                                  QStringLiteral("Kustuta valitud kuu andmed")});

    SetCellTextProc(planText);
    SetColumnMap(PlaanideVeerud);
    auto* right = new TRightAligned(VTList());
    // Column 1 is the month's name and keeps its alignment. One delegate serves the other columns;
    // a view does not take ownership of its delegates, so the list is made its parent and deletes
    // it.
    for (int column = 0; column < PropNames().size(); ++column)
        if (column != 1)
            VTList()->setItemDelegateForColumn(column, right);
    setMinimumSize(680, 320);
}

QUuid TFAYPlaanidWnd::GetBOGUID() const { return IBOAllyksuseKuuPlaan::iid(); }

void TFAYPlaanidWnd::DoAfterCreate()
{
    TFBaseBOChildListWnd::DoAfterCreate();
    SetAllyksus(MainWnd().GetCurrentAllyksus());
}

// Both the picker and the opening of the window come through here; an emptied picker clears the
// plans along with the unit.
void TFAYPlaanidWnd::SetAllyksus(const Ref<IBOAllyksus>& unit)
{
    if (unit)
        ShowBO(Ref<IBOBase>(unit.get()));
    else
        ClearControls();
}

void TFAYPlaanidWnd::DoShowBO(IBOBase* bo)
{
    m_allyksus = Ref<IBOAllyksus>(supports<IBOAllyksus>(bo));
    CEAllyksus->SetObject(Ref<IBOBase>(m_allyksus.get()));
    RefreshList();
}

void TFAYPlaanidWnd::DoClearControls()
{
    m_allyksus.reset();
    m_plaanid.reset();
    if (CEAllyksus)
        CEAllyksus->Clear();
    TFBaseBOChildListWnd::DoClearControls();
}

Ref<IBOList> TFAYPlaanidWnd::GetBOList() { return m_plaanid; }

// The plans are fetched before the base refreshes, because GetBOList() only hands back what
// m_plaanid holds. Without a unit the list is null.
void TFAYPlaanidWnd::RefreshList()
{
    m_plaanid = m_allyksus ? m_allyksus->GetKuudePlaanid() : Ref<IBOList>();
    TFBaseBOChildListWnd::RefreshList();
}

TDataWndClass TFAYPlaanidWnd::GetChildEditorClass() const { return dataWndClass<TFAYKuuPlaanWnd>(IBOAllyksuseKuuPlaan::iid()); }

// The editor puts this owner into the plan, in DoSetupDefaultBOValues for a new one and again in
// DoCollectData.
void TFAYPlaanidWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = Ref<IBOBase>(m_allyksus.get()); }

void TFAYPlaanidWnd::ActAddChildUpdate(QAction* action) { action->setEnabled(static_cast<bool>(m_allyksus)); }

// --- one month's plan

TFAYKuuPlaanWnd::TFAYKuuPlaanWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Allüksuse kuu plaan"));
    TFieldBinder& f = Fields();
    // The period is chosen for a new plan only.
    const auto stored = [this] { return GetCurrentBO() && GetCurrentBO()->GetID() != 0; };
    // The callbacks capture this and not the field's pointer, because EAasta, like CBKuu below, is
    // assigned only when the whole chain has run.
    EAasta = f.Spin(QStringLiteral("EAasta"), QStringLiteral("&Aasta"), QStringLiteral("Aasta"), 2000, 2100)
                 .ReadOnlyIf(stored)
                 .OnClear([this] { EAasta->clear(); });
    EAasta->setValue(2000);
    QStringList months;
    for (int kuu = 1; kuu <= 12; ++kuu)
        months << LongMonthName(kuu);
    CBKuu = f.Combo(QStringLiteral("CBKuu"), QStringLiteral("&Kuu"), QStringLiteral("Kuu"), months)
                .ReadOnlyIf(stored)
                .OnShow([this](IBOBase* bo) { CBKuu->setCurrentIndex(supports<IBOAllyksuseKuuPlaan>(bo)->GetKuu() - 1); })
                .OnCollect([this](IBOBase* bo) {
                    // Positions count from 0 and months from 1: position 11 gives 12, December.
                    // With nothing chosen the position is -1 and the month becomes 0.
                    supports<IBOAllyksuseKuuPlaan>(bo)->SetKuu(static_cast<quint16>(std::max(CBKuu->currentIndex() + 1, 0)));
                });
    CBKuu->setMaxVisibleItems(12);

    // A count of clients: digits only, an unreadable text counting as 0.
    using TGet = int (IBOAllyksuseKuuPlaan::*)();
    using TSet = void (IBOAllyksuseKuuPlaan::*)(int);
    const auto clientsField = [&f](const QString& name, const QString& label, const QString& property, TGet get, TSet set) {
        auto field = f.Unplaced().Text(name, label, property);
        QLineEdit* edit = field;
        field.OnShow([edit, get](IBOBase* bo) { edit->setText(QString::number((supports<IBOAllyksuseKuuPlaan>(bo)->*get)())); })
            .OnCollect([edit, set](IBOBase* bo) { (supports<IBOAllyksuseKuuPlaan>(bo)->*set)(clients(edit)); });
        // Nine digits at most, so the largest count, 999999999, fits an int. An empty field is
        // allowed and counts as 0.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edit));
        edit->setAlignment(Qt::AlignRight);
        return field;
    };
    auto planned = clientsField(QStringLiteral("EPKliente"), QStringLiteral("Kliente"), QStringLiteral("KlienteP"),
                                &IBOAllyksuseKuuPlaan::GetKlienteP, &IBOAllyksuseKuuPlaan::SetKlienteP);
    QLabel* kliente = planned.label();
    EPKliente = planned;
    ETKliente = clientsField(QStringLiteral("ETKliente"), {}, QStringLiteral("KlienteT"), &IBOAllyksuseKuuPlaan::GetKlienteT,
                             &IBOAllyksuseKuuPlaan::SetKlienteT);
    // Planned hours in the user's time format, any length from "0" up (read back as they are shown).
    auto hours = f.Unplaced().Mask(QStringLiteral("EPTooH"), QStringLiteral("Töötunde"), QStringLiteral("TooHPlan"),
                                   TMaskEdit::mkDuration);
    QLabel* tootunde = hours.label();
    EPTooH = hours;
    // These six are not bound to a property: DoShowBO and the change handlers write them.
    EVKliente = shownOnly(QStringLiteral("EVKliente"));
    ETTooH = shownOnly(QStringLiteral("ETTooH"));
    EVTooH = shownOnly(QStringLiteral("EVTooH"));
    EPFTE = shownOnly(QStringLiteral("EPFTE"));
    ETFTE = shownOnly(QStringLiteral("ETFTE"));
    EVFTE = shownOnly(QStringLiteral("EVFTE"));
    EPTooH->setAlignment(Qt::AlignRight);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("GridPlaan"));
    const QStringList columns{QStringLiteral("Plaan"), QStringLiteral("Tegelik"), QStringLiteral("Vahe")};
    for (int c = 0; c < columns.size(); ++c) {
        auto* caption = new QLabel(columns[c], this);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, c + 1);
    }
    auto* fte = new QLabel(QStringLiteral("FTE"), this);
    fte->setObjectName(QStringLiteral("LabFTE"));
    const QList<QLabel*> rows{kliente, tootunde, fte};
    // Each row follows the captions: planned, actual, difference. Cell r, c lands at r + 1, c + 1,
    // since row 0 holds the captions and column 0 the row labels.
    const QList<QList<QLineEdit*>> cells{{EPKliente, ETKliente, EVKliente}, {EPTooH, ETTooH, EVTooH}, {EPFTE, ETFTE, EVFTE}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r], r + 1, 0);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(cells[r][c], r + 1, c + 1);
    }
    f.MainLayout()->addLayout(grid);
    f.MainLayout()->addStretch(1);

    // Connected last, so that setting the year and filling the months above call no handler on a
    // half-built window.
    connect(EAasta, &QSpinBox::valueChanged, this, [this] { HCurKuuChange(); });
    connect(CBKuu, &QComboBox::currentIndexChanged, this, [this] { HCurKuuChange(); });
    connect(EPTooH, &QLineEdit::textChanged, this, [this] { EPTooHPropertiesChange(); });
    connect(EPKliente, &QLineEdit::textChanged, this, [this] { EKlienteValueChanged(); });
    connect(ETKliente, &QLineEdit::textChanged, this, [this] { EKlienteValueChanged(); });
    setMinimumSize(380, 190);
}

// Makes a figure that can be clicked into, to select and copy it, but that Tab passes over. The
// binder clears it with the other fields.
QLineEdit* TFAYKuuPlaanWnd::shownOnly(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::ClickFocus);
    Fields().Widget(edit, {}, false).ReadOnly().OnClear([edit] { edit->clear(); });
    return edit;
}

QUuid TFAYKuuPlaanWnd::GetBOGUID() const { return IBOAllyksuseKuuPlaan::iid(); }

void TFAYKuuPlaanWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    const Ref<IBOAllyksuseKuuPlaan> plaan(supports<IBOAllyksuseKuuPlaan>(bo));
    const Ref<IBOAllyksus> unit(supports<IBOAllyksus>(GetOwnerBO().get()));
    if (!plaan)
        return;
    plaan->SetAllyksus(unit.get());
    // The month after the newest plan of the unit, or after this month.
    int aasta = 0, kuu = 0, paev = 0;
    const Ref<IBOList> plaanid = unit ? unit->GetKuudePlaanid() : Ref<IBOList>();
    if (plaanid && plaanid->GetCount() > 0) {
        // The default month rests on the list coming newest first.
        const Ref<IBOAllyksuseKuuPlaan> uusim = plaanid->itemAs<IBOAllyksuseKuuPlaan>(0);
        aasta = uusim->GetAasta();
        kuu = uusim->GetKuu();
    } else {
        decodeDate(FormToday(), aasta, kuu, paev);
    }
    // December rolls over: 12 of 2025 becomes 13, then 1 of 2026.
    if (++kuu > 12) {
        kuu = 1;
        ++aasta;
    }
    plaan->SetAasta(static_cast<quint16>(aasta));
    plaan->SetKuu(static_cast<quint16>(kuu));
}

void TFAYKuuPlaanWnd::DoClearControls()
{
    {
        // Emptying the fields sends change signals, and the flag keeps the handlers from reckoning
        // with half-cleared fields. The scope guard drops it even if the base throws.
        m_showing = true;
        const auto done = qScopeGuard([this] { m_showing = false; });
        TFBaseDataWnd::DoClearControls();
    }
    m_params.reset();
    m_norm = 0;
    m_tegelik = 0;
    setTextColour(EVKliente, false);
    setTextColour(EVTooH, false);
}

void TFAYKuuPlaanWnd::DoShowBO(IBOBase* bo)
{
    const Ref<IBOAllyksuseKuuPlaan> plaan(supports<IBOAllyksuseKuuPlaan>(bo));
    if (!plaan)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    {
        // The inner block ends the silence before the handlers are called directly below; with the
        // flag still up they would return at once.
        m_showing = true;
        const auto done = qScopeGuard([this] { m_showing = false; });
        TFBaseDataWnd::DoShowBO(bo);
    }
    // Reads the year and month from the fields, so it has to follow the base, which fills them.
    loadPeriod();
    // The plan's own actual figures.
    m_tegelik = plaan->GetTooHReal();
    ETTooH->setText(FormatMinutes(m_tegelik));
    // The plan's own equivalents go in first. EPTooHPropertiesChange replaces the planned one if a
    // period is loaded, and reads the actual one back from its text.
    EPFTE->setText(fteText(plaan->GetFTEPlan()));
    ETFTE->setText(fteText(plaan->GetFTEReal()));
    EKlienteValueChanged();
    EPTooHPropertiesChange();
}

void TFAYKuuPlaanWnd::DoCollectData(IBOBase* bo)
{
    TFBaseDataWnd::DoCollectData(bo);
    const Ref<IBOAllyksuseKuuPlaan> plaan(supports<IBOAllyksuseKuuPlaan>(bo));
    const Ref<IBOAllyksus> unit(supports<IBOAllyksus>(GetOwnerBO().get()));
    if (plaan && unit)
        plaan->SetAllyksus(unit.get());
}

// Loads the parameters and norm minutes for the year and month in the fields. With no month chosen
// the index is -1 and kuu is 0: both are then reset and false comes back, so that no figure rests
// on an earlier month's norm.
bool TFAYKuuPlaanWnd::loadPeriod()
{
    const int kuu = CBKuu->currentIndex() + 1;
    const int aasta = EAasta->value();
    if (kuu < 1 || aasta <= 0) {
        m_params.reset();
        m_norm = 0;
        return false;
    }
    m_params = sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta), static_cast<quint16>(kuu));
    m_norm = workTimeCalendar().NormTooaegMinutites(static_cast<quint16>(aasta), static_cast<quint16>(kuu));
    return true;
}

// Reloads the period, then the actual figures, then the planned ones. The order matters: the last
// step takes the difference from m_tegelik. With no month chosen the figures shown stay as they
// are.
void TFAYKuuPlaanWnd::HCurKuuChange()
{
    if (m_showing)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (!loadPeriod())
        return;
    const Ref<IBOAllyksuseKuuPlaan> plaan(supports<IBOAllyksuseKuuPlaan>(GetCurrentBO().get()));
    const Ref<IBOAllyksus> unit = plaan ? plaan->GetAllyksus() : Ref<IBOAllyksus>();
    if (unit) {
        // Worked out by the plan's own rule for the chosen month, so that a new plan shows what it will
        // show once saved (the kinds left out of full-time equivalents are left out here too).
        const Ref<IBOAllyksuseKuuPlaan> arvutus(supports<IBOAllyksuseKuuPlaan>(CreateEmptyBO(GetBOGUID()).get()));
        // The chosen period is still only in the fields, so a scratch plan carries it. It is asked
        // for its figures and not saved here.
        arvutus->SetAllyksus(unit.get());
        arvutus->SetAasta(static_cast<quint16>(EAasta->value()));
        arvutus->SetKuu(static_cast<quint16>(CBKuu->currentIndex() + 1));
        m_tegelik = arvutus->GetTooHReal();
        ETTooH->setText(FormatMinutes(m_tegelik));
        ETFTE->setText(fteText(arvutus->GetFTEReal()));
    }
    EPTooHPropertiesChange();
}

void TFAYKuuPlaanWnd::EPTooHPropertiesChange()
{
    if (m_showing || !m_params)
        return;
    const int planeeritud = EPTooH->Minutes();
    // With a norm of 10080 minutes (168 hours), 15120 planned minutes give 1.50. A month with no
    // norm gives 0.00 instead of a division by zero.
    EPFTE->setText(fteText(m_norm == 0 ? 0.0 : double(planeeritud) / m_norm));
    const int vahe = m_tegelik - planeeritud;
    EVTooH->setText(FormatMinutes(vahe));
    // Hours turn red when more was worked than planned: 15180 - 15120 = 60 is red, 0 or less is
    // black.
    setTextColour(EVTooH, vahe >= 1);
    // Taken from the two rounded texts, so that the row agrees with itself: 1.504 and 1.496 both
    // show as 1.50 and give 0.00, though their exact difference would round to 0.01.
    EVFTE->setText(fteText(StrToExtendedDef(ETFTE->text(), 0) - StrToExtendedDef(EPFTE->text(), 0)));
}

void TFAYKuuPlaanWnd::EKlienteValueChanged()
{
    if (m_showing)
        return;
    // Red goes the other way than for hours: 80 actual clients against 100 planned give -20 in
    // red, while meeting or passing the plan stays black.
    const int vahe = clients(ETKliente) - clients(EPKliente);
    EVKliente->setText(QString::number(vahe));
    setTextColour(EVKliente, vahe < 0);
}
