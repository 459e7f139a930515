#pragma once
// The dialog that shows a child window modally (a list of one unit's month plans, say): the window fills
// the dialog above its "Sulge" button. The caller shows the dialog and frees it, which frees the window.

#include "forms/base/FBaseChild.h"
#include "forms/base/FBaseDlg.h"

class TFDlgHostDlgWnd : public TFBaseBtnDlgWnd {
    Q_OBJECT
public:
    // A new window of the class is made inside the dialog, which takes the caption.
    TFDlgHostDlgWnd(const TChildWndClass& childClass, const QString& caption, QWidget* parent = nullptr);

    TFBaseChildWnd* Child() const { return m_child; }
    // One geometry per hosted window class.
    QString GetIniSectionName() const override;

private:
    TFBaseChildWnd* m_child = nullptr;
};
