#pragma once
// The small modal prompts: a date on the month calendar, a month of a year, an integer, a duration in
// hours and minutes. Each has its function that opens it and gives the documented empty answer on Cancel.

#include "forms/base/FBaseDlg.h"
#include "opf/TDateTime.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TVekCalendar;

// Years the date and month pickers offer.
constexpr int AskMinYear = 1990;
constexpr int AskMaxYear = 2100;

class TFSelectDateDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFSelectDateDlgWnd(QWidget* parent = nullptr);

    TVekCalendar* Calendar() const { return m_calendar; }
    QSpinBox* SEAasta() const { return m_year; }
    QComboBox* CBKuu() const { return m_month; }

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void showCalendarDate();

    TVekCalendar* m_calendar = nullptr;
    QSpinBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    bool m_following = false;
};

class TFSelectKuuDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFSelectKuuDlgWnd(QWidget* parent = nullptr);

    QSpinBox* SEAasta() const { return m_year; }
    QComboBox* CBKuu() const { return m_month; }
    // The year as typed (0 while the text is no number).
    int TypedYear() const;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QLabel* m_labYear = nullptr;
    QLabel* m_labMonth = nullptr;
    QSpinBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
};

class TFDlgAskIntegerWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgAskIntegerWnd(QWidget* parent = nullptr);

    QLabel* LabWhat() const { return m_what; }
    QSpinBox* SEValue() const { return m_value; }

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterCreate() override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QLabel* m_what = nullptr;
    QSpinBox* m_value = nullptr;
};

class TFDlgAskHourAndMinWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgAskHourAndMinWnd(QWidget* parent = nullptr);

    QLabel* LabInfo() const { return m_info; }
    QSpinBox* SEHours() const { return m_hours; }
    QSpinBox* SEMins() const { return m_mins; }
    // Minutes -1 leave both spins at 0.
    void SetMinutes(int minutes);
    int Minutes() const;
    void SetMaxMinutes(int maxMinutes);
    void SetAllowZero(bool value) { m_allowZero = value; }

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QLabel* m_info = nullptr;
    QSpinBox* m_hours = nullptr;
    QSpinBox* m_mins = nullptr;
    int m_maxMinutes = 24 * 60;
    bool m_allowZero = false;
};

// The chosen date; EmptyDate on Cancel. With both non-zero the calendar opens on that month.
TDateTime SelectDate(int year = 0, int month = 0);
// True on OK, year and month then updated.
bool AskKuu(quint16& year, quint16& month);
// The entered integer on OK, defaultValue on Cancel.
int AskInt(const QString& prompt, int min, int max, int value, int defaultValue);
// Minutes on OK, -1 on Cancel; initial -1 starts at 0:00.
int AskKestus(const QString& prompt, int initial, int maxMinutes, bool allowZero);
