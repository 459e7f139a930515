#pragma once
// The editor of an object with a name: the name field above an inner editor of the rest of the object.

#include "forms/base/FBaseData.h"

class QLabel;
class QLineEdit;

class TFNamedObjectWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TFNamedObjectWnd(QWidget* host, const TDataWndClass& innerClass, const QUuid& type);

    TFBaseDataWnd* InnerEditor() const { return m_inner; }
    QLineEdit* NameEdit() const { return m_eNimi; }

protected:
    void DoClearControls() override;
    void DoCollectData(IBOBase* bo) override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    void DoAfterShow() override;

private:
    QWidget* m_pnlName = nullptr;
    QLabel* m_labNimi = nullptr;
    QLineEdit* m_eNimi = nullptr;
    QWidget* m_innerHost = nullptr;
    TFBaseDataWnd* m_inner = nullptr;
    bool m_readOnly = true;
};
