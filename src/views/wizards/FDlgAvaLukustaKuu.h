#pragma once
// "Töökuu avamine / lukustamine": moves the boundary between locked and open months by one month either way;
// for the administrator only.

#include "forms/base/FBaseDlg.h"
#include "opf/TDateTime.h"

class QLabel;
class QPushButton;

class TFDlgAvaLukustaKuuWnd : public TFBaseBtnDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgAvaLukustaKuuWnd(QWidget* parent = nullptr);

    TDateTime AvatudKuu() const { return m_avatud; }
    QLabel* LabLukusKuu() const { return m_labLukus; }
    QLabel* LabAvatudKuu() const { return m_labAvatud; }
    QPushButton* BtnAva() const { return m_btnAva; }
    QPushButton* BtnLukusta() const { return m_btnLukusta; }
    // Whether a button press changed the months.
    bool Muudetud() const { return m_muudetud; }

    void Ava();
    void Lukusta();

private:
    void update();
    // Runs the lock call; the shown month moves only after it succeeded.
    void muuda(TDateTime kuu, bool lukus, TDateTime uusAvatud);

    TDateTime m_avatud = 0;
    bool m_kuudOlemas = true;
    bool m_lubatud = false;
    bool m_muudetud = false;
    QLabel* m_labLukus = nullptr;
    QLabel* m_labAvatud = nullptr;
    QPushButton* m_btnAva = nullptr;
    QPushButton* m_btnLukusta = nullptr;
};

// Shows the dialog to the administrator; anyone else is told no. True when the months changed (the caller
// reads the month parameters again).
bool ShowAvaLukustaKuuDlg(QWidget* parent = nullptr);
