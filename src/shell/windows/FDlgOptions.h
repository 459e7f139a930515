#pragma once
// The settings dialog "Seaded": a list of pages on the left, one page at a time on the right; "Salvesta"
// stores the user's preferences and (for DOROROZO) the system settings together.

#include "forms/base/FBaseDlg.h"

#include <functional>

class QTreeWidget;
class TFBaseSetingsWnd;

class TFOptionsDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    static constexpr int NodeCount = 10;
    static constexpr int ParanoiaNode = 7;

    explicit TFOptionsDlgWnd(QWidget* parent = nullptr);

    QTreeWidget* VTCfgItms() const { return m_tree; }
    QWidget* PnlCfgWnd() const { return m_host; }
    QPushButton* BtnAbi() const { return m_btnAbi; }
    TFBaseSetingsWnd* CurrentPage() const { return m_page; }
    // The focused node, -1 before the first.
    int FocusedNode() const { return m_node; }
    // Moves to the node as a click does: refused (false) while the page's values cannot be taken over.
    bool FocusNode(int node);
    // The page of a node (what the node shows).
    static TFBaseSetingsWnd* CreatePage(int node, QWidget* host);

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;
    void ActBtnCloseExecute() override;
    void BtnAbiClick();

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;
    void reject() override;

private:
    void enterNode(int node);

    QTreeWidget* m_tree = nullptr;
    QWidget* m_host = nullptr;
    QPushButton* m_btnAbi = nullptr;
    TFBaseSetingsWnd* m_page = nullptr;
    int m_node = -1;
    bool m_checkFocus = true;
    bool m_asking = false;
};

// Opens the settings dialog modally; true when the user saved (the main window then applies its tool
// bars, the idle watch and the month view's settings again).
bool ShowOptionsDlg(QWidget* parent = nullptr);
