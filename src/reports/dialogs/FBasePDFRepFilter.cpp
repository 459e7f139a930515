/*
 * Lets the user narrow a PDF report either by five structure objects or by one saved filter, and
 * hands the choice to the report's parameters. The chosen objects live in the dialog's own
 * members: a pick or an emptied field goes through a setter, which stores the object and redraws
 * the fields with showChoices. The base AskParamValues runs the dialog and, once it is accepted,
 * calls CollectParamValues, where the month, date and range dialogs copy their dates and the
 * choices. The titles and placeholder values ask the saved filter first and turn to the structure
 * objects only without one.
 */
#include "reports/dialogs/FBasePDFRepFilter.h"

#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/filters/FDlgBuildQueryFilter.h"
#include "forms/pickers/WEXDlgs.h"
#include "forms/widgets/DateEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/uAppUtils.h"
#include "schedule/uFilterTyps.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent must already have a layout, since the panel is appended to it; panels therefore stack
// in the order of the calls.
QWidget* panel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// Runs the selection dialog for one type and passes the result, converted to that interface, to
// the setter. A cancelled dialog never calls the setter, so the earlier choice stays.
template <class I>
void pickInto(const QUuid& type, const QString& text, const std::function<void(const Ref<I>&)>& set)
{
    Ref<IBOBase> bo;
    if (SelectObjectDlg(type, text.trimmed(), false, bo))
        set(supports<I>(bo));
}

// A missing object gives an empty text, so callers need no null check of their own.
QString describe(IBOBase* bo) { return bo ? bo->Description() : QString(); }

}  // namespace

