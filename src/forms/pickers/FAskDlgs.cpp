/*
 * Runs four modal prompts and turns what was entered into plain values. Each function at the end
 * builds its dialog on the stack, presets the widgets through the accessors, calls exec() and
 * reads the same widgets again after OK. Whether OK can be pressed is decided in the
 * ActBtnOKUpdate overrides, which look at the current widget contents. Constructors write Estonian
 * texts, and DoSetFormLanguage replaces them for uilEnglish after the base class has had its turn.
 */
#include "forms/pickers/FAskDlgs.h"

#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/VekCalendar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* yearSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("SEAasta"));
    // A new spin box has the range 0 to 99, so the range has to come before a year is set. It also
    // lifts the initial value from 0 to AskMinYear.
    spin->setRange(AskMinYear, AskMaxYear);
    spin->setAlignment(Qt::AlignCenter);
    return spin;
}

QComboBox* monthCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("CBKuu"));
    // Position in the list stands for the month: index 0 is month 1, hence the +1 and -1 wherever
    // the index is read or set. Filling an empty combo also selects index 0, so a month is chosen
    // from the start.
    combo->addItems(SysNames().LongMonthNames);
    combo->setMaxVisibleItems(12);
    return combo;
}

// The prompts' own texts; what is asked comes from the caller.
const TEnglishTexts& askEnglishTexts()
{
    // Built on the first call and shared by the date, integer and duration dialogs; the month
    // dialog sets its English texts itself. The first string of each pair is the exact literal
    // from a constructor below, ampersand included, so change both together.
    static const TEnglishTexts texts{
        {QStringLiteral("Vali kuupäev"), QStringLiteral("Select date")},
        {QStringLiteral("Palun sisesta..."), QStringLiteral("Please enter...")},
        {QStringLiteral("Palun sisesta"), QStringLiteral("Please enter")},
        {QStringLiteral("&Tunnid"), QStringLiteral("&Hours")},
        {QStringLiteral("&Minutid"), QStringLiteral("&Minutes")},
        {QStringLiteral("Tunde"), QStringLiteral("Hours")},
    };
    return texts;
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // With a buddy set, the letter after & in the label text becomes an Alt shortcut that moves
    // the focus to that widget.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// --- date

TFSelectDateDlgWnd::TFSelectDateDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Vali kuupäev"));
    auto* layout = new QVBoxLayout(ClientArea());
    auto* fields = new QHBoxLayout;
    m_year = yearSpin(ClientArea());
    m_month = monthCombo(ClientArea());
    fields->addWidget(m_month, 1);
    fields->addWidget(m_year);
    layout->addLayout(fields);
    m_calendar = new TVekCalendar(ClientArea());
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    const QStringList& days = SysNames().ShortDayNames;
    // The second bound keeps a list of fewer than seven names from being read past its end.
    for (int d = 0; d < 7 && d < days.size(); ++d)
        m_calendar->SetDayName(static_cast<TDayOfWeekName>(d), days[d]);
    layout->addWidget(m_calendar, 1);

    // Asked for each date painted; dates that OnRiigipyha does not report keep the colour the
    // calendar passed in.
    m_calendar->OnPaintDate = [](const QDate& date, QFont&, QColor& fontColor, QColor&) {
        if (workTimeCalendar().OnRiigipyha(fromQDate(date)))
            fontColor = Qt::red;
    };
    // The hint is overwritten only when there is a name, so other dates keep whatever hint the
    // calendar brought.
    m_calendar->OnGetDateHint = [](const QDate& date, QString& hint) {
        const QString name = workTimeCalendar().RiigipyhaNimi(fromQDate(date));
        if (!name.isEmpty())
            hint = name;
    };
    // The fields move the calendar; the calendar sets the fields without them moving it back.
    m_calendar->OnChange = [this] { showCalendarDate(); };
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        if (!m_following)
            m_calendar->SetYear(year);
    });
    // A combo reports index -1 when nothing is selected; that is no month and must not reach
    // SetMonth as 0.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_following && index >= 0)
            m_calendar->SetMonth(index + 1);
    });
    m_calendar->SetDate(toQDate(FormToday()));
    // Called directly so that the fields agree with the calendar from the start, whether or not
    // SetDate reported a change.
    showCalendarDate();
}

