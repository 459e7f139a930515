#pragma once
// The percentage calculator of an extra pay: amount = the contract's tariff x work time x percentage / 100.
// The work time starts as the contract's work on the date, or as the minutes the caller gives.

#include "forms/base/FBaseDlg.h"
#include "domain/BOTooleping.h"
#include "opf/Currency.h"
#include "opf/TDateTime.h"

class QLabel;
class QLineEdit;
class TClockEdit;

class TFCalcPrcLTasuDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFCalcPrcLTasuDlgWnd(QWidget* parent = nullptr);
    ~TFCalcPrcLTasuDlgWnd() override;

    // The day the contract's work time is read for (set before the contract).
    void SetKuupaev(TDateTime kuupaev) { m_kuupaev = kuupaev; }
    // Shows the tariff and, with a date, the contract's work on it as the time.
    void SetTooleping(IBOTooleping* tooleping);
    // The time as hours and minutes (a work time of any format the caller read as minutes).
    void SetMinutes(int minutes);
    // 0 without a contract or without a complete time.
    Currency GetLisatasuSumma();

    TClockEdit* ETooH = nullptr;
    QLineEdit* EProtsent = nullptr;
    QLabel* LabTariif = nullptr;
    QLabel* LabSumma = nullptr;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    // The time text completed to "hh:nn" (no sum update of its own).
    void complete();
    void ETooHComplete();
    void UpdateSumma();

    Ref<IBOTooleping> m_tooleping;
    TDateTime m_kuupaev = 0;
    bool m_completing = false;
};
