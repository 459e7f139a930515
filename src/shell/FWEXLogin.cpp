/*
 * Builds the login dialog and passes a user name and password to LogintoWEX until a try succeeds
 * or the user cancels. The constructor fills in the stored user name, and EditChange then keeps
 * the OK button enabled only while both fields hold text. BtnOKClick logs in, stores the name in
 * the ini file and accepts, in that order.
 */
#include "shell/FWEXLogin.h"

#include "shell/WEXGlobal.h"

#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString IniSection = QStringLiteral("WEXLoginWnd");
const QString IniLastUser = QStringLiteral("LastUser");
}  // namespace

TFWEXLoginWnd::TFWEXLoginWnd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFWEXLoginWnd"));
    setWindowTitle(QStringLiteral("WEX Login"));
    EUser = new QLineEdit(this);
    EUser->setObjectName(QStringLiteral("EUser"));
    EPasw = new QLineEdit(this);
    EPasw->setObjectName(QStringLiteral("EPasw"));
    EPasw->setEchoMode(QLineEdit::Password);
    auto* labUser = new QLabel(QStringLiteral("&Kasutaja"), this);
    labUser->setBuddy(EUser);
    auto* labPasw = new QLabel(QStringLiteral("&Salasõna"), this);
    labPasw->setBuddy(EPasw);

    auto* buttons = new QDialogButtonBox(this);
    BtnOK = buttons->addButton(QStringLiteral("Sisene"), QDialogButtonBox::AcceptRole);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = buttons->addButton(QStringLiteral("Tühista"), QDialogButtonBox::RejectRole);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOK, &QPushButton::clicked, this, &TFWEXLoginWnd::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(labUser, EUser);
    form->addRow(labPasw, EPasw);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    EUser->setText(TIniFile(GetIniFileName()).ReadString(IniSection, IniLastUser, QString()));
    EPasw->clear();
    // Connected after the fields are filled, so the prefill does not call EditChange; the direct
    // call below sets the button's first state, disabled because the password is still empty.
    connect(EUser, &QLineEdit::textChanged, this, &TFWEXLoginWnd::EditChange);
    connect(EPasw, &QLineEdit::textChanged, this, &TFWEXLoginWnd::EditChange);
    EditChange();
    EUser->setMinimumWidth(200);
    setFixedSize(sizeHint());
    // Posted, not sent, so it is handled once the event loop runs and not inside the constructor.
    // Qt owns the posted event. The type works out as 1000 + 1025 - 1024 = 1001, and event() has
    // to compute it the same way.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(QEvent::User + UM_FOCUSPASSWORD - 1024)));
}

bool TFWEXLoginWnd::event(QEvent* e)
{
    if (e->type() == static_cast<QEvent::Type>(QEvent::User + UM_FOCUSPASSWORD - 1024)) {
        // Without a stored name the focus is left alone, as the user name has to be typed first.
        if (!EUser->text().isEmpty() && EPasw->isEnabled())
            EPasw->setFocus();
        return true;
    }
    return QDialog::event(e);
}

void TFWEXLoginWnd::EditChange() { BtnOK->setEnabled(!EUser->text().isEmpty() && !EPasw->text().isEmpty()); }

void TFWEXLoginWnd::BtnOKClick()
{
    if (!BtnOK->isEnabled())
        return;
    if (!LogintoWEX(EUser->text(), EPasw->text(), GetDatabaseName(), 0))
        return;
    // Reached only after a successful login, so a rejected name does not replace the stored one.
    TIniFile ini(GetIniFileName());
    ini.WriteString(IniSection, IniLastUser, EUser->text());
    accept();
}
