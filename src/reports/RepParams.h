#pragma once
// The report parameter language: a definition's parameter file declares each parameter's type, label,
// default, bounds, list items and the SQL fragment it adds to the query. The engine reads the file, keeps
// the values for the run, and gives the query its placeholders' texts. The dialogs that ask the values are
// widgets: the dialog library installs the one that AskUserParams shows.

#include "domain/BOSysReport.h"
#include "opf/AppError.h"
#include "opf/CommaText.h"

#include <QDate>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum TRepParamType : quint8 {
    rptString,
    rptInteger,
    rptDate,
    rptBoolean,
    rptTriBool,
    rptBO,
    rptRegBO,
    rptMonth,
    rptList,
    rptCheckList,
    rptEditList,
    rptConst
};
QStringList RepParamTypeNames();

enum TParLabelType : quint8 { ltSimple, ltCheck, ltRadio };

// A malformed parameter file.
class EReportParameterError : public EAppError {
public:
    explicit EReportParameterError(const QString& message) : EAppError(message) {}
};

// The date of a date code: 1 today; 2/3 the first/last day of last month; 4/5 of this year; 6/7 of this
// month; 8/9 of last year; any other code none (an invalid date).
QDate MakeDate(int code, const QDate& today = QDate::currentDate());
// A parameter's date default: a date text "yyyy-mm-dd" (what a SELECT default gives) or a date code; an
// invalid date for none.
QDate DefaultDate(const QString& text, const QDate& today);
// A list text "A@1}{B@2": the captions, the values, one item's value (empty outside the list).
QStringList GetListItems(const QString& listText);
QStringList GetListValues(const QString& listText);
QString GetListItemValue(const QString& listText, int index);

class TReportParameter {
public:
    TRepParamType Andmetyyp = rptString;
    TParLabelType LabelKind = ltSimple;
    qint32 Min = 0;
    qint32 Max = 0;
    QDate MinDate;  // rptDate, rptMonth: none when invalid
    QDate MaxDate;
    qint32 EmptyAct = 0;
    QString Label;
    QString Hint;
    bool Required = true;
    bool LabChk = true;
    QString Name;
    QString Default;
    QString Filter;
    QString Exp;
    QUuid BOClass;

    // Null or an empty text: no value.
    bool HasValue() const;
    const QVariant& Value() const { return m_value; }
    // A value of the type: QString, qint64, QDate or bool (a business object goes to SetBOValue).
    void SetValue(const QVariant& value);
    Ref<IBOBase> BOValue() const { return m_bo; }
    void SetBOValue(IBOBase* bo);
    void ClearValue();

    // Dates "yyyy-mm-dd", objects their ID, booleans "1"/"0", others their text; without a value "NULL"
    // with EmptyAct, else empty.
    QString ValueAsString() const;
    // The value text as it goes into SQL: a typed text (rptString, rptEditList) with its quotes doubled.
    QString ValueAsSQLText() const;
    // The expression that replaces "<name>" in the where text.
    QString CompiledExp() const;
    bool GetIsChecked() const { return LabelKind == ltSimple || LabChk; }
    // The year (1), month (2) or day (3) of the value, as the engine's CurYear and CurMonth read it.
    int DatePart(int part) const;

private:
    QVariant m_value;
    Ref<IBOBase> m_bo;
};

class TReportParamEng {
public:
    // The most parameters a file may declare: a dialog of more is no dialog a person can answer.
    static constexpr int MaxParameters = 100;

    // The parameter file declares no more than MaxParameters (EReportParameterError, the message of a run):
    // a package is refused at registration as it would be when run.
    static void CheckParameterCount(const QByteArray& params, const QString& reportName);

    // Reads the definition's parameter file; EReportParameterError for a malformed parameter.
    explicit TReportParamEng(IBOSysReport* report);
    ~TReportParamEng();
    TReportParamEng(const TReportParamEng&) = delete;
    TReportParamEng& operator=(const TReportParamEng&) = delete;

    Ref<IBOSysReport> Report() const { return m_report; }
    int GetParamCount() const { return static_cast<int>(m_params.size()); }
    TReportParameter* GetParameter(int index) const;
    // The last parameter of that name (any letter case), or none.
    TReportParameter* GetParameterByName(const QString& name) const;
    // The names of the first dialog and of the second (empty when one dialog asks all).
    QStringList FirstDialogNames() const { return m_first; }
    QStringList SecondDialogNames() const { return m_second; }

    // Shows the dialog(s); true when every shown dialog was confirmed or there is no parameter.
    bool AskUserParams();
    // The logged-in user's saved settings of this report (fetched once; a new object when none is stored).
    Ref<IBOUsersReportParams> GetUsersSetup();

    // What shows a dialog for the named parameters and returns whether it was confirmed.
    using TDialogRunner = std::function<bool(TReportParamEng& engine, const QStringList& names)>;
    static void SetDialogRunner(TDialogRunner runner);

    // The character a pick field was opened with (the pick dialog's search text).
    QString TypedChar;

private:
    void InitParameters();
    std::unique_ptr<TReportParameter> readParameter(const class TIniDocument& ini, const QString& name);

    Ref<IBOSysReport> m_report;
    Ref<IBOUsersReportParams> m_usersSetup;
    std::vector<std::unique_ptr<TReportParameter>> m_params;
    QStringList m_first;
    QStringList m_second;
};

// The value of a month parameter for the chosen year and month: the day of its filter, 0 the month's last
// day; EConvertError for a day the month does not have.
QDate MonthParamDate(const TReportParameter& p, int year, int month);

// The refusals of the dialog's OK.
QString MinLengthMessage(const TReportParameter& p);
QString RangeMessage(const TReportParameter& p);
QString RequiredMessage(const TReportParameter& p);
