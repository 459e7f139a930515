#pragma once
// The editor of one day of a regime: its number in the cycle and its shift with activities, one for every
// date or, when the regime depends on the day type, one per working weekday and one for holidays (a tab
// each). The day lives in its regime until the regime is saved: nothing here reads or writes the database.

#include "forms/base/FBaseData.h"

class IBOTyypgraafikuPaev;
class IVahetusToodega;
class QSpinBox;
class QTabBar;
class TFVahetuseTegevusedWnd;

class TFTyypGrPaevExWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFTyypGrPaevExWnd(QWidget* host = nullptr, const QUuid& type = {});

    // The day type of a tab: Monday 0 ... Sunday 6, holidays 7 (only the regime's working day types have one).
    int TabIndexToPaevatyyp(int index) const;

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
    // The variant of the day type (the first one of a regime that does not depend on it).
    Ref<IVahetusToodega> variant(int tyyp) const;
    void showVariant(int tyyp);
    void TabPaevadTabSelected(int index);

    TFVahetuseTegevusedWnd* m_vahetus = nullptr;
    int m_tyyp = 0;  // the day type the embedded window edits
    bool m_readOnly = true;
    bool m_showing = false;
};
