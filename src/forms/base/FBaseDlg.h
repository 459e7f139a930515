#pragma once
// The modal dialog bases: the plain dialog, the one with a Close button, the one with OK and Cancel,
// and the check-box list.

#include "forms/base/FBaseForm.h"
#include "opf/BOBase.h"

#include <QDialogButtonBox>

class QAction;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class TFBaseDlgWnd : public TFBaseFormWnd {
    Q_OBJECT
public:
    explicit TFBaseDlgWnd(QWidget* parent = nullptr);

    static Ref<IBOBase> CreateEmptyBO(const QUuid& type);
    // The dialog cannot be made smaller than the control's minimum size.
    void SetSizeAccordingTo(QWidget* control);

protected:
    // Each show links the fields and buttons in reading order (TabOrder.h) and, once the window's own
    // after-show steps have run, gives the first field the focus unless one has it.
    void showEvent(QShowEvent* e) override;
};

class TFBaseBtnDlgWnd : public TFBaseDlgWnd {
    Q_OBJECT
public:
    explicit TFBaseBtnDlgWnd(QWidget* parent = nullptr);

    // Where the subclasses put their controls: everything above the button panel.
    QWidget* ClientArea() const { return m_client; }
    QWidget* ButtonPanel() const { return m_pnlBtn; }
    // The buttons, ordered by the platform's dialog rules.
    QDialogButtonBox* ButtonBox() const { return m_buttons; }
    QPushButton* BtnClose() const { return m_btnClose; }
    QAction* ActBtnClose() const { return m_actClose; }
    bool ClosedByButton() const { return m_closedByButton; }

public slots:
    virtual void ActBtnCloseExecute();
    virtual void ActBtnCloseUpdate(QAction* action);

protected:
    void DoSetFormLanguage(TUILanguage language) override;
    void SetClosedByButton(bool value) { m_closedByButton = value; }
    // Adds a button bound to the action; its role places it (OK and Save accept, extras are actions).
    QPushButton* AddPanelButton(QAction* action, QDialogButtonBox::ButtonRole role = QDialogButtonBox::AcceptRole);

private:
    QWidget* m_client = nullptr;
    QWidget* m_pnlBtn = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_btnClose = nullptr;
    QAction* m_actClose = nullptr;
    bool m_closedByButton = false;
};

class TFBaseBtn2DlgWnd : public TFBaseBtnDlgWnd {
    Q_OBJECT
public:
    explicit TFBaseBtn2DlgWnd(QWidget* parent = nullptr);

    QPushButton* BtnOK() const { return m_btnOK; }
    QAction* ActBtnOK() const { return m_actOK; }

public slots:
    virtual void ActBtnOKExecute();
    // Keeps OK disabled: every dialog gives its own rule.
    virtual void ActBtnOKUpdate(QAction* action);

private:
    QPushButton* m_btnOK = nullptr;
    QAction* m_actOK = nullptr;
};

class TFBaseCheckListDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFBaseCheckListDlgWnd(QWidget* parent = nullptr);

    QListWidget* VTList() const { return m_list; }
    // Adds an item with its check box.
    void AddItem(const QString& text, bool checked = false);
    int GetCheckedCount() const;
    void SetCheckedStateForAllItems(bool value);

private:
    QListWidget* m_list = nullptr;
};

// A button of the usual dialog size bound to an action: its text, enabled state and click.
QPushButton* actionButton(QAction* action, QWidget* parent);
