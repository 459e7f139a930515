#pragma once
// The editor of one day of a regime: its number in the cycle and its shift with activities, one for every
// date or, when the regime depends on the day type, one per working weekday and one for holidays (a tab
// each). The day lives in its regime until the regime is saved: nothing here reads or writes the database.

#include "forms/FBaseData.h"

class IBOTyypgraafikuPaev;
class IVahetusToodega;
class QSpinBox;
class QTabBar;
class TFVahetuseTegevusedWnd;

class TFTyypGrPaevExWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFTyypGrPaevExWnd(QWidget* host = nullptr, const QUuid& type = {});

    // The day type of a tab: Monday 0 ... Sunday 6, holidays 7.
    static int TabIndexToPaevatyyp(int index) { return index; }

    QSpinBox* SEPaev = nullptr;
    QTabBar* TabPaevad = nullptr;
    QWidget* PnlDetails = nullptr;
    TFVahetuseTegevusedWnd* VahetusWnd() const { return m_vahetus; }

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    // A regime day is edited in memory, never reloaded.
    void DoPrepareForEditing(IBOBase*) override {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    IBOTyypgraafikuPaev* paev() const;
    bool soltub() const;
    // The variant the embedded window edits: the selected tab's, or the first.
    Ref<IVahetusToodega> variant(int tab) const;
    void showVariant(int tab);
    void TabPaevadTabSelected(int index);

    TFVahetuseTegevusedWnd* m_vahetus = nullptr;
    int m_tab = 0;
    bool m_readOnly = true;
    bool m_showing = false;
};
