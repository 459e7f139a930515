#include "forms/pickers/FFindTooline.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/base/DataDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOFilterTL.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

const QString PickSpec = QStringLiteral(R"("Nimetus,Name,200,1")");
const QDate NoDate(1899, 12, 30);

// The hits are read from the type's own table by the IDs that the view gives for the criteria: the view
// repeats an employee once per contract and shares column names with the tables, so its columns are
// named only inside that subquery. IDs are unique there, and the server cannot order distinct IDs by
// columns it does not return, so the list is read without DISTINCT. The rows are read whole, as the hits
// are shown in a list at once.
class TFoundList : public TBaseBOList {
public:
    explicit TFoundList(const QUuid& type) : TBaseBOList(type, false) {}
    bool Load(const QString& filter, const QString& orderBy, bool) override
    {
        return TBaseBOList::Load(filter, orderBy, false);
    }
};

// The objects of a list whose description starts with the text, in list order.
Ref<IBOList> startingWith(const Ref<IBOList>& source, const QString& text)
{
    auto list = makeRef<TBaseBOList>(source->GetBOGUID(), false);
    for (int i = 0; i < source->GetCount(); ++i) {
        const Ref<IBOBase> bo = source->GetItem(i);
        if (bo->Description().startsWith(text, Qt::CaseInsensitive))
            list->Add(bo.get());
    }
    return Ref<IBOList>(list.get());
}

Ref<IBOList> everyObject(const QUuid& type)
{
    auto list = makeRef<TBaseBOList>(type, false);
    list->Load(QString(), QStringLiteral("[Name]"));
    return Ref<IBOList>(list.get());
}

QLineEdit* textField(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TFDlgFindToolineWnd::TFDlgFindToolineWnd(QWidget* parent) : TFBaseFindDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Otsi töölist..."));
    auto* form = new QFormLayout(ClientArea());
    const auto addRow = [&](const QString& caption, QWidget* field, int englishColumn) {
        auto* label = new QLabel(caption, ClientArea());
        label->setBuddy(field);
        form->addRow(label, field);
        if (englishColumn >= 0)
            m_englishLabels.append({label, englishColumn});
        return label;
    };
    m_eesnimi = textField(QStringLiteral("EEesnimi"), ClientArea());
    m_perenimi = textField(QStringLiteral("EPerenimi"), ClientArea());
    m_isikukood = textField(QStringLiteral("EIsikukood"), ClientArea());
    m_kood = textField(QStringLiteral("EKood"), ClientArea());
    m_kood->setToolTip(QStringLiteral("Töölise kood väliste andmebaasidega sünkroniseerimiseks"));
    m_lepNr = textField(QStringLiteral("ELepNr"), ClientArea());
    addRow(QStringLiteral("&Eesnimi"), m_eesnimi, ctkEesnimi);
    addRow(QStringLiteral("&Perenimi"), m_perenimi, ctkPerenimi);
    addRow(QStringLiteral("&Isikukood"), m_isikukood, ctkIsikukood);
    addRow(QStringLiteral("&Tabeli nr"), m_kood, ctkKood)->setToolTip(m_kood->toolTip());
    addRow(QStringLiteral("&Lepingu nr"), m_lepNr, ctkLepNr);

    const struct {
        const char* name;
        const char* caption;
        int column;
    } objects[okCount] = {{"CEAllyksus", "&Allüksus", ctkAllyksus},
                          {"CEOsakond", "&Jaoskond", ctkOsakond},
                          {"CBAmet", "A&met", ctkAmet},
                          {"CEProjekt", "P&rojekt", -1}};
    for (int kind = 0; kind < okCount; ++kind) {
        QLineEdit* edit = textField(QString::fromLatin1(objects[kind].name), ClientArea());
        edit->setReadOnly(true);
        QAction* button = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        button->setText(QStringLiteral("..."));
        connect(button, &QAction::triggered, this, [this, edit] { PickObject(edit, QString()); });
        edit->installEventFilter(this);
        m_objects[kind].edit = edit;
        addRow(QString::fromUtf8(objects[kind].caption), edit, objects[kind].column);
    }

    m_koormus = new QDoubleSpinBox(ClientArea());
    m_koormus->setObjectName(QStringLiteral("SEKoormus"));
    m_koormus->setRange(0, 10);
    m_koormus->setDecimals(2);
    m_koormus->setSingleStep(0.25);
    addRow(QStringLiteral("K&oormus"), m_koormus, ctkKoormus);
    m_kuupaev = new QDateEdit(ClientArea());
    m_kuupaev->setObjectName(QStringLiteral("DEKuupaev"));
    m_kuupaev->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_kuupaev->setMinimumDate(NoDate);
    m_kuupaev->setSpecialValueText(QStringLiteral(" "));
    m_kuupaev->setCalendarPopup(true);
    m_labKuupaev = addRow(QStringLiteral("K&uupäev"), m_kuupaev, -1);
    m_labKuupaev->setToolTip(QStringLiteral("Kuupäev milleni isik on tööl"));
    m_puudub = new QCheckBox(QStringLiteral("puu&dub leping sel kuupäeval"), ClientArea());
    m_puudub->setObjectName(QStringLiteral("ChBPuudubLepKuup"));
    form->addRow(QString(), m_puudub);
    SetKuupaev(EmptyDate);
}

