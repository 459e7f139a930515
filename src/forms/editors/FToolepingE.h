#pragma once
// The editor of one contract version: where and as what the employee works, from when to when, with which
// load and norm, how overtime is settled and work hours are split, the contract's features and, for a
// stored contract with a fixed month norm, the norm of each month (written at once, as the page says).
// The employee comes from the owner (the employee card); without one the editor offers a picker.

#include "forms/base/FBaseData.h"

#include "domain/BOTooleping.h"
#include "opf/BOList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDateEdit;
class TDecimalEdit;
class THoursMinutesEdit;
class TPickerEdit;

class TFToolepingEWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // Pages of PCTLLisaInf.
    enum TLeht { lhAjaarvestus = 0, lhTunnused = 1, lhNormtunnid = 2, lhProjekt = 3 };
    // The norm-method item of a fixed month norm.
    static constexpr int FixKuuIndex = 2;

    explicit TFToolepingEWnd(QWidget* host = nullptr, const QUuid& type = {});

    // Save needs (besides the inherited rule) a unit, a job title, a norm method, a work-hours method, a
    // load above 0 and a start date: the declared required fields.
    QUuid GetBOGUID() const override;

    QLabel* PnlCaption = nullptr;
    QLabel* LabTootaja = nullptr;
    TPickerEdit* CETootaja = nullptr;
    TPickerEdit* CEAllyksus = nullptr;
    TPickerEdit* CEOsakond = nullptr;
    TPickerEdit* CBAmet = nullptr;
    TDecimalEdit* ETariif = nullptr;
    QLineEdit* EParool = nullptr;
    QLineEdit* ELepinguNr = nullptr;
    QTabWidget* PCTLLisaInf = nullptr;
    TDateEdit* DEAlates = nullptr;
    TDateEdit* DEKuni = nullptr;
    QSpinBox* SEYHPeriood = nullptr;
    QComboBox* CBYHAlgKuu = nullptr;
    QComboBox* CBNHLiik = nullptr;
    // The norm day's length, or with a fixed month norm the month's hours.
    THoursMinutesEdit* SENorm = nullptr;
    TDecimalEdit* SEKoormus = nullptr;
    TPickerEdit* CETooHMeetod = nullptr;
    QTreeWidget* VTTunnused = nullptr;
    QTreeWidget* VTNormH = nullptr;
    QLabel* LabNormHInfo = nullptr;
    TPickerEdit* CEProjekt = nullptr;

    QAction* ActAddTunnus = nullptr;
    QAction* ActDelTunnus = nullptr;
    QAction* ActSetNormH = nullptr;
    QAction* ActDefNormH = nullptr;

    // The month rows of the norm page: year and month of a row, 0 for a year row or none.
    static int RowYear(QTreeWidgetItem* item);
    static int RowMonth(QTreeWidgetItem* item);
    // The first open month read when the window was made (the empty date: nothing is locked).
    TDateTime AvatudKuu() const { return m_avatudKuu; }

public slots:
    void ActAddTunnusExecute();
    void ActAddTunnusUpdate(QAction* action);
    void ActDelTunnusExecute();
    void ActDelTunnusUpdate(QAction* action);
    void ActSetNormHExecute();
    void ActSetNormHUpdate(QAction* action);
    void ActDefNormHExecute();
    void ActDefNormHUpdate(QAction* action);

protected:
    void DoAfterCreate() override;
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    Ref<IBOTooleping> leping() const;
    // The employee of the contract, else the owner's.
    Ref<IBOTooline> tootaja(IBOBase* bo);
    bool editable() const;
    // The norm field and the norm page by the chosen method (no choice changes nothing).
    void normMethodChanged();
    // The features of the contract, with the one chosen before chosen again (else the first).
    void RefreshTunnusteList(IBOBase* keep = nullptr);
    Ref<IBOBase> selectedTunnus() const;
    // Month norms: the stored ones read again; the tree built on the first visit of the page.
    void loadNormid();
    void buildNormTree();
    void showMonthRow(QTreeWidgetItem* item);
    void fillYear(QTreeWidgetItem* year);
    Ref<IBOBase> storedNorm(int aasta, int kuu) const;
    QTreeWidgetItem* selectedMonth() const;
    // Shows the lock message when the month is before the first open month.
    bool monthLocked(int aasta, int kuu);
    void choosePage(int key);

    TDateTime m_avatudKuu = EmptyDate;
    Ref<IBOList> m_normid;
    bool m_normTreeBuilt = false;
    // The shown contract is stored with a fixed month norm: its month norms can be written.
    bool m_normidLubatud = false;
};
