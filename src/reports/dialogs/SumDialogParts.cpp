/*
 * Adds captioned check lists to a dialog's form, reads their ticks back as numbers, and puts a
 * chosen month into the report's parameters and a saved time format into its combo box.
 */
#include "reports/dialogs/SumDialogParts.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/base/FieldBinder.h"
#include "reports/RepEngine.h"
#include "reports/RepParams.h"
#include "reports/dialogs/FBasePDFRepParams.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

namespace sumdialog {

QListWidget* CheckList(TFieldBinder& fields, QWidget* owner, const char* name, const QString& label)
{
    auto* list = new QListWidget(owner);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumHeight(90);
    auto* caption = new QLabel(label, owner);
    caption->setObjectName(QStringLiteral("Lab") + QString::fromLatin1(name));
    caption->setBuddy(list);
    fields.Form()->addRow(caption, list);
    return list;
}

void CollectMonth(TReportParamEng& paramEng, int aasta, int kuu)
{
    // A report without this parameter is left alone. For year 2024 and month 2 the value is
    // 2024-02-01, or 2024-02-29 with the filter "0".
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("kuupaev"))) {
        const QDate first(aasta, kuu, 1);
        p->SetValue(p->Filter.trimmed() == QStringLiteral("0") ? QDate(aasta, kuu, first.daysInMonth()) : first);
    }
}

void LoadTimeFormat(IBOUsersReportParams& s, QComboBox* combo)
{
    // The default is row 0 for tsFloat and row 1 for other formats; without SysSetup it is the
    // combo's current row.
    const int format = s.GetIntegerValue(QStringLiteral("CBAjaFormaat"),
                                         SysSetup ? (SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1) : combo->currentIndex());
    // A number that is no row of this combo leaves the selection as it was.
    if (format >= 0 && format < combo->count())
        combo->setCurrentIndex(format);
}

TSumColumnsArray Sums(const QListWidget* list)
{
    TSumColumnsArray sums;
    for (const TLepinguSummaItem sum : TFBasePDFRepParamsDlgWnd::GetCheckedSumCols(list))
        sums.push_back(quint8(sum));
    return sums;
}

}  // namespace sumdialog