TDateTime TFDlgFindToolineWnd::Kuupaev() const
{
    const QDate date = m_kuupaev->date();
    return date == NoDate ? EmptyDate : fromQDate(date);
}

void TFDlgFindToolineWnd::SetKuupaev(TDateTime date)
{
    m_kuupaev->setDate(isEmptyDate(date) ? NoDate : toQDate(date));
}

void TFDlgFindToolineWnd::setObject(int kind, const Ref<IBOBase>& bo)
{
    m_objects[kind].bo = bo;
    m_objects[kind].edit->setText(bo ? bo->Description() : QString());
}

Ref<IBOList> TFDlgFindToolineWnd::pickSource(int kind) const
{
    switch (kind) {
    case okAllyksus: return CurrentSysUser ? CurrentSysUser->GetAllyksused() : everyObject(IBOAllyksus::iid());
    case okOsakond: return CurrentSysUser ? CurrentSysUser->GetOsakonnad() : everyObject(IBOOsakond::iid());
    case okAmet: return everyObject(IBOAmet::iid());
    default: return everyObject(IBOProjekt::iid());
    }
}

void TFDlgFindToolineWnd::PickObject(QLineEdit* field, const QString& filterText)
{
    int kind = 0;
    while (kind < okCount && m_objects[kind].edit != field)
        ++kind;
    if (kind == okCount)
        return;
    Ref<IBOBase> chosen;
    if (!SelectBOFromList(PickSpec, startingWith(pickSource(kind), filterText), chosen))
        return;
    setObject(kind, chosen);
    QWidget* next = kind + 1 < okCount ? static_cast<QWidget*>(m_objects[kind + 1].edit) : m_koormus;
    next->setFocus();
}

bool TFDlgFindToolineWnd::eventFilter(QObject* watched, QEvent* e)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            for (int kind = 0; kind < okCount; ++kind)
                if (m_objects[kind].edit == field)
                    setObject(kind, {});
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).isPrint()) {
            runGuarded([&] { PickObject(field, text); });
            return true;
        }
    }
    return TFBaseFindDlgWnd::eventFilter(watched, e);
}

void TFDlgFindToolineWnd::ActBtnOKUpdate(QAction* action)
{
    bool any = m_koormus->value() > 0 || !isEmptyDate(Kuupaev());
    for (const QLineEdit* edit : {m_eesnimi, m_perenimi, m_isikukood, m_kood, m_lepNr})
        any = any || !edit->text().isEmpty();
    for (const TObjectField& object : m_objects)
        any = any || static_cast<bool>(object.bo);
    action->setEnabled(any);
}

QString TFDlgFindToolineWnd::GetFilter() const
{
    const QString criteria = Criteria();
    if (criteria.isEmpty())
        return criteria;
    return QStringLiteral("(UID IN (SELECT VTL.%1 FROM VIEW_Tootaja_Lepingud VTL WHERE %2))").arg(IDColumn(), criteria);
}

QString TFDlgFindToolineWnd::Criteria() const
{
    IOPFFilterBuilder* fb = OPFFilterBuilder.get();
    QStringList parts;
    const QPair<QLineEdit*, const char*> texts[] = {{m_eesnimi, "Eesnimi"},
                                                    {m_perenimi, "Perenimi"},
                                                    {m_isikukood, "Isikukood"},
                                                    {m_kood, "ExtID"},
                                                    {m_lepNr, "LepinguNr"}};
    for (const auto& [edit, column] : texts)
        if (!edit->text().isEmpty())
            parts << fb->StartingWith(QStringLiteral("VTL.") + QString::fromLatin1(column), edit->text(), false);
    const char* objectColumns[okCount] = {"VTL.Allyksus", "VTL.Osakond", "VTL.Amet", "VTL.Projekt"};
    for (int kind = 0; kind < okCount; ++kind)
        if (m_objects[kind].bo)
            parts << fb->Expression(QString::fromLatin1(objectColumns[kind]), fb->BOIDToStr(m_objects[kind].bo.get()), fekEqual);
    const TDateTime date = Kuupaev();
    if (!isEmptyDate(date)) {
        if (m_puudub->isChecked())
            parts << QStringLiteral("(NOT EXISTS(SELECT 1 FROM TAB_Tooleping NL WHERE(NL.Tooline=VTL.Tooline)AND%1))")
                         .arg(fb->InDateRange(QStringLiteral("NL.Alates"), QStringLiteral("NL.Kuni"), date, date));
        else
            parts << fb->InDateRange(QStringLiteral("VTL.Alates"), QStringLiteral("VTL.Kuni"), date, date);
    }
    if (m_koormus->value() != 0)
        parts << fb->SameFloat(QStringLiteral("VTL.Koormus"), m_koormus->value());
    return parts.join(QStringLiteral("AND"));
}

