#pragma once
// The login dialog: user name (the last one that logged in through it) and password; each try logs in
// anew and the dialog stays open after a failure.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFWEXLoginWnd : public QDialog {
    Q_OBJECT
public:
    static constexpr int UM_FOCUSPASSWORD = 1025;

    explicit TFWEXLoginWnd(QWidget* parent = nullptr);

    QLineEdit* EUser;
    QLineEdit* EPasw;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

protected:
    bool event(QEvent* e) override;

private:
    void EditChange();
    void BtnOKClick();
};
