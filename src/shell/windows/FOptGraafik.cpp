#include "shell/windows/FOptGraafik.h"

#include "domain/BOSysUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TFOptGraafikWnd::TFOptGraafikWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptGraafikWnd"));
    auto* top = new QFormLayout;
    PageLayout()->addLayout(top);
    auto* fontRow = new QHBoxLayout;
    CBFontName = new QFontComboBox(this);
    CBFontName->setObjectName(QStringLiteral("CBFontName"));
    EFontSize = new QSpinBox(this);
    EFontSize->setObjectName(QStringLiteral("EFontSize"));
    EFontSize->setRange(4, 20);
    fontRow->addWidget(CBFontName, 1);
    fontRow->addWidget(EFontSize);
    auto* labFont = new QLabel(QStringLiteral("&Font"), this);
    labFont->setBuddy(CBFontName);
    top->addRow(labFont, fontRow);

    QFormLayout* menu = Group(QStringLiteral(" Paremklõpsu menüüs tööpäevade ja vahetuste register "),
                              QStringLiteral("GBMenuu"));
    CBcmOrgunn = new QComboBox(this);
    CBcmOrgunn->setObjectName(QStringLiteral("CBcmOrgunn"));
    CBcmOrgunn->addItems({QStringLiteral("otsingu dialoog"), QStringLiteral("alammenüü alguskellaaja järgi"),
                          QStringLiteral("eelmise kuu vahetused"), QStringLiteral("peida menüüvalik")});
    auto* labOrg = new QLabel(QStringLiteral("&Organiseeri"), this);
    labOrg->setBuddy(CBcmOrgunn);
    menu->addRow(labOrg, CBcmOrgunn);
    ChBAllInOne = new QCheckBox(QStringLiteral("Tööpäevad ja vahetused samas alammenüüs"), this);
    ChBAllInOne->setObjectName(QStringLiteral("ChBAllInOne"));
    menu->addRow(ChBAllInOne);
    connect(CBcmOrgunn, &QComboBox::currentIndexChanged, this, &TFOptGraafikWnd::orgunnChanged);

    QFormLayout* sep = Group(QStringLiteral(" Eraldajad "), QStringLiteral("GBEraldajad"));
    auto edit = [&](const char* name, const QString& caption, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(hint);
        e->setMaximumWidth(80);
        auto* label = new QLabel(caption, this);
        label->setBuddy(e);
        label->setToolTip(hint);
        sep->addRow(label, e);
        return e;
    };
    EPrefiks = edit("EPrefiks", QStringLiteral("&Prefiks"), QStringLiteral("Eelmisel päeval alanud vahetuse lõppkellaaja prefiks"));
    EEraldaja = edit("EEraldaja", QStringLiteral("&Eraldaja"),
                     QStringLiteral("Samal päeval algava ja lõppeva vahetuse algus- ja lõppkellaaja eraldaja"));
    ESufiks = edit("ESufiks", QStringLiteral("&Sufiks"), QStringLiteral("Järgmisel päeval lõppeva vahetuse alguskellaaja sufiks"));
    EVahetused = edit("EVahetused", QStringLiteral("&Vahetused"), QStringLiteral("Samal päeval olevate vahetuste eraldaja"));
    EPrefiks->setMaxLength(1);
    ESufiks->setMaxLength(1);

    ChBVahLopPaev = new QCheckBox(QStringLiteral("Näita vahetuse lõppkellaaega alati vahetuse alguse päeval"), this);
    ChBVahLopPaev->setObjectName(QStringLiteral("ChBVahLopPaev"));
    ChBINSTyyppaev = new QCheckBox(QStringLiteral("INSERT klahviga tüüppäeva lisamine"), this);
    ChBINSTyyppaev->setObjectName(QStringLiteral("ChBINSTyyppaev"));
    PageLayout()->addWidget(ChBVahLopPaev);
    PageLayout()->addWidget(ChBINSTyyppaev);
    PageLayout()->addStretch(1);

    connect(CBFontName, &QFontComboBox::currentIndexChanged, this, &TFOptGraafikWnd::showSeparatorFont);
    connect(EFontSize, &QSpinBox::valueChanged, this, &TFOptGraafikWnd::showSeparatorFont);
}

bool TFOptGraafikWnd::CfgInfoIsValid() { return CBFontName->currentIndex() >= 0; }

void TFOptGraafikWnd::orgunnChanged()
{
    const int item = CBcmOrgunn->currentIndex();
    ChBAllInOne->setEnabled(item == 1 || item == 2);
    if (!ChBAllInOne->isEnabled())
        ChBAllInOne->setChecked(true);
}

void TFOptGraafikWnd::showSeparatorFont()
{
    QFont font = EPrefiks->font();
    if (CBFontName->currentIndex() >= 0)
        font.setFamily(CBFontName->currentText());
    font.setPointSize(EFontSize->value());
    for (QLineEdit* e : {EPrefiks, EEraldaja, EVahetused, ESufiks})
        e->setFont(font);
}

void TFOptGraafikWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    TGraafikuFont& font = setup.GetGraafikuFont();
    // A font that is not installed leaves the list without a choice.
    CBFontName->setCurrentIndex(CBFontName->findText(font.name(), Qt::MatchFixedString));
    EFontSize->setValue(font.size());
    CBcmOrgunn->setCurrentIndex(static_cast<int>(setup.GetGrPopMVahetused()));
    orgunnChanged();
    ChBAllInOne->setChecked(setup.GetGrPopMAllInOne());
    ChBINSTyyppaev->setChecked(setup.GetGrINSERTTyyppaev());
    EPrefiks->setText(setup.GetVK_Prefix());
    EEraldaja->setText(setup.GetVK_Eraldaja());
    ESufiks->setText(setup.GetVK_Sufix());
    EVahetused->setText(setup.GetGrItmSeparator());
    ChBVahLopPaev->setChecked(setup.GetVahLoppAlgusePaeval());
    showSeparatorFont();
}

void TFOptGraafikWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    TGraafikuFont& font = setup.GetGraafikuFont();
    font.setName(CBFontName->currentText());
    font.setSize(EFontSize->value());
    setup.SetGrPopMVahetused(static_cast<TGrContextMenuVahItmKind>(qMax(0, CBcmOrgunn->currentIndex())));
    setup.SetGrPopMAllInOne(ChBAllInOne->isChecked());
    setup.SetVK_Prefix(EPrefiks->text());
    setup.SetVK_Eraldaja(EEraldaja->text());
    setup.SetVK_Sufix(ESufiks->text());
    setup.SetGrItmSeparator(EVahetused->text());
    setup.SetVahLoppAlgusePaeval(ChBVahLopPaev->isChecked());
    setup.SetGrINSERTTyyppaev(ChBINSTyyppaev->isChecked());
}