void TFSelectDateDlgWnd::showCalendarDate()
{
    const QDate date = m_calendar->Date();
    if (!date.isValid())
        return;
    // setValue and setCurrentIndex emit their signals at once, inside the call. Going from March
    // 2024 to May 2025, the year handler runs while the combo still shows March; the flag makes
    // both handlers ignore such half-updated states.
    m_following = true;
    m_year->setValue(date.year());
    m_month->setCurrentIndex(date.month() - 1);
    m_following = false;
}

void TFSelectDateDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(m_calendar->Date().isValid()); }

void TFSelectDateDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, askEnglishTexts());
}

void TFSelectDateDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    m_calendar->setFocus();
}

// --- month

TFSelectKuuDlgWnd::TFSelectKuuDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Vali kuu"));
    resize(328, 130);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* grid = new QGridLayout(ClientArea());
    m_year = yearSpin(ClientArea());
    m_year->setValue(AskMinYear);
    m_month = monthCombo(ClientArea());
    m_labYear = labelFor(QStringLiteral("&Aasta"), m_year, ClientArea());
    m_labMonth = labelFor(QStringLiteral("&Kuu"), m_month, ClientArea());
    grid->addWidget(m_labYear, 0, 0);
    grid->addWidget(m_year, 0, 1);
    grid->addWidget(m_labMonth, 1, 0);
    grid->addWidget(m_month, 1, 1);
}

// Reads the text and not value(), because the spin keeps its last accepted value while an
// unfinished number is being typed. With "20" in the box this gives 20 and OK is disabled, though
// value() may still be 1990.
int TFSelectKuuDlgWnd::TypedYear() const
{
    bool ok = false;
    const int year = m_year->cleanText().toInt(&ok);
    return ok ? year : 0;
}

void TFSelectKuuDlgWnd::ActBtnOKUpdate(QAction* action)
{
    const int year = TypedYear();
    const int month = m_month->currentIndex() + 1;
    // An unselected combo gives month 0 and an unreadable year gives 0, so both fail these range
    // checks.
    action->setEnabled(year >= AskMinYear && year <= AskMaxYear && month >= 1 && month <= 12);
}

void TFSelectKuuDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    m_month->setFocus();
}

void TFSelectKuuDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    setWindowTitle(QStringLiteral("Select month"));
    m_labYear->setText(QStringLiteral("Year"));
    m_labMonth->setText(QStringLiteral("Month"));
    ActBtnClose()->setText(QStringLiteral("Cancel"));
}

// --- integer

TFDlgAskIntegerWnd::TFDlgAskIntegerWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun sisesta..."));
    setMinimumSize(200, 120);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(8, 8, 14, 8);
    row->setSpacing(6);
    m_what = new QLabel(ClientArea());
    m_what->setObjectName(QStringLiteral("LabWhat"));
    m_value = new QSpinBox(ClientArea());
    m_value->setObjectName(QStringLiteral("SEValue"));
    m_what->setBuddy(m_value);
    row->addWidget(m_what);
    row->addWidget(m_value, 1);
}

void TFDlgAskIntegerWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, askEnglishTexts());
}

// The spin itself holds the value within the range AskInt set, so there is nothing left to check.
void TFDlgAskIntegerWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

void TFDlgAskIntegerWnd::DoAfterCreate()
{
    TFBaseBtn2DlgWnd::DoAfterCreate();
    m_value->setFocus();
}

// --- duration

TFDlgAskHourAndMinWnd::TFDlgAskHourAndMinWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun sisesta"));
    resize(247, 127 + ButtonPanel()->height());
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* grid = new QGridLayout(ClientArea());
    m_info = new QLabel(ClientArea());
    m_info->setObjectName(QStringLiteral("LabInfo"));
    m_info->setWordWrap(true);
    m_hours = new QSpinBox(ClientArea());
    m_hours->setObjectName(QStringLiteral("SEHours"));
    m_hours->setToolTip(QStringLiteral("Tunde"));
    m_mins = new QSpinBox(ClientArea());
    m_mins->setObjectName(QStringLiteral("SEMins"));
    for (QSpinBox* spin : {m_hours, m_mins})
        spin->setAlignment(Qt::AlignRight);
    // Matches the initial m_maxMinutes of 1440. The spins can still show 24:59, which is 1499
    // minutes, and then ActBtnOKUpdate disables OK.
    m_hours->setRange(0, 24);
    m_mins->setRange(0, 59);
    grid->addWidget(m_info, 0, 0, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("&Tunnid"), m_hours, ClientArea()), 1, 0);
    grid->addWidget(m_hours, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("&Minutid"), m_mins, ClientArea()), 2, 0);
    grid->addWidget(m_mins, 2, 1);
}

void TFDlgAskHourAndMinWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, askEnglishTexts());
}

// For 450 the hours go up to 7 and the minutes to 59, so 7:59 can be entered but not confirmed.
// For 45 the hours are fixed at 0 and the minutes stop at 45.
void TFDlgAskHourAndMinWnd::SetMaxMinutes(int maxMinutes)
{
    m_maxMinutes = maxMinutes;
    m_hours->setMaximum(maxMinutes / 60);
    m_mins->setMaximum(maxMinutes < 60 ? maxMinutes : 59);
}

// Splits the total over the spins, 135 becoming 2 and 15. Each spin clamps to its current range,
// so call SetMaxMinutes first.
void TFDlgAskHourAndMinWnd::SetMinutes(int minutes)
{
    if (minutes == -1)
        return;
    m_hours->setValue(minutes / 60);
    m_mins->setValue(minutes % 60);
}

int TFDlgAskHourAndMinWnd::Minutes() const { return m_hours->value() * 60 + m_mins->value(); }

void TFDlgAskHourAndMinWnd::ActBtnOKUpdate(QAction* action)
{
    // The spins limit hours and minutes each on its own; their sum is held to the maximum here.
    const int minutes = Minutes();
    // With a maximum of 450, 7:30 passes and 7:31 does not; 0:00 passes only when zero is allowed.
    action->setEnabled((m_allowZero || minutes > 0) && minutes <= m_maxMinutes);
}

// --- the functions

TDateTime SelectDate(int year, int month)
{
    TFSelectDateDlgWnd dlg;
    // Works through the fields' handlers: year 2024 and month 3 lead to SetYear(2024) and
    // SetMonth(3). If either is 0, the calendar stays on the date the constructor set.
    if (year != 0 && month != 0) {
        dlg.SEAasta()->setValue(year);
        dlg.CBKuu()->setCurrentIndex(month - 1);
    }
    if (dlg.exec() != QDialog::Accepted)
        return EmptyDate;
    return fromQDate(dlg.Calendar()->Date());
}

bool AskKuu(quint16& year, quint16& month)
{
    TFSelectKuuDlgWnd dlg;
    // Values outside the ranges are skipped, leaving the dialog's own start of AskMinYear and the
    // first month. The caller's variables are written only after OK.
    if (year >= AskMinYear && year <= AskMaxYear)
        dlg.SEAasta()->setValue(year);
    if (month >= 1 && month <= 12)
        dlg.CBKuu()->setCurrentIndex(month - 1);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    year = static_cast<quint16>(dlg.SEAasta()->value());
    month = static_cast<quint16>(dlg.CBKuu()->currentIndex() + 1);
    return true;
}

int AskInt(const QString& prompt, int min, int max, int value, int defaultValue)
{
    TFDlgAskIntegerWnd dlg;
    dlg.LabWhat()->setText(prompt);
    // Range before value: under the default maximum of 99 a value of 250 would be cut to 99. The
    // value is then clamped to min and max, while defaultValue is returned untouched and may lie
    // outside them, which lets a caller recognise Cancel.
    dlg.SEValue()->setRange(min, max);
    dlg.SEValue()->setValue(value);
    if (dlg.exec() != QDialog::Accepted)
        return defaultValue;
    return dlg.SEValue()->value();
}

int AskKestus(const QString& prompt, int initial, int maxMinutes, bool allowZero)
{
    TFDlgAskHourAndMinWnd dlg;
    dlg.LabInfo()->setText(prompt);
    // The maximum goes first because the initial value is clamped by it; 1490 minutes would lose
    // an hour under the constructor's limit of 24 hours if the maximum were 1500.
    dlg.SetMaxMinutes(maxMinutes);
    dlg.SetMinutes(initial);
    dlg.SetAllowZero(allowZero);
    if (dlg.exec() != QDialog::Accepted)
        return -1;
    return dlg.Minutes();
}
