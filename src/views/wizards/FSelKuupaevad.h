#pragma once
// The wizards' date page: the days of one month with check boxes and quick choices.

#include "forms/base/FBaseChild.h"
#include "opf/uAppUtils.h"

class QComboBox;
class QMenu;
class QSpinBox;
class QStandardItemModel;
class QTreeView;
class TActionList;

class TFSelKuupaevadWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFSelKuupaevadWnd(QWidget* host = nullptr);

    // A new list of the month's days, none checked.
    void SetAastaJaKuu(int aasta, int kuu);
    int GetAasta() const;
    int GetKuu() const;
    void SetAasta(int aasta);
    void SetKuu(int kuu);
    // The checked days in day order.
    TDateArray GetSelectedDates() const;

    // Checks the days whose weekday (1 Sunday .. 7 Saturday) is in the list.
    void ValiNadalapaevad(const QList<int>& paevad);
    void ValiKoik(bool checked);
    // "Vali x päeva": from the current row on, as many days as asked.
    void ValiXPaeva();

    QSpinBox* SEAasta() const { return m_aasta; }
    QComboBox* CBKuu() const { return m_kuu; }
    QTreeView* VTList() const { return m_list; }
    QMenu* PopMValiKuup() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rebuild();
    void setChecked(int row, bool checked);

    QSpinBox* m_aasta = nullptr;
    QComboBox* m_kuu = nullptr;
    QTreeView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    TActionList* m_actions = nullptr;
    bool m_quiet = false;
};
