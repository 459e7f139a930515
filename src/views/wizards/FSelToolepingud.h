#pragma once
// The wizards' contract pages: a checkable list of contracts with choices by unit, job title and workload
// (at most one checked contract per employee unless free choice is set), and the same list filled from a
// chosen unit, department, team, job title, project, regime or saved filter.

#include "forms/base/FBaseChild.h"
#include "opf/BOList.h"

#include <functional>

class QComboBox;
class QMenu;
class QStandardItemModel;
class QTreeView;
class QWidget;
class TActionList;
class TPickerEdit;

class TFSelToolepingudWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    using TGetBOListEvent = std::function<void(QObject* sender, Ref<IBOList>& list)>;

    explicit TFSelToolepingudWnd(QWidget* host = nullptr);

    // Empties the list; with a handler the page fills at once.
    void SetOnGetToolepingud(TGetBOListEvent handler);
    void SetMonth(int aasta, int kuu);
    // Rebuilds the rows and the three submenus.
    void InitForm();
    // A new list of the checked contracts in row order.
    Ref<IBOList> GetSelectedToolepingud() const;

    bool FYksLepingIsikult = true;

    QTreeView* VTLepingud() const { return m_list; }
    QMenu* PopMToolised() const;
    QMenu* MnuAllyksus() const { return m_mnuAllyksus; }
    QMenu* MnuAmet() const { return m_mnuAmet; }
    QMenu* MnuKoormus() const { return m_mnuKoormus; }
    // The row's check; a radio row first unchecks the employee's other rows.
    void SetRowChecked(int row, bool checked);
    bool IsRowChecked(int row) const;
    bool IsRadioRow(int row) const;
    int RowCount() const;

protected:
    virtual Ref<IBOList> GetToolepinguteList();
    int Aasta() const { return m_aasta; }
    int Kuu() const { return m_kuu; }
    QWidget* TopPanel() const { return m_top; }

private:
    void checkWhere(const std::function<bool(IBOTooleping*)>& rule);
    void itemChanged(int row);

    int m_aasta = 0;
    int m_kuu = 0;
    TGetBOListEvent m_onGet;
    Ref<IBOList> m_lepingud;
    QWidget* m_top = nullptr;
    QTreeView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    TActionList* m_actions = nullptr;
    QMenu* m_mnuAllyksus = nullptr;
    QMenu* m_mnuAmet = nullptr;
    QMenu* m_mnuKoormus = nullptr;
    bool m_quiet = false;
};

class TFSelToolepingudFilterWnd : public TFSelToolepingudWnd {
    Q_OBJECT
public:
    using TGetFilteredBOListEvent = std::function<void(Ref<IBOList>& list, IBOBase* filterBO)>;

    explicit TFSelToolepingudFilterWnd(QWidget* host = nullptr);

    void InitFilterCtrls(int aasta, int kuu, const Ref<IBOBase>& filterBO, bool allowNone);
    void SetOnGetToolepingud(TGetFilteredBOListEvent handler);
    bool HasOnGetToolepingud() const { return bool(m_onGetFiltered); }
    // Selects the combo row of the code (none when absent) without the change handler.
    void SetCurrentCriterion(int code);
    int GetCurrentCriterion() const;
    void SetCurFilter(const Ref<IBOBase>& bo);
    Ref<IBOBase> GetCurFilter() const { return m_filter; }
    // The object choice of the current criterion, with the typed text.
    void ChooseObject(const QString& text);

    QComboBox* CBFiltLiik() const { return m_liik; }
    TPickerEdit* CEFilter() const { return m_cefilter; }

protected:
    Ref<IBOList> GetToolepinguteList() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Ref<IBOList> kandidaadid();
    void paramsClicked();

    QComboBox* m_liik = nullptr;
    TPickerEdit* m_cefilter = nullptr;
    Ref<IBOBase> m_filter;
    Ref<IBOList> m_kandidaadid;
    int m_kandidaadidLiik = 0;
    Ref<IBOList> m_cache;
    bool m_noneRequested = false;
    bool m_allowNone = false;
    TGetFilteredBOListEvent m_onGetFiltered;
};
