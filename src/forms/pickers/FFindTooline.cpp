/*
 * Turns the search fields into an SQL filter and the result columns for finding employees or
 * contracts. Criteria makes one condition per filled field on the view, under the alias VTL, and
 * GetFilter wraps them in a subquery of IDs for the type's own table. The contract dialog inherits
 * the fields and overrides what differs: the type, the ID column, the shown columns, the sort
 * order and a last pass over the hits by the user's contract filter. The functions at the end
 * create a dialog, preset it and run its Select.
 */
#include "forms/pickers/FFindTooline.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/base/DataDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOFilterTL.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The inner quotes belong to the text: they hold the commas of one column's definition together.
const QString PickSpec = QStringLiteral(R"("Nimetus,Name,200,1")");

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
        // The caller's last argument is dropped, and false goes to the base class whatever was
        // asked.
        return TBaseBOList::Load(filter, orderBy, false);
    }
};

// The objects of a list whose description starts with the text, in list order.
Ref<IBOList> startingWith(const Ref<IBOList>& source, const QString& text)
{
    // The new list takes over the source's type. The text "ma" keeps "Maja" but not "Uus maja",
    // and an empty text keeps every object.
    auto list = makeRef<TBaseBOList>(source->GetBOGUID(), false);
    for (int i = 0; i < source->GetCount(); ++i) {
        const Ref<IBOBase> bo = source->GetItem(i);
        if (bo->Description().startsWith(text, Qt::CaseInsensitive))
            list->Add(bo.get());
    }
    return Ref<IBOList>(list.get());
}

// Reads the whole type anew at each call, without a filter and sorted by name.
Ref<IBOList> everyObject(const QUuid& type)
{
    auto list = makeRef<TBaseBOList>(type, false);
    list->Load(QString(), QStringLiteral("[Name]"));
    return Ref<IBOList>(list.get());
}

}  // namespace

TFDlgFindToolineWnd::TFDlgFindToolineWnd(QWidget* parent)
    : TFBaseFindDlgWnd(parent), m_fields(std::make_unique<TFieldBinder>(ClientArea()))
{
    setWindowTitle(QStringLiteral("Otsi töölist..."));
    // The search fields: each a caption with its mnemonic over a field; the English captions are the
    // contract columns' (-1: its own).
    TFieldBinder& f = *m_fields;
    // Notes a field's label for DoSetFormLanguage. It looks the field up by name, so it may be
    // called only after the field has been created.
    const auto english = [this, &f](const char* field, int column) {
        m_englishLabels.append({f.Field(QLatin1String(field))->label, column});
    };
    m_eesnimi = f.Text(QStringLiteral("EEesnimi"), QStringLiteral("&Eesnimi"), {});
    m_perenimi = f.Text(QStringLiteral("EPerenimi"), QStringLiteral("&Perenimi"), {});
    m_isikukood = f.Text(QStringLiteral("EIsikukood"), QStringLiteral("&Isikukood"), {});
    m_kood = f.Text(QStringLiteral("EKood"), QStringLiteral("&Tabeli nr"), {})
                 .Hint(QStringLiteral("Töölise kood väliste andmebaasidega sünkroniseerimiseks"));
    m_lepNr = f.Text(QStringLiteral("ELepNr"), QStringLiteral("&Lepingu nr"), {});
    english("EEesnimi", ctkEesnimi);
    english("EPerenimi", ctkPerenimi);
    english("EIsikukood", ctkIsikukood);
    english("EKood", ctkKood);
    english("ELepNr", ctkLepNr);

    // The object fields pick from their lists with the typed letter and move on to the next field.
    const struct {
        const char* name;
        const char* caption;
        int column;
    } objects[okCount] = {{"CEAllyksus", "&Allüksus", ctkAllyksus},
                          {"CEOsakond", "&Jaoskond", ctkOsakond},
                          {"CBAmet", "A&met", ctkAmet},
                          {"CEProjekt", "P&rojekt", -1}};
    // The table's rows must stand in the order of TObjectKind, because kind indexes both the table
    // and m_objects.
    for (int kind = 0; kind < okCount; ++kind) {
        TPickerEdit* edit = f.Picker(QString::fromLatin1(objects[kind].name), QString::fromUtf8(objects[kind].caption), {}, {});
        // The kind is captured by value, as the loop variable is gone when the user picks. The
        // source list is fetched at each pick and not when the dialog is built.
        edit->SetPicker([this, kind](const QString& text, Ref<IBOBase>& bo) {
            return SelectBOFromList(PickSpec, startingWith(pickSource(kind), text), bo);
        });
        m_objects[kind] = edit;
        if (objects[kind].column >= 0)
            english(objects[kind].name, objects[kind].column);
    }
    m_koormus = f.Decimal(QStringLiteral("SEKoormus"), QStringLiteral("K&oormus"), {}, 0, 10, 2, 0.25);
    english("SEKoormus", ctkKoormus);
    // This needs a loop of its own after the fields exist, since each picker points to the one
    // after it. The last, okProjekt, leads to the workload field.
    for (int kind = 0; kind < okCount; ++kind)
        m_objects[kind]->SetNextFocus(kind + 1 < okCount ? static_cast<QWidget*>(m_objects[kind + 1]) : m_koormus);
    m_kuupaev = f.Date(QStringLiteral("DEKuupaev"), QStringLiteral("K&uupäev"), {});
    m_labKuupaev = f.Field(QStringLiteral("DEKuupaev"))->label;
    m_labKuupaev->setToolTip(QStringLiteral("Kuupäev milleni isik on tööl"));
    m_puudub = f.Check(QStringLiteral("ChBPuudubLepKuup"), QStringLiteral("puu&dub leping sel kuupäeval"), {});
    f.SetReadOnly(false);
}

