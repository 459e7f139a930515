#pragma once
// The editor of a work zone: its name and code, with its doors and its zone activities on two tabs. Doors
// and activities are saved one by one by their own editors. Zone 1 (the outside) keeps its name and has
// no activities.

#include "domain/BOTsoon.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/editors/FRegister.h"

class QTabWidget;
class TFTsooniUsteListWnd;
class TFTsooniToodListWnd;

class TFTootsoonWnd : public TFRegisterExtWnd {
    Q_OBJECT
public:
    // The zone that is the outside.
    static constexpr TBOID ValjasID = 1;

    TFTootsoonWnd(QWidget* host, const QUuid& type);

    QTabWidget* PageControl = nullptr;
    QWidget* TSUksed = nullptr;
    QWidget* TSTegevused = nullptr;
    TFTsooniUsteListWnd* UsteList() const { return m_uksed; }
    TFTsooniToodListWnd* TegevusteList() const { return m_tegevused; }

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;

private:
    Ref<IBOTootsoon> tsoon() const;
    bool isValjas() const;

    TFTsooniUsteListWnd* m_uksed = nullptr;
    TFTsooniToodListWnd* m_tegevused = nullptr;
    bool m_readOnly = true;
};

// The child lists of a zone: the zone is their owner (and the owner their editors ask for); a change
// reads the zone again from the database before the rows are shown anew.
class TFTsooniChildListWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    using TFBaseBOChildListWnd::TFBaseBOChildListWnd;

    void SetOnGetOwner(std::function<Ref<IBOTootsoon>()> owner) { m_owner = std::move(owner); }
    Ref<IBOTootsoon> OwnerTsoon() const { return m_owner ? m_owner() : Ref<IBOTootsoon>(); }
    void RefreshList() override;

protected:
    void GetOwnerBOForChild(TFBaseDataWnd* sender, Ref<IBOBase>& bo) override;

private:
    std::function<Ref<IBOTootsoon>()> m_owner;
};

// The doors, seen from the owner zone: the controller for entering it, the one for leaving it and the zone
// on the other side.
class TFTsooniUsteListWnd : public TFTsooniChildListWnd {
    Q_OBJECT
public:
    explicit TFTsooniUsteListWnd(QWidget* host = nullptr, const QUuid& type = {});

    // The text of a door's column seen from the zone.
    static QString VTListGetText(IBOTsooniUks* uks, IBOTootsoon* owner, const QString& column);

public slots:
    void ActAddChildUpdate(QAction* action);

protected:
    TDataWndClass GetChildEditorClass() const override;
};

// The zone's activities: the staff filter, the activity type and the pay type.
class TFTsooniToodListWnd : public TFTsooniChildListWnd {
    Q_OBJECT
public:
    explicit TFTsooniToodListWnd(QWidget* host = nullptr, const QUuid& type = {});

public slots:
    void ActAddChildUpdate(QAction* action);

protected:
    TDataWndClass GetChildEditorClass() const override;
};
