#pragma once
// The system-user editor "Süsteemi kasutaja": names, login, password, role, the units and departments the
// user may see, the contract filter and the rights; the built-in users keep all but their password.

#include "forms/base/FBaseData.h"

#include "domain/BOSysUserIntf.h"
#include "opf/BOList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TFSysUsrStructObjsWnd;

class TFSysUserWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // Below this ID the users come with the database.
    static constexpr TBOID BuiltInUserLimit = 20;

    explicit TFSysUserWnd(QWidget* host = nullptr, const QUuid& type = {});

    // The role rules of the rights boxes; run on every change of the role and after showing a user.
    void CBRollChange();
    void BtnMuudaClick();
    void BtnNoFiltrClick();
    // Shows a contract filter stream (empty: every contract).
    void SetTLFilter(const QByteArray& stream);
    void LoadFilterFromStream();
    QByteArray FilterStream() const { return m_filter; }

    QLineEdit* EEesnimi;
    QLineEdit* EPerenimi;
    QLineEdit* EKasutaja;
    QLineEdit* EParool;
    QComboBox* CBRoll;
    QTabWidget* PCObjects;
    QLabel* LabFiltriTingimus;
    QPushButton* BtnMuuda;
    QPushButton* BtnNoFiltr;
    QTreeWidget* VTTLFilter;
    TFSysUsrStructObjsWnd* Yksused;
    TFSysUsrStructObjsWnd* Osakonnad;
    QWidget* TabSMisc;
    QCheckBox* ChBImport;
    QCheckBox* ChBExport;
    QCheckBox* ChBLisatasud;
    QCheckBox* ChBLisatasuNaeb;
    QCheckBox* ChBPlaaniKinnit;
    QCheckBox* ChBGrMuutmine;
    QCheckBox* ChBNaebIK;

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;

private:
    void loadRoles();
    TBOID roleID() const;
    bool isChecked(IBOBase* bo, bool units);
    bool builtInShown() const;

    Ref<IBOList> m_roles;
    Ref<ISystemUser> m_user;
    QByteArray m_filter;
    QByteArray m_refused;
};