TFBasePDFRepFilterDlgWnd::TFBasePDFRepFilterDlgWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    // The period variants' fields come first; without them the panel takes no room.
    PnlDateFilter = panel(TabSFilter, "PnlDateFilter");
    PnlStructFilter = panel(TabSFilter, "PnlStructFilter");
    PnlOrderBy = panel(TabSFilter, "PnlOrderBy");
    // The cast relies on the base constructor having given TabSFilter a QVBoxLayout. The stretch
    // takes the spare height and keeps the panels at the top.
    static_cast<QVBoxLayout*>(TabSFilter->layout())->addStretch(1);

    m_structFields = std::make_unique<TFieldBinder>(PnlStructFilter);
    TFieldBinder& f = *m_structFields;
    CEAllyksus = f.Picker(QStringLiteral("CEAllyksus"), QStringLiteral("&Allüksus"), {}, IBOAllyksus::iid());
    CEOsakond = f.Picker(QStringLiteral("CEOsakond"), QStringLiteral("Ja&oskond"), {}, IBOOsakond::iid());
    CEProjekt = f.Picker(QStringLiteral("CEProjekt"), QStringLiteral("&Projekt"), {}, IBOProjekt::iid());
    CEAmet = f.Picker(QStringLiteral("CEAmet"), QStringLiteral("A&met"), {}, IBOAmet::iid());
    CEBrigaad = f.Picker(QStringLiteral("CEBrigaad"), QStringLiteral("&Brigaad"), {}, IBOTeam::iid());
    CEFilter = new TPickerEdit(PnlStructFilter);
    CEFilterParams = new QToolButton(PnlStructFilter);
    CEFilterParams->setObjectName(QStringLiteral("CEFilterParams"));
    CEFilterParams->setText(QStringLiteral("?"));
    CEFilterParams->setToolTip(QStringLiteral("Filtri parameetrid"));
    CEFilterNew = new QToolButton(PnlStructFilter);
    CEFilterNew->setObjectName(QStringLiteral("CEFilterNew"));
    CEFilterNew->setText(QStringLiteral("+"));
    CEFilterNew->setToolTip(QStringLiteral("Uus filter"));
    f.Row(QStringLiteral("&Filter"), {CEFilter, CEFilterParams, CEFilterNew});
    CEFilter->setObjectName(QStringLiteral("CEFilter"));

    m_orderFields = std::make_unique<TFieldBinder>(PnlOrderBy);
    CBOrderBy = m_orderFields->Combo(QStringLiteral("CBOrderBy"), QStringLiteral("&Järjesta"), {}, {});

    // Each field picks through the dialog's own choice; the picker's own object is only what it shows.
    auto bind = [this](TPickerEdit* edit, std::function<void(const QString&)> pick, std::function<void()> clear) {
        // By the time this returns, pick has stored the choice and showChoices has redrawn the
        // fields. The object parameter is left unfilled and false is returned.
        edit->SetPicker([pick](const QString& text, Ref<IBOBase>&) {
            pick(text);
            return false;
        });
        // Only an emptied field matters here. Without the clear call the member would keep its
        // object while the field shows nothing, and the report would still be narrowed by it.
        connect(edit, &TPickerEdit::userChanged, this, [edit, clear] {
            if (edit->IsEmpty())
                clear();
        });
    };
    // The unit goes through the virtual DoSelectAllyksus, unlike the four fields below, so that
    // the month dialog can look units up for its own year and month.
    bind(CEAllyksus, [this](const QString& t) { DoSelectAllyksus(t); }, [this] { SetAllyksus({}); });
    bind(CEOsakond, [this](const QString& t) { pickInto<IBOOsakond>(IBOOsakond::iid(), t, [this](auto& v) { SetOsakond(v); }); },
         [this] { SetOsakond({}); });
    bind(CEProjekt, [this](const QString& t) { pickInto<IBOProjekt>(IBOProjekt::iid(), t, [this](auto& v) { SetProjekt(v); }); },
         [this] { SetProjekt({}); });
    bind(CEAmet, [this](const QString& t) { pickInto<IBOAmet>(IBOAmet::iid(), t, [this](auto& v) { SetAmet(v); }); },
         [this] { SetAmet({}); });
    bind(CEBrigaad, [this](const QString& t) { pickInto<IBOTeam>(IBOTeam::iid(), t, [this](auto& v) { SetBrigaad(v); }); },
         [this] { SetBrigaad({}); });
    bind(CEFilter, [this](const QString& t) { DoSelectFilter(t); }, [this] { SetFilter({}); });
    connect(CEFilterParams, &QToolButton::clicked, this, [this] {
        // The button is hidden while there is no filter, but the click handler still must not
        // touch an empty reference.
        if (!Filter)
            return;
        TFilterItemInfoArray values = Filter->GetUserParameters();
        // The values are edited in a local array and reach the filter only when the question is
        // confirmed.
        if (AskFilterParamValues(values))
            Filter->SetUserParameters(values);
    });
    connect(CEFilterNew, &QToolButton::clicked, this, [this] {
        if (const Ref<IBOFilter> created = CreateNewQueryFilterDlg(false)) {
            // The date goes in before SetFilter, because showChoices then asks the filter for its
            // parameters. FilterYear and FilterMonth are virtual and read at the click, so the
            // month dialog supplies what its fields hold at that moment.
            created->SetQueryDateParam(static_cast<quint16>(FilterYear()), static_cast<quint16>(FilterMonth()));
            SetFilter(created);
        }
    });

    // The members are set directly instead of through the setters, so the fields are redrawn once,
    // at the end. Position and saved filter start empty.
    Brigaad = MainWnd().GetCurrentTeam();
    Osakond = MainWnd().GetCurrentOsakond();
    Projekt = MainWnd().GetCurrentProjekt();
    Allyksus = MainWnd().GetCurrentAllyksus();
    showChoices();
}

int TFBasePDFRepFilterDlgWnd::FilterYear() { return MainWnd().GetAasta(); }
int TFBasePDFRepFilterDlgWnd::FilterMonth() { return MainWnd().GetKuu(); }

// Redraws the six pickers from the members, which are the real state; code that changes a member
// must call this afterwards or the dialog shows an old choice.
void TFBasePDFRepFilterDlgWnd::showChoices()
{
    CEAllyksus->SetObject(Ref<IBOBase>(Allyksus.get()));
    CEOsakond->SetObject(Ref<IBOBase>(Osakond.get()));
    CEProjekt->SetObject(Ref<IBOBase>(Projekt.get()));
    CEAmet->SetObject(Ref<IBOBase>(Amet.get()));
    CEBrigaad->SetObject(Ref<IBOBase>(Brigaad.get()));
    CEFilter->SetObject(Ref<IBOBase>(Filter.get()));
    // The filter is tested first, so the parameter button also disappears when the filter has been
    // cleared.
    CEFilterParams->setVisible(Filter && !Filter->GetUserParameters().empty());
}

