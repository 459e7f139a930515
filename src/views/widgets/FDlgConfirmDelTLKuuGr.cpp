#include "views/widgets/FDlgConfirmDelTLKuuGr.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFDlgConfirmDelTLKuuGrWnd::TFDlgConfirmDelTLKuuGrWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun kinnita..."));
    auto* layout = new QVBoxLayout(ClientArea());
    STxtMsg = new QLabel(ClientArea());
    STxtMsg->setObjectName(QStringLiteral("STxtMsg"));
    STxtMsg->setWordWrap(true);
    STxtMsg->setMinimumHeight(57);
    STxtMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(STxtMsg);
    const auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), ClientArea());
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this] { UpdateActions({ActBtnOK()}); });
        return b;
    };
    ChBGraafik = box("ChBGraafik", "graafikusse sisestatud päevad");
    ChBLisatasud = box("ChBLisatasud", "lisatasud");
    ChBLisatasud->setEnabled(CurrentSysUser && CurrentSysUser->GetLisatasuMaaramine());
    STxtHelp = new QLabel(QStringLiteral("Andmete kustutamiseks vajuta nupule [Kustuta], kui soovid andmed graafikusse alles "
                                         "jätta, siis vajuta nupule [Tühista]"),
                          ClientArea());
    STxtHelp->setObjectName(QStringLiteral("STxtHelp"));
    STxtHelp->setWordWrap(true);
    layout->addWidget(STxtHelp);
    layout->addStretch(1);
    ActBtnOK()->setText(QStringLiteral("Kustuta"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    // Enter without a choice cancels.
    BtnOK()->setDefault(false);
    BtnOK()->setAutoDefault(false);
    BtnClose()->setAutoDefault(true);
    BtnClose()->setDefault(true);
    setMinimumWidth(380);
}

void TFDlgConfirmDelTLKuuGrWnd::SetMessage(const QString& text) { STxtMsg->setText(text); }

void TFDlgConfirmDelTLKuuGrWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(ChBGraafik->isChecked() || (ChBLisatasud->isEnabled() && ChBLisatasud->isChecked()));
}
