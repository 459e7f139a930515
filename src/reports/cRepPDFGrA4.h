#pragma once
// The A4 timesheet (report 24): the month schedule as a calendar on A4 landscape. The day columns are
// weekdays, one to three weeks side by side, and each contract row holds as many week lines as the month
// needs; then the month sums, up to two extra-pay columns and an optional extra column. Rows that do not fit
// continue on further pages; columns never continue sideways.

#include "reports/cPDFGraafikReports.h"
#include "schedule/BOLisatasu.h"

class TPDFReportTooajatabelA4 : public TPDFBaseMultyRowGraafikReport {
public:
    TPDFReportTooajatabelA4();

    qint32 WeeksPerRow = 1;
    qint32 TitleHeight = 0;
    qint32 ColHeaderHeight = 0;
    TDateTime FirstMonday = 0;
    Ref<IBOLisatasu> Tasu1;
    Ref<IBOLisatasu> Tasu2;
    Currency Tasu1Total;
    Currency Tasu2Total;

    // The second kind takes the first free column: Tasu1 when that is empty.
    void SetTasu2(const Ref<IBOLisatasu>& kind);
    // Week lines of a contract row: the weeks the month touches, divided by WeeksPerRow, rounded up.
    int GetNumberOfWeeks() const;
    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();

private:
    // The day of the month in week line l, weekday column c (0 = Monday of the first week); 0 outside.
    int dayAt(int line, int column) const;
    QString extraPayText(IBOTooleping* leping, IBOLisatasu* kind, Currency& total) const;

    int m_dayCols = 0;
};
