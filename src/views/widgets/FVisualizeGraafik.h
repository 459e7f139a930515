#pragma once
// The day list of a composed month: a row a day with the date, the shift's start and end, the shift and
// the day's work time, weekends and public holidays in red.

#include "forms/base/FBaseChild.h"
#include "views/VisualizeGraafikModel.h"

class QTreeView;

class TFVisualizeGraafikWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFVisualizeGraafikWnd(QWidget* host = nullptr);

    // Shows the request's month (none: an empty list).
    void SetGraafik(IBOGraafikuKoostamine* graafik);
    Ref<IBOGraafikuKoostamine> GetGraafik() const { return m_model.GetGraafik(); }

    QTreeView* VTGraafik() const { return m_list; }
    const TVisualizeGraafikModel& Model() const { return m_model; }

private:
    TVisualizeGraafikModel m_model;
    QTreeView* m_list = nullptr;
};