QUuid TFDlgFindToolineWnd::GetBOGUID() const { return IBOTooline::iid(); }
QString TFDlgFindToolineWnd::GetColumns() const { return WEXColumns().tootajad; }
QString TFDlgFindToolineWnd::GetOrderBy() const { return QStringLiteral("Perenimi,Eesnimi"); }

QString TFDlgFindToolepingWnd::GetOrderBy() const
{
    return QStringLiteral("(SELECT T.Perenimi FROM TAB_Tootaja T WHERE T.UID=TAB_Tooleping.Tooline),"
                          "(SELECT T.Eesnimi FROM TAB_Tootaja T WHERE T.UID=TAB_Tooleping.Tooline)");
}
QString TFDlgFindToolineWnd::IDColumn() const { return QStringLiteral("Tooline"); }

Ref<IEditableBOList> TFDlgFindToolineWnd::CreateBOList() const
{
    return Ref<IEditableBOList>(makeRef<TFoundList>(GetBOGUID()).get());
}

void TFDlgFindToolineWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseFindDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    for (const auto& [label, column] : m_englishLabels)
        label->setText(u'&' + GUIConstants().ColumnTootajaCaptions.value(column));
    m_labKuupaev->setText(QStringLiteral("&Date"));
}

// --- contracts

TFDlgFindToolepingWnd::TFDlgFindToolepingWnd(QWidget* parent) : TFDlgFindToolineWnd(parent)
{
    setWindowTitle(QStringLiteral("Otsi töölepingut"));
    // The user's contract filter is tried on the main window's working month.
    SetKuu(static_cast<quint16>(MainWnd().GetAasta()), static_cast<quint16>(MainWnd().GetKuu()));
}

void TFDlgFindToolepingWnd::SetKuu(quint16 year, quint16 month)
{
    m_year = year;
    m_month = month;
}

QUuid TFDlgFindToolepingWnd::GetBOGUID() const { return IBOTooleping::iid(); }
QString TFDlgFindToolepingWnd::IDColumn() const { return QStringLiteral("UID"); }

QString TFDlgFindToolepingWnd::Criteria() const
{
    const QString criteria = TFDlgFindToolineWnd::Criteria();
    return criteria.isEmpty() ? criteria : criteria + QStringLiteral("AND(VTL.UID IS NOT NULL)");
}

QString TFDlgFindToolepingWnd::GetColumns() const
{
    TColumnsTootaja chosen = SysSetup ? SysSetup->GetFindTLColumns() : TColumnsTootaja();
    if (!chosen.empty()) {
        const QPair<Ref<IBOBase>, TColumnTootajaKind> criteria[] = {
            {Allyksus(), ctkAllyksus}, {Osakond(), ctkOsakond}, {Amet(), ctkAmet}, {Projekt(), ctkProjekt}};
        for (const auto& [bo, column] : criteria)
            if (bo)
                chosen.exclude(column);
        return BuildSelectTLepColumnListDefinitionStr(chosen);
    }
    QStringList items{QStringLiteral("Eesnimi,Tooline.Eesnimi,100"), QStringLiteral("Perenimi,Tooline.Perenimi,100,1")};
    if (!Allyksus())
        items << QStringLiteral("Allüksus,Allyksus,100");
    if (!Osakond())
        items << QStringLiteral("Jaoskond,Osakond,100");
    if (!Amet())
        items << QStringLiteral("Amet,Amet,80");
    items << QStringLiteral("Koormus,Koormus,60") << QStringLiteral("Alates,Alates,80") << QStringLiteral("Kuni,Kuni,80");
    // Items built at run time are quoted, each one column of the spec.
    for (QString& item : items)
        item = u'"' + item + u'"';
    return items.join(u',');
}

void TFDlgFindToolepingWnd::PrefilterBOList(IEditableBOList* list)
{
    if (CurrentSysUser && CurrentSysUser->GetTLFilter())
        CurrentSysUser->RemoveNonMatchingItems(list, m_year, m_month);
}

void TFDlgFindToolepingWnd::DoSetFormLanguage(TUILanguage language)
{
    TFDlgFindToolineWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        setWindowTitle(QStringLiteral("Find Contract..."));
}

// --- the functions

QString FindPresetText(const QString& text)
{
    if (text.contains(u'='))
        return text;
    const QString field = SysSetup ? SysSetup->GetFldOtsiTooline() : QString();
    return (field.isEmpty() ? QStringLiteral("Perenimi") : field) + u'=' + text.trimmed();
}

Ref<IBOBase> FindTooline(const QString& text)
{
    TFDlgFindToolineWnd dlg;
    dlg.InitDefaults(FindPresetText(text));
    return dlg.Select();
}

Ref<IBOBase> FindTooleping(const QString& text, quint16 year, quint16 month)
{
    TFDlgFindToolepingWnd dlg;
    if (year != 0 && month != 0)
        dlg.SetKuu(year, month);
    dlg.InitDefaults(FindPresetText(text));
    return dlg.Select();
}