// Defined here, where TFieldBinder is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TFDlgFindToolineWnd::~TFDlgFindToolineWnd() = default;

TDateTime TFDlgFindToolineWnd::Kuupaev() const { return m_kuupaev->Date(); }

void TFDlgFindToolineWnd::SetKuupaev(TDateTime date) { m_kuupaev->SetDate(date); }

QLineEdit* TFDlgFindToolineWnd::CEAllyksus() const { return m_objects[okAllyksus]->Edit(); }
QLineEdit* TFDlgFindToolineWnd::CEOsakond() const { return m_objects[okOsakond]->Edit(); }
QLineEdit* TFDlgFindToolineWnd::CBAmet() const { return m_objects[okAmet]->Edit(); }
QLineEdit* TFDlgFindToolineWnd::CEProjekt() const { return m_objects[okProjekt]->Edit(); }

Ref<IBOBase> TFDlgFindToolineWnd::object(int kind) const { return m_objects[kind]->Object(); }

void TFDlgFindToolineWnd::setObject(int kind, const Ref<IBOBase>& bo) { m_objects[kind]->SetObject(bo); }

Ref<IBOList> TFDlgFindToolineWnd::pickSource(int kind) const
{
    // With a current user, units and departments are limited to the lists that user object gives;
    // positions and projects are offered in full to everyone.
    switch (kind) {
    case okAllyksus: return CurrentSysUser ? CurrentSysUser->GetAllyksused() : everyObject(IBOAllyksus::iid());
    case okOsakond: return CurrentSysUser ? CurrentSysUser->GetOsakonnad() : everyObject(IBOOsakond::iid());
    case okAmet: return everyObject(IBOAmet::iid());
    default: return everyObject(IBOProjekt::iid());
    }
}

void TFDlgFindToolineWnd::ActBtnOKUpdate(QAction* action)
{
    // OK needs at least one criterion. The box for a missing contract does not count by itself,
    // because Criteria looks at it only when a date is given.
    bool any = m_koormus->value() > 0 || !isEmptyDate(Kuupaev());
    for (const QLineEdit* edit : {m_eesnimi, m_perenimi, m_isikukood, m_kood, m_lepNr})
        any = any || !edit->text().isEmpty();
    for (const TPickerEdit* object : m_objects)
        any = any || !object->IsEmpty();
    action->setEnabled(any);
}

QString TFDlgFindToolineWnd::GetFilter() const
{
    const QString criteria = Criteria();
    // No criteria must stay an empty filter; wrapped in the subquery, they would leave a WHERE
    // with nothing after it.
    if (criteria.isEmpty())
        return criteria;
    // One arg call puts both texts in at once, so a "%1" or "%2" typed into a search field is not
    // taken for a placeholder.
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
    // The columns stand in the order of TObjectKind, which the loop below uses as the index.
    const char* objectColumns[okCount] = {"VTL.Allyksus", "VTL.Osakond", "VTL.Amet", "VTL.Projekt"};
    for (int kind = 0; kind < okCount; ++kind)
        if (const Ref<IBOBase> bo = object(kind))
            parts << fb->Expression(QString::fromLatin1(objectColumns[kind]), fb->BOIDToStr(bo.get()), fekEqual);
    const TDateTime date = Kuupaev();
    // The same date is passed as both ends of the range, so the test is for contracts covering
    // that one day.
    if (!isEmptyDate(date)) {
        // The absence is tested over all contracts of the employee, under a second alias NL.
        // Negating the range on the VTL row would be wrong: someone with an ended contract and a
        // valid one would be found through the ended one.
        if (m_puudub->isChecked())
            parts << QStringLiteral("(NOT EXISTS(SELECT 1 FROM TAB_Tooleping NL WHERE(NL.Tooline=VTL.Tooline)AND%1))")
                         .arg(fb->InDateRange(QStringLiteral("NL.Alates"), QStringLiteral("NL.Kuni"), date, date));
        else
            parts << fb->InDateRange(QStringLiteral("VTL.Alates"), QStringLiteral("VTL.Kuni"), date, date);
    }
    // Zero stands for no workload criterion, so a workload of 0 cannot be searched for.
    if (m_koormus->value() != 0)
        parts << fb->SameFloat(QStringLiteral("VTL.Koormus"), m_koormus->value());
    // The joint has no spaces around it, as in "(a)AND(b)", so a condition added above has to
    // bring its own parentheses, as the NOT EXISTS one does.
    return parts.join(QStringLiteral("AND"));
}

