#pragma once
// The working days before public holidays with their shortening, and the frame in which the schedule
// wizards let the planner change those shortenings.

#include "forms/base/FBaseChild.h"
#include "opf/TDateTime.h"
#include "opf/uAppUtils.h"

#include <vector>

class QTreeView;
class QStandardItemModel;

// A working day before a public holiday: the date, the names of the next day's holidays (CR LF between)
// and the shortening of the day in minutes.
struct TPyhaPaevaInf {
    TDateTime Kuupaev = 0;
    QString PyhaNimi;
    quint16 Lyhendus = 0;

    friend bool operator==(const TPyhaPaevaInf&, const TPyhaPaevaInf&) = default;
};
using TPyhadeArray = std::vector<TPyhaPaevaInf>;

// The days from alates to kuni (both included) whose next day is a public holiday, in day order; the
// shortening is the month's when the calendar shortens the day, else 0.
TPyhadeArray GetPyhad(TDateTime alates, TDateTime kuni);
// The same for the given dates, in their order.
TPyhadeArray GetPyhad(const TDateArray& kuupaevad);

// Minutes typed for a shortening: with ":" hours and minutes (seconds ignored), otherwise decimal hours
// (the sign dropped). EConvertError for a decimal text that is no number or too many colons.
quint16 LyhenduseMinutid(const QString& text);

class TFPyhadeLyhendusedWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFPyhadeLyhendusedWnd(QWidget* host = nullptr);

    // Shows the caller's array and writes edited shortenings into it; the array outlives the frame's use.
    void SetPyhad(TPyhadeArray* pyhad);
    QTreeView* VTPyhad() const { return m_list; }

private:
    void fill();
    void edited(int row, const QString& text);

    TPyhadeArray* m_pyhad = nullptr;
    QTreeView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    bool m_filling = false;
};