// The base version throws, so this override is what makes choosing a unit possible here.
void TFBasePDFRepFilterDlgWnd::SetAllyksus(const Ref<IBOAllyksus>& unit)
{
    Allyksus = unit;
    showChoices();
}
void TFBasePDFRepFilterDlgWnd::SetOsakond(const Ref<IBOOsakond>& value)
{
    Osakond = value;
    showChoices();
}
void TFBasePDFRepFilterDlgWnd::SetProjekt(const Ref<IBOProjekt>& value)
{
    Projekt = value;
    showChoices();
}
void TFBasePDFRepFilterDlgWnd::SetAmet(const Ref<IBOAmet>& value)
{
    Amet = value;
    showChoices();
}
void TFBasePDFRepFilterDlgWnd::SetBrigaad(const Ref<IBOTeam>& value)
{
    Brigaad = value;
    showChoices();
}

// Setting a filter empties the five structure choices, while clearing it with an empty reference
// leaves them alone. The members are reset directly, since each setter would redraw the whole
// dialog.
void TFBasePDFRepFilterDlgWnd::SetFilter(const Ref<IBOFilter>& value)
{
    Filter = value;
    if (Filter) {
        Amet.reset();
        Brigaad.reset();
        Osakond.reset();
        Projekt.reset();
        Allyksus.reset();
    }
    showChoices();
}

// The previous choice survives a cancelled selection, a picked object that is not a filter, and
// refused parameter values; SetFilter is reached only after these have passed.
void TFBasePDFRepFilterDlgWnd::DoSelectFilter(const QString& text)
{
    Ref<IBOBase> picked;
    if (!SelectObjectDlg(IBOFilter::iid(), text.trimmed(), false, picked))
        return;
    const Ref<IBOFilter> filter = supports<IBOFilter>(picked);
    if (!filter)
        return;
    // The year and month are given to the filter before its parameters are read and shown to the
    // user.
    filter->SetQueryDateParam(static_cast<quint16>(FilterYear()), static_cast<quint16>(FilterMonth()));
    TFilterItemInfoArray values = filter->GetUserParameters();
    if (values.empty()) {
        SetFilter(filter);
        return;
    }
    if (AskFilterParamValues(values)) {
        filter->SetUserParameters(values);
        SetFilter(filter);
    }
}

// The order list must be filled before the base call, because that call shows the dialog and
// returns only when it is closed. The order value is written last, after the base has already run
// CollectParamValues.
int TFBasePDFRepFilterDlgWnd::AskParamValues(TReportParamEng& paramEng)
{
    TReportParameter* order = paramEng.GetParameterByName(QStringLiteral("Jarjestus"));
    if (order) {
        CBOrderBy->clear();
        CBOrderBy->addItems(GetListItems(order->Filter));
        bool ok = false;
        const int def = order->Default.toInt(&ok);
        // Default is a row number here. With five rows, "2" starts at row 2, "9" is cut to row 4,
        // and a text that is no number gives -1, no selection.
        const int start = std::min(ok ? def : -1, CBOrderBy->count() - 1);
        // The row the user saved last time goes before the parameter's default.
        CBOrderBy->setCurrentIndex(paramEng.GetUsersSetup()->GetIntegerValue(QStringLiteral("CBOrderBy"), start));
    }
    const int result = TFBasePDFRepParamsDlgWnd::AskParamValues(paramEng);
    // A cancelled dialog returns 2 and leaves the parameter untouched, as does a list with nothing
    // selected.
    if (result == 1 && order && CBOrderBy->currentIndex() >= 0)
        order->SetValue(GetListItemValue(order->Filter, CBOrderBy->currentIndex()));
    return result;
}

// The row is saved, not the value behind it, so rearranging the items of a report's order list
// changes what a saved setting means.
void TFBasePDFRepFilterDlgWnd::DoSaveReportSetup(IBOUsersReportParams& settings)
{
    TFBasePDFRepParamsDlgWnd::DoSaveReportSetup(settings);
    settings.SetIntegerValue(QStringLiteral("CBOrderBy"), CBOrderBy->currentIndex());
}

// Parameters the report does not declare are skipped. An empty choice clears its parameter
// explicitly, so no value from before remains.
void TFBasePDFRepFilterDlgWnd::CollectFilterParamValues(TReportParamEng& paramEng)
{
    const std::pair<const char*, IBOBase*> choices[] = {{"allyksus", Allyksus.get()}, {"osakond", Osakond.get()},
                                                        {"team", Brigaad.get()},      {"amet", Amet.get()},
                                                        {"projekt", Projekt.get()}};
    for (const auto& [name, bo] : choices)
        if (TReportParameter* p = paramEng.GetParameterByName(QString::fromLatin1(name))) {
            if (bo)
                p->SetBOValue(bo);
            else
                p->ClearValue();
        }
}

