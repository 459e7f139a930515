#pragma once
// The editor of an analytics group: its name and its codes ("Lisa kood", "Kustuta kood"; the codes are
// saved with the group). A group of one code, or with exactly the codes of another group, is saved only
// after the user confirms.

#include "forms/base/FBaseBOChildListWnd.h"

class QLineEdit;

class TFAnalyytikaGruppWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    explicit TFAnalyytikaGruppWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    // The group's codes (its link items); none without a group.
    Ref<IBOList> GetBOList() override;

    QLineEdit* EName = nullptr;

public slots:
    void ActAddChildExecute();
    void ActAddChildUpdate(QAction* action);
    void ActEdiChildUpdate(QAction* action);
    void ActDelChildExecute();
    void ActDelChildUpdate(QAction* action);

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    bool DoGUIValidation(IBOBase* bo) override;
    void BOValidateError(const EBOValidateError& e) override;

private:
    bool editable() const;
};
