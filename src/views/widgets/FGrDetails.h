#pragma once
// The details panel at the right of the month schedule window: what the focused cell or row holds (the
// contract's data, the day's items, the contracts or dates of a cell, the month sums, one shift), and below
// it the item's activities and extra pays, the contract's attributes or the panel that explains the focused
// month sum. Its actions add activities, lateness and extra pays, convert an item to downtime, cut, copy
// and delete items and open the employee card.

#include "forms/base/FBaseChild.h"
#include "domain/BOCalcParams.h"
#include "domain/BOTooleping.h"
#include "domain/TypGrView.h"

#include <array>
#include <functional>

class IBOGraafikuItm;
class IBOTegevus;
class IBOVahetus;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TActionList;
class TFGDSBaseWnd;
class TFGrItmDetailsCPWnd;
class TFTLDetailsTunnusedWnd;

enum TGrDetailMode : quint8 {
    gdmNone,
    gdmTooleping,
    gdmPaevaItemid,
    gdmToolepingud,
    gdmKuupaevad,
    gdmSummad,
    gdmVahetus,
};

// The providers the month window sets, and what the panel answers its children with.
class TFBaseGrDetailsWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFBaseGrDetailsWnd(QWidget* host = nullptr) : TFBaseChildWnd(host) {}

    std::function<Ref<IBOList>()> OnGetCurrentCellList;
    std::function<Ref<IBOBase>()> OnGetCurrentTooleping;
    std::function<TDateTime()> OnGetCurrentDate;
    std::function<Ref<IBOBase>()> OnGetCurrentVahetus;
    std::function<void(IBOBase*)> OnDataChanged;

    virtual void SetDetailMode(TGrDetailMode mode) = 0;
    TGrDetailMode DetailMode() const { return m_mode; }
    virtual void SetShowSwitshModeBtns(bool show) { m_showModeBtns = show; }
    virtual Ref<IBOGraafikuItm> CurrentGrItem() const = 0;
    virtual void AddLisatasu(IBOTooleping* leping, TDateTime kuupaev) = 0;
    virtual void AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus) = 0;
    virtual void FocusDataList(bool list) = 0;
    virtual void RefreshDataList() = 0;
    virtual void SetCurrentMonth(quint16 aasta, quint16 kuu);
    // Those of the current month.
    Ref<ICalcParameter> KuuCalcParameetrid() const { return m_kuuParameetrid; }

    TDateTime CurrentKuupaev() const;
    Ref<IBOTooleping> CurrentTooleping() const;
    Ref<IBOVahetus> CurrentVahetus() const;
    Ref<IBOList> GetDetailsList() const;
    // The provider's contract, else the current item's.
    Ref<IBOTooleping> TryHardToGetTooleping() const;
    Ref<IBOList> DoGetCurToodeList() const;
    Ref<IBOList> DoGetCurTasudeList() const;
    void DoDataChanged(IBOBase* bo);

protected:
    void DoAfterShow() override;
    quint16 m_aasta = 0, m_kuu = 0;
    bool m_showModeBtns = true;
    TGrDetailMode m_mode = gdmNone;
    Ref<ICalcParameter> m_kuuParameetrid;
};

// The question asked before a shift item is deleted from the grid or the details list.
QString KustutaVahetusKysimus(IBOGraafikuItm* item);

class TFGrDetailsVTWnd : public TFBaseGrDetailsWnd {
    Q_OBJECT
public:
    explicit TFGrDetailsVTWnd(QWidget* host = nullptr);

    void SetDetailMode(TGrDetailMode mode) override;
    void SetShowSwitshModeBtns(bool show) override;
    Ref<IBOGraafikuItm> CurrentGrItem() const override;
    void AddLisatasu(IBOTooleping* leping, TDateTime kuupaev) override;
    void AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus) override;
    void FocusDataList(bool list) override;
    void RefreshDataList() override;
    void SetCurrentMonth(quint16 aasta, quint16 kuu) override;
    void SetOperationHandler(TCanPerformHandler handler);
    // The user's login name and the class name, wherever the panel sits.
    QString GetIniSectionName() const override;
    // The panel of the month sum, made on first use; none for a sum without one.
    TFGDSBaseWnd* GetLepinguSummaItemWnd(TLepinguSummaItem item);
    TFGDSBaseWnd* ShownSummaWnd() const { return m_shownSumma; }
    // The chooser of the visible columns (mode 2) or month sums (mode 5).
    void H_SelectVisibleItems();
    void AddHilinemine(IBOGraafikuItm* item);
    // The mode buttons' shared click: a pressed button sets its mode; none pressed gives mode 2.
    void BtnHdrSumClick(QToolButton* button);

    QLabel* PnlMain = nullptr;
    QToolButton* BtnHdrSum = nullptr;
    QToolButton* BtnHdrDay = nullptr;
    QToolButton* BtnHdrUsr = nullptr;
    QTreeWidget* VTCellDetails = nullptr;
    QWidget* PnlDetails = nullptr;
    QSplitter* HorSplitter = nullptr;
    QMenu* PopMListCfg = nullptr;
    QMenu* PopMItemOps = nullptr;
    TFGrItmDetailsCPWnd* ItmDetails = nullptr;
    TFTLDetailsTunnusedWnd* Tunnused = nullptr;

    QAction* ActOpenTootajaKaart = nullptr;
    QAction* ActAddTegevus = nullptr;
    QAction* ActAddHilinemine = nullptr;
    QAction* ActAddLisatasu = nullptr;
    QAction* ActConvertToTooluus = nullptr;
    QAction* ActCBCutGrItm = nullptr;
    QAction* ActCBCopyGrItm = nullptr;
    QAction* ActCBPasteGrItm = nullptr;
    QAction* ActDelItem = nullptr;

public slots:
    void ActOpenTootajaKaartExecute();
    void ActOpenTootajaKaartUpdate(QAction* action);
    void ActAddTegevusExecute();
    void ActAddTegevusUpdate(QAction* action);
    void ActAddHilinemineExecute();
    void ActAddHilinemineUpdate(QAction* action);
    void ActAddLisatasuExecute();
    void ActAddLisatasuUpdate(QAction* action);
    void ActConvertToTooluusExecute();
    void ActConvertToTooluusUpdate(QAction* action);
    void ActCBCutGrItmExecute();
    void ActCBCutGrItmUpdate(QAction* action);
    void ActCBCopyGrItmExecute();
    void ActCBCopyGrItmUpdate(QAction* action);
    void ActCBPasteGrItmUpdate(QAction* action);
    void ActDelItemExecute();
    void ActDelItemUpdate(QAction* action);

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    void ResetHeaders();
    void focusChanged();
    void fillRow(QTreeWidgetItem* row, int index);
    bool userMayChange(quint8 operation, const QUuid& type, IBOBase* bo) const;
    bool itemKindIn(std::initializer_list<int> kinds) const;
    void editItem(IBOGraafikuItm* item);
    void selectItem(IBOBase* item);
    TLepinguSummaItms visibleSums() const;

    std::array<TFGDSBaseWnd*, LepinguSummaCount> m_summaWnds{};
    TFGDSBaseWnd* m_shownSumma = nullptr;
    int m_lastIndex = -1;
    TCanPerformHandler m_operationHandler;
    TActionList* m_itemActions = nullptr;
};