// Empty choices are left out together with their separator: a unit "A" and a team "B" give "A;
// B", and no choice at all gives an empty title.
QString TFBasePDFRepFilterDlgWnd::GetDefaultPealkiri()
{
    if (Filter)
        return Filter->GetName();
    QStringList parts;
    for (IBOBase* bo : {static_cast<IBOBase*>(Allyksus.get()), static_cast<IBOBase*>(Osakond.get()),
                        static_cast<IBOBase*>(Projekt.get()), static_cast<IBOBase*>(Brigaad.get()),
                        static_cast<IBOBase*>(Amet.get())})
        if (bo)
            parts << bo->Description();
    return parts.join(QStringLiteral(";  "));
}

QString TFBasePDFRepFilterDlgWnd::GetFilterDescription()
{
    if (Filter)
        return Filter->GetName();
    // The captions come from the worker column names; the team's is taken from the general texts
    // instead.
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    const std::pair<QString, IBOBase*> parts[] = {
        {captions.value(ctkAllyksus), Allyksus.get()}, {captions.value(ctkOsakond), Osakond.get()},
        {captions.value(ctkProjekt), Projekt.get()},   {GUIText(gtBrigaad), Brigaad.get()},
        {captions.value(ctkAmet), Amet.get()}};
    QStringList texts;
    for (const auto& [label, bo] : parts)
        if (bo)
            texts << label + QStringLiteral(": ") + bo->Description();
    return texts.join(QStringLiteral(";  "));
}

// Answers the names that ReplaceVariablePlaceholders finds in braces. A known name without a
// choice becomes empty, and an unknown one is returned as it stands, so "{Foo}" turns into "Foo".
QString TFBasePDFRepFilterDlgWnd::GetVariablesValue(const QString& name)
{
    if (Filter)
        return Filter->GetParamValueAsText(name, QString());
    const std::pair<const char*, IBOBase*> choices[] = {{"Allüksus", Allyksus.get()}, {"Jaoskond", Osakond.get()},
                                                        {"Amet", Amet.get()},         {"Brigaad", Brigaad.get()},
                                                        {"Projekt", Projekt.get()}};
    // The labels are compared as UTF-8 because of the "ü"; read as Latin-1, "Allüksus" would not
    // match.
    for (const auto& [label, bo] : choices)
        if (name.compare(QString::fromUtf8(label), Qt::CaseInsensitive) == 0)
            return describe(bo);
    return name;
}

void TFBasePDFRepFilterDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    // The constructor has already set the Estonian labels.
    if (language == uilEstonian)
        return;
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    const std::pair<QWidget*, QString> labels[] = {
        {CEAllyksus, captions.value(ctkAllyksus)}, {CEOsakond, captions.value(ctkOsakond)},
        {CEProjekt, captions.value(ctkProjekt)},   {CEAmet, captions.value(ctkAmet)},
        {CEBrigaad, GUIText(gtBrigaad)},           {CBOrderBy, GUIText(gtSorteeri)}};
    // A field's label is found by its name, for example "LabCEOsakond" for CEOsakond; a field
    // without one is skipped. The "&" makes the first letter the shortcut key.
    for (const auto& [field, text] : labels)
        if (auto* label = findChild<QLabel*>(QStringLiteral("Lab") + field->objectName()))
            label->setText(u'&' + text);
}

// --- a month

TFBasePDFRepKuuFilterDlgWnd::TFBasePDFRepKuuFilterDlgWnd(QWidget* parent) : TFBasePDFRepFilterDlgWnd(parent)
{
    m_dateFields = std::make_unique<TFieldBinder>(PnlDateFilter);
    CBKuu = m_dateFields->Combo(QStringLiteral("CBKuu"), u'&' + GUIText(gtKuu), {}, {});
    SEAasta = m_dateFields->Spin(QStringLiteral("SEAasta"), GUIText(gtAasta), {}, 1990, 2100);
    SetupMonthCombo(CBKuu);
    // Rows count from 0 and months from 1, so March is row 2; GetKuu adds the 1 back.
    CBKuu->setCurrentIndex(MainWnd().GetKuu() - 1);
    SEAasta->setValue(MainWnd().GetAasta());
}

