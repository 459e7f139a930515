#pragma once
// What the sum reports' dialogs share beyond the PDF dialog base: a labelled check list, the month
// parameter, the time format's saved key with the user's default, and the ticked sums in list order.

#include "domain/TypGrView.h"

#include <QString>

class IBOUsersReportParams;
class QComboBox;
class QListWidget;
class QWidget;
class TFieldBinder;
class TReportParamEng;

namespace sumdialog {

QListWidget* CheckList(TFieldBinder& fields, QWidget* owner, const char* name, const QString& label);
// "kuupaev" takes the month's first day, or its last when the parameter's filter is "0".
void CollectMonth(TReportParamEng& paramEng, int aasta, int kuu);
// "CBAjaFormaat", by default the user's working-time format.
void LoadTimeFormat(IBOUsersReportParams& settings, QComboBox* combo);
TSumColumnsArray Sums(const QListWidget* list);

}  // namespace sumdialog
