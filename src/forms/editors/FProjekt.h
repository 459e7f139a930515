#pragma once
// The editors of a project: TFProjektWnd edits one project (a new one gets the owner's project as its
// parent); TFProjektEkrWnd shows it above the list of its sub-projects, which are added, edited and
// deleted from there one by one, each in a window of its own.

#include "forms/base/FBaseBOChildListWnd.h"

class QLineEdit;
class TDateEdit;
class TMaskEdit;

class TFProjektWnd : public TFBaseDataWnd {
    Q_OBJECT
    friend class TFProjektEkrWnd;

public:
    explicit TFProjektWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;

    QLineEdit* ENimi = nullptr;
    QLineEdit* EKood = nullptr;
    TMaskEdit* EEelarve = nullptr;
    TDateEdit* DEAlates = nullptr;
    TDateEdit* DEKuni = nullptr;

protected:
    void DoCollectData(IBOBase* bo) override;
    void DoPrepareForEditing(IBOBase* bo) override;

private:
    // Embedded in TFProjektEkrWnd, which reloads the project itself.
    bool m_embedded = false;
};

class TFProjektEkrWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    explicit TFProjektEkrWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    TFProjektWnd* ProjektWnd() const { return m_projekt; }

    void SetAknaOlek(TAknaOlek state) override;
    void SetCurrentBO(const Ref<IBOBase>& bo) override;
    bool CanSaveBO() const override;
    // The sub-projects of the shown project; none for a project not saved yet.
    Ref<IBOList> GetBOList() override;

public slots:
    // A new sub-project of the shown project, in the project editor.
    void ActAddChildExecute();
    void ActAddChildUpdate(QAction* action);

protected:
    bool DoGUIValidation(IBOBase* bo) override;
    void DoClearControls() override;
    void DoCollectData(IBOBase* bo) override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    void BOValidateError(const EBOValidateError& e) override;
    TDataWndClass GetChildEditorClass() const override;
    void GetOwnerBOForChild(TFBaseDataWnd* sender, Ref<IBOBase>& bo) override;

private:
    TFProjektWnd* m_projekt = nullptr;
};
