#pragma once
// Settings page "Tegevuse dialoog": the order in which the activity dialog offers its time fields.

#include "shell/windows/FBaseSetings.h"

#include "opf/uAppUtils.h"

class QLineEdit;
class QToolButton;

class TFOptTegevusWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptTegevusWnd(QWidget* host = nullptr);

    // The ellipsis: the ordered choice of the fields; OK replaces the list.
    void CEFldOrderButtonClick();

    QLineEdit* CEFldOrder;
    QToolButton* CEFldOrderBtn;

private:
    void showOrder();

    TIntegerArray m_order;
};
