#pragma once
// The builder of the employee name format: six name parts to tick and order, a preview with sample
// texts and quick choices of the usual formats. The format's placeholders are "%<n>:s", n the part.

#include "forms/base/FBaseDlg.h"

class QLabel;
class QListWidget;
class QMenu;
class QToolButton;

class TFBuildToolineFormatDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    static constexpr int ItemCount = 6;

    explicit TFBuildToolineFormatDlgWnd(QWidget* parent = nullptr);

    void SetFormatString(const QString& format);
    // The ticked parts' placeholders from top to bottom, blank-separated.
    QString GetFormatString() const;

    QListWidget* VTItems() const { return m_items; }
    QLabel* LabPreview() const { return m_preview; }
    QMenu* PopMKiirvalikud() const { return m_quick; }
    QAction* ActMoveUp() const { return m_up; }
    QAction* ActMoveDown() const { return m_down; }

public slots:
    void ActBtnOKUpdate(QAction* action) override;
    void ActMoveUpExecute();
    void ActMoveUpUpdate(QAction* action);
    void ActMoveDownExecute();
    void ActMoveDownUpdate(QAction* action);

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    // Rebuilds the list from the format: named parts first in the format's order, ticked.
    void rebuild(const QString& format);
    void updatePreview();

    QListWidget* m_items = nullptr;
    QLabel* m_preview = nullptr;
    QMenu* m_quick = nullptr;
    QAction* m_up = nullptr;
    QAction* m_down = nullptr;
};
