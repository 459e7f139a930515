#pragma once
// The frame in which the schedule wizards let the planner change the shortenings of the working days before
// public holidays (the days and the shortening itself are the engine's: schedule/PyhadeLyhendused.h).

#include "forms/base/FBaseChild.h"
#include "schedule/PyhadeLyhendused.h"

class QTreeView;
class QStandardItemModel;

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
