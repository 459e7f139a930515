#include "views/widgets/FDlgConfirmNewGr.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFDlgConfirmNewGrWnd::TFDlgConfirmNewGrWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun vali..."));
    auto* layout = new QVBoxLayout(ClientArea());
    auto* label = new QLabel(QStringLiteral("Töölepingul on juba selles kuus graafikusse vahetusi märgitud. Palun vali mida soovid teha:"),
                             ClientArea());
    label->setObjectName(QStringLiteral("LabInfo"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* group = new QButtonGroup(this);
    const auto radio = [&](const char* name, const char* caption) {
        auto* rb = new QRadioButton(QString::fromUtf8(caption), ClientArea());
        rb->setObjectName(QString::fromLatin1(name));
        group->addButton(rb);
        layout->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this] { UpdateActions({ActBtnOK()}); });
        return rb;
    };
    RBDelGraafik = radio("RBDelGraafik", "Kustuta olemasolev graafik ja asenda see uuega");
    RBKeepOld = radio("RBKeepOld", "Lisa uus graafik ainult siis kui see ei kattu olemasolevaga");
    layout->addStretch(1);
    setMinimumWidth(400);
}

void TFDlgConfirmNewGrWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(RBDelGraafik->isChecked() || RBKeepOld->isChecked());
}
