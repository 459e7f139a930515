#pragma once
// The object list with a filter box above it (typing narrows the list by a match function), and its
// tree form for objects with sub-objects (projects and their sub-projects).

#include "forms/base/BOTreeModel.h"
#include "forms/base/FBOListWnd.h"

#include <QSet>

class QLineEdit;

class TFBOFilterListWnd : public TFBOListWnd {
    Q_OBJECT
public:
    using TBOMatchFunc = std::function<bool(IBOBase* bo, const QString& text)>;

    explicit TFBOFilterListWnd(QWidget* host = nullptr, const QUuid& type = {});

    QLineEdit* EFilter() const { return m_filter; }
    void SetMatchFunc(TBOMatchFunc match) { m_match = std::move(match); }
    void SetOnSelectItem(std::function<void()> handler) { m_onSelectItem = std::move(handler); }
    // Puts the text into the filter box with the caret at its end; the change filters the list.
    void SetFilterText(const QString& text);
    // The only visible object when exactly one is visible; else the selected visible one; else none.
    Ref<IBOBase> GetSelectedItem() const;
    // Filters the rows by the filter box's text (nothing without a match function).
    void ApplyFilter();
    // When the list shows without a filter text, the object's row is selected, or the first row when the
    // object is none or not listed.
    void SetPreselected(const Ref<IBOBase>& bo)
    {
        m_preselect = true;
        m_preselected = bo;
    }

protected:
    void DoAfterShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Whether the source row is shown for the current filter text.
    virtual bool CB_Filter(const QModelIndex& sourceIndex) const;
    // After filtering: the first matching row is selected (the tree form does so).
    virtual void selectFirstMatch() {}
    bool matches(const QModelIndex& sourceIndex) const;

private:
    void moveSelection(int step);
    void selectPreselected();

    QWidget* m_pnlFilter = nullptr;
    QLineEdit* m_filter = nullptr;
    TBOMatchFunc m_match;
    std::function<void()> m_onSelectItem;
    bool m_filtering = false;
    bool m_preselect = false;
    Ref<IBOBase> m_preselected;
};

class TFBOFilterTreeWnd : public TFBOFilterListWnd {
    Q_OBJECT
public:
    explicit TFBOFilterTreeWnd(QWidget* host = nullptr, const QUuid& type = {});

    void SetColumnMap(const QString& spec) override;

protected:
    void ReloadRows() override;
    Ref<IBOBase> objectAtSource(const QModelIndex& sourceIndex) const override;
    bool CB_Filter(const QModelIndex& sourceIndex) const override;
    void selectFirstMatch() override;

private:
    // The name column as wide as the widest name at its depth.
    void fitNameColumn();

    TBOTreeModel m_treeModel;
    // Nodes the user opened show their whole subtree whatever the filter.
    QSet<const void*> m_opened;
    bool m_autoExpanding = false;
};
