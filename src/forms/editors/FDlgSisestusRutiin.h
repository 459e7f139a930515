#pragma once
// Running an input routine: a new schedule item of the routine's shift for the contract and date, and per
// activity template whose condition holds, an activity placed by the template's start rule; the values a
// template asks for are typed in the routine activity dialog. The item is saved when the user saves; a
// refused save keeps the dialog open and writes nothing; cancelling writes nothing.

#include "forms/base/FBaseDlg.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOSisestusRutiin.h"

class IBOTooleping;
class TFTegevusWnd;
class TFVahetuseTegevusedWnd;

// What the start rules know of the item when a template is placed.
struct TRutiiniRaam {
    int vahetuseKestus = 0;
    // The shift is an activities day (kind 8): its work moments place the templates.
    bool tegevustePaev = false;
    int tooAlgus = 0;   // the first work moment, minutes of the day
    int tooLopp = 0;    // the last work moment, minutes of the day
    int tooKestus = 0;  // the minutes between them
};

// The start offset of a template's activity: after the shift start, before its end, in its middle, or (to
// be asked) the given offset as it is. Any other start type raises "Tundmatu alguse tüüp!".
int RutiiniTooAlgIntervall(const TRutiiniRaam& raam, TTooAlgusajaTyyp tyyp, int malliAlgus, int malliKestus,
                           int praegune);

// The routine's new item in the shift-with-activities editor, filled from the templates after show.
class TFDlgSisestusRutiinWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TFDlgSisestusRutiinWnd(IBOSisestusRutiin* rutiin, IBOTooleping* tooleping, TDateTime kuupaev,
                           QWidget* parent = nullptr);
    // An unsaved item loses what the run put into it.
    ~TFDlgSisestusRutiinWnd() override;

    Ref<IBOGraafikuItm> Item() const { return m_item; }
    TFVahetuseTegevusedWnd* Editor() const { return m_editor; }
    // The templates whose condition holds, each placed and (when it asks for something) confirmed.
    void LisaTegevused();

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    Ref<IBOSisestusRutiin> m_rutiin;
    Ref<IBOGraafikuItm> m_item;
    TFVahetuseTegevusedWnd* m_editor = nullptr;
    bool m_saved = false;
    bool m_filled = false;
};

// One template's activity in the activity editor: what the template asks for is picked first.
class TFDlgSisRutiiniTooWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TFDlgSisRutiiniTooWnd(IBORutiiniTegevus* mall, IBOTegevuseKestus* tegevus, QWidget* parent = nullptr);

    TFTegevusWnd* Editor() const { return m_editor; }

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    Ref<IBORutiiniTegevus> m_mall;
    Ref<IBOTegevuseKestus> m_tegevus;
    TFTegevusWnd* m_editor = nullptr;
};

// True when the item was saved.
bool ExecuteSisestusRutiin(IBOSisestusRutiin* rutiin, IBOTooleping* tooleping, TDateTime kuupaev);
// True when the user confirmed the activity (its fields then hold what was typed).
bool ExecuteSisestusRutiiniToo(IBORutiiniTegevus* mall, IBOTegevuseKestus* tegevus);