QUuid TFDlgFindToolineWnd::GetBOGUID() const { return IBOTooline::iid(); }
QString TFDlgFindToolineWnd::GetColumns() const { return WEXColumns().tootajad; }
QString TFDlgFindToolineWnd::GetOrderBy() const { return QStringLiteral("Perenimi,Eesnimi"); }

QString TFDlgFindToolepingWnd::GetOrderBy() const
{
    // The names are fetched for sorting by subqueries through the contract's Tooline: last name
    // first, then first name.
    return QStringLiteral("(SELECT T.Perenimi FROM TAB_Tootaja T WHERE T.UID=TAB_Tooleping.Tooline),"
                          "(SELECT T.Eesnimi FROM TAB_Tootaja T WHERE T.UID=TAB_Tooleping.Tooline)");
}
QString TFDlgFindToolineWnd::IDColumn() const { return QStringLiteral("Tooline"); }

Ref<IEditableBOList> TFDlgFindToolineWnd::CreateBOList() const
{
    // GetBOGUID is virtual, so the same code makes a list of employees here and one of contracts
    // in the derived dialog.
    return Ref<IEditableBOList>(makeRef<TFoundList>(GetBOGUID()).get());
}

void TFDlgFindToolineWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseFindDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // The "&" in front makes the first letter the mnemonic, so "Name" becomes "&Name". The date's
    // label is not in this table and gets its text below.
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
// The view's UID is the contract's ID, where the base class takes the employee's from Tooline.
QString TFDlgFindToolepingWnd::IDColumn() const { return QStringLiteral("UID"); }

QString TFDlgFindToolepingWnd::Criteria() const
{
    const QString criteria = TFDlgFindToolineWnd::Criteria();
    // Leaves out view rows that carry no contract ID. It is added only to existing criteria, so
    // that an empty form still gives an empty filter.
    return criteria.isEmpty() ? criteria : criteria + QStringLiteral("AND(VTL.UID IS NOT NULL)");
}

QString TFDlgFindToolepingWnd::GetColumns() const
{
    TColumnsTootaja chosen = SysSetup ? SysSetup->GetFindTLColumns() : TColumnsTootaja();
    // Columns chosen in the setup win over the built-in set below, which serves when there is no
    // setup or nothing is chosen.
    if (!chosen.empty()) {
        const QPair<Ref<IBOBase>, TColumnTootajaKind> criteria[] = {
            {Allyksus(), ctkAllyksus}, {Osakond(), ctkOsakond}, {Amet(), ctkAmet}, {Projekt(), ctkProjekt}};
        // A column used as a criterion is left out, since it would show the searched value in the
        // hits again and again. The built-in set does the same for unit, department and position.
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
    // Items built at run time are quoted, each one column of the column list.
    for (QString& item : items)
        item = u'"' + item + u'"';
    // The result looks like "Koormus,Koormus,60","Alates,Alates,80": commas inside the quotes part
    // the fields of a column, those between them the columns.
    return items.join(u',');
}

void TFDlgFindToolepingWnd::PrefilterBOList(IEditableBOList* list)
{
    // The user's filter works on the list itself and not in the SQL. It takes its month from
    // SetKuu, which therefore has to be called before the search runs.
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
    // An empty search-field preference means the default field, whether the caller joined it or not.
    const qsizetype eq = text.indexOf(u'=');
    // A name before "=" must be more than blanks: "Eesnimi=abc" passes unchanged, while "=abc" and
    // " =abc" get the default field.
    if (eq > 0 && !QStringView(text).left(eq).trimmed().isEmpty())
        return text;
    const QString field = SysSetup ? SysSetup->GetFldOtsiTooline().trimmed() : QString();
    // Without "=" eq is -1, so mid(0) takes the whole text. With no preferred field set, both
    // "abc" and "=abc" become "Perenimi=abc".
    return (field.isEmpty() ? QStringLiteral("Perenimi") : field) + u'=' + text.mid(eq + 1).trimmed();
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
    // If either is 0, both are ignored and the main window's working month from the constructor
    // stands.
    if (year != 0 && month != 0)
        dlg.SetKuu(year, month);
    dlg.InitDefaults(FindPresetText(text));
    return dlg.Select();
}