int TFBasePDFRepKuuFilterDlgWnd::GetAasta() const { return SEAasta->value(); }
int TFBasePDFRepKuuFilterDlgWnd::GetKuu() const { return CBKuu->currentIndex() + 1; }

// Looks units up for the year and month set in this dialog, which may differ from the main
// window's.
void TFBasePDFRepKuuFilterDlgWnd::DoSelectAllyksus(const QString& text)
{
    Ref<IBOBase> unit;
    if (SelectAllyksus(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), text, unit))
        SetAllyksus(supports<IBOAllyksus>(unit));
}

void TFBasePDFRepKuuFilterDlgWnd::CollectKuuParamValues(TReportParamEng& paramEng)
{
    CollectMonthParam(paramEng, GetAasta(), GetKuu());
}

void TFBasePDFRepKuuFilterDlgWnd::CollectParamValues(TReportParamEng& paramEng)
{
    // The filter dialog has no override of its own, so this reaches the empty base body; that is
    // why the structure choices are collected explicitly below.
    TFBasePDFRepFilterDlgWnd::CollectParamValues(paramEng);
    CollectKuuParamValues(paramEng);
    CollectFilterParamValues(paramEng);
}

// Year and month are answered from the fields before the base is asked, so a saved filter has no
// say in them. The month is given as the name shown in the list.
QString TFBasePDFRepKuuFilterDlgWnd::GetVariablesValue(const QString& name)
{
    if (name.compare(QStringLiteral("Aasta"), Qt::CaseInsensitive) == 0)
        return QString::number(GetAasta());
    if (name.compare(QStringLiteral("Kuu"), Qt::CaseInsensitive) == 0)
        return CBKuu->currentText();
    return TFBasePDFRepFilterDlgWnd::GetVariablesValue(name);
}

// --- a date

TFBasePDFRepKuupaevFilterDlgWnd::TFBasePDFRepKuupaevFilterDlgWnd(QWidget* parent) : TFBasePDFRepFilterDlgWnd(parent)
{
    m_dateFields = std::make_unique<TFieldBinder>(PnlDateFilter);
    const bool english = FormUILanguage() == uilEnglish;
    DEKuupaev = m_dateFields->Date(QStringLiteral("DEKuupaev"), english ? QStringLiteral("&Date") : QStringLiteral("&Kuupaev"), {});
    // Today is only the starting value; the range dialog replaces it in its own constructor.
    DEKuupaev->SetDate(FormToday());
}

void TFBasePDFRepKuupaevFilterDlgWnd::CollectParamValues(TReportParamEng& paramEng)
{
    TFBasePDFRepFilterDlgWnd::CollectParamValues(paramEng);
    CollectFilterParamValues(paramEng);
    // A report without this parameter simply ignores the date.
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("kuupaev")))
        p->SetValue(toQDate(DEKuupaev->Date()));
}

// --- a date range

TFBasePDFRepKuupaevadFilterDlgWnd::TFBasePDFRepKuupaevadFilterDlgWnd(QWidget* parent)
    : TFBasePDFRepKuupaevFilterDlgWnd(parent)
{
    const bool english = FormUILanguage() == uilEnglish;
    // The inherited date field becomes the start of the range, so its label is rewritten rather
    // than a new field added.
    if (auto* label = findChild<QLabel*>(QStringLiteral("LabDEKuupaev")))
        label->setText(english ? QStringLiteral("&From") : QStringLiteral("Alate&s"));
    // The end date is added through the inherited binder, which places it in the same panel as the
    // start.
    DEKuni = m_dateFields->Date(QStringLiteral("DEKuni"), english ? QStringLiteral("&Till") : QStringLiteral("&Kuni"), {});
    const QDate first(MainWnd().GetAasta(), MainWnd().GetKuu(), 1);
    DEKuupaev->SetDate(fromQDate(first));
    DEKuni->SetDate(MakeEOMDate(fromQDate(first)));
}

void TFBasePDFRepKuupaevadFilterDlgWnd::CollectParamValues(TReportParamEng& paramEng)
{
    // The base call also puts the start date into "kuupaev", if the report has that parameter
    // besides the two range ends.
    TFBasePDFRepKuupaevFilterDlgWnd::CollectParamValues(paramEng);
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("alates")))
        p->SetValue(toQDate(DEKuupaev->Date()));
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("kuni")))
        p->SetValue(toQDate(DEKuni->Date()));
}
