#include "shell/windows/FOptGeneral.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/FBaseData.h"
#include "forms/editors/FBuildToolineFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList& otsiItems()
{
    static const QStringList items{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"), QStringLiteral("Isikukood"),
                                   QStringLiteral("Kood (tabeli number)")};
    return items;
}

constexpr int KoodItem = 3;

}  // namespace

TFGeneralOptWnd::TFGeneralOptWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FGeneralOptWnd"));
    const bool doro = CurrentUserIsDOROROZO();

    auto* top = new QFormLayout;
    PageLayout()->addLayout(top);
    CBLanguage = new QComboBox(this);
    CBLanguage->setObjectName(QStringLiteral("CBLanguage"));
    auto* labKeel = new QLabel(QStringLiteral("&Keel"), this);
    labKeel->setBuddy(CBLanguage);
    top->addRow(labKeel, CBLanguage);
    EFirma = new QLineEdit(this);
    EFirma->setObjectName(QStringLiteral("EFirma"));
    EFirma->setReadOnly(!doro);
    auto* labFirma = new QLabel(QStringLiteral("&Firma"), this);
    labFirma->setBuddy(EFirma);
    top->addRow(labFirma, EFirma);

    QVBoxLayout* aeg = GroupColumn(QStringLiteral(" Aja formaat "), QStringLiteral("GBAjaFormaat"));
    auto* buttons = new QHBoxLayout;
    RBKellaaeg = new QRadioButton(QStringLiteral("&Kellaaeg"), this);
    RBKellaaeg->setObjectName(QStringLiteral("RBKellaaeg"));
    RBTunnid = new QRadioButton(QStringLiteral("&Tunnid"), this);
    RBTunnid->setObjectName(QStringLiteral("RBTunnid"));
    buttons->addWidget(RBKellaaeg);
    buttons->addWidget(RBTunnid);
    buttons->addStretch(1);
    aeg->addLayout(buttons);
    aeg->addWidget(new QLabel(QStringLiteral("Näiteks 8 tundi ja 30 minutit"), this));
    LabAjaFNaide = new QLabel(this);
    LabAjaFNaide->setObjectName(QStringLiteral("LabAjaFNaide"));
    QFont bold = LabAjaFNaide->font();
    bold.setBold(true);
    LabAjaFNaide->setFont(bold);
    aeg->addWidget(LabAjaFNaide);
    connect(RBKellaaeg, &QRadioButton::clicked, this, &TFGeneralOptWnd::showExample);
    connect(RBTunnid, &QRadioButton::clicked, this, &TFGeneralOptWnd::showExample);

    QFormLayout* tootaja = Group(QStringLiteral(" Töötaja "), QStringLiteral("GBTootaja"));
    auto* formatRow = new QHBoxLayout;
    CEToolineFormat = new QLineEdit(this);
    CEToolineFormat->setObjectName(QStringLiteral("CEToolineFormat"));
    CEToolineFormat->setReadOnly(true);
    CEToolineFormatBtn = new QToolButton(this);
    CEToolineFormatBtn->setObjectName(QStringLiteral("CEToolineFormatBtn"));
    CEToolineFormatBtn->setText(QStringLiteral("..."));
    formatRow->addWidget(CEToolineFormat, 1);
    formatRow->addWidget(CEToolineFormatBtn);
    auto* labNimi = new QLabel(QStringLiteral("&Nimi"), this);
    labNimi->setBuddy(CEToolineFormat);
    tootaja->addRow(labNimi, formatRow);
    connect(CEToolineFormatBtn, &QToolButton::clicked, this, &TFGeneralOptWnd::CEToolineFormatButtonClick);
    CBOtsiTootajaFld = new QComboBox(this);
    CBOtsiTootajaFld->setObjectName(QStringLiteral("CBOtsiTootajaFld"));
    CBOtsiTootajaFld->addItems(otsiItems());
    auto* labOtsi = new QLabel(QStringLiteral("&Otsi"), this);
    labOtsi->setBuddy(CBOtsiTootajaFld);
    tootaja->addRow(labOtsi, CBOtsiTootajaFld);

    ChBAYNimekiri = new QCheckBox(QStringLiteral("Allüksuse nimekirjas näita kõiki seal töötanuid"), this);
    ChBAYNimekiri->setObjectName(QStringLiteral("ChBAYNimekiri"));
    ChBAYAjaarvestus = new QCheckBox(QStringLiteral("Lumivere allüksuste lõikes"), this);
    ChBAYAjaarvestus->setObjectName(QStringLiteral("ChBAYAjaarvestus"));
    for (QCheckBox* box : {ChBAYNimekiri, ChBAYAjaarvestus}) {
        box->setEnabled(doro);
        PageLayout()->addWidget(box);
    }
    PageLayout()->addStretch(1);
}

bool TFGeneralOptWnd::CfgInfoIsValid()
{
    return (RBKellaaeg->isChecked() || RBTunnid->isChecked()) && CBLanguage->currentIndex() >= 0;
}

void TFGeneralOptWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    CBLanguage->clear();
    CBLanguage->addItems({QStringLiteral("Eesti keel"), QStringLiteral("English")});
    CBLanguage->setCurrentIndex(static_cast<int>(setup.GetUILanguage()));
    const TTimeStrKind formaat = setup.GetTooajaFormaat();
    // A stored value of neither kind checks neither button.
    RBKellaaeg->setAutoExclusive(false);
    RBTunnid->setAutoExclusive(false);
    RBKellaaeg->setChecked(formaat == tsTime);
    RBTunnid->setChecked(formaat == tsFloat);
    RBKellaaeg->setAutoExclusive(true);
    RBTunnid->setAutoExclusive(true);
    m_format = setup.GetTooliseNimeFormaat();
    const QString otsi = setup.GetFldOtsiTooline();
    CBOtsiTootajaFld->setCurrentIndex(otsi == QLatin1String("Kood") ? KoodItem : otsiItems().indexOf(otsi));
    ChBAYNimekiri->setChecked(options.GetAYNimekKoik());
    ChBAYAjaarvestus->setChecked(options.GetAllyksuseAjaarvestus());
    EFirma->setText(options.GetFirma());
    showExample();
    showFormat();
}

void TFGeneralOptWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    setup.SetUILanguage(static_cast<TUILanguage>(CBLanguage->currentIndex()));
    setup.SetTooajaFormaat(RBKellaaeg->isChecked() ? tsTime : tsFloat);
    setup.SetTooliseNimeFormaat(m_format);
    const int otsi = CBOtsiTootajaFld->currentIndex();
    setup.SetFldOtsiTooline(otsi == KoodItem ? QStringLiteral("Kood") : otsi < 0 ? QStringLiteral("Eesnimi")
                                                                                  : otsiItems().at(otsi));
    if (CurrentUserIsDOROROZO()) {
        options.SetAYNimekKoik(ChBAYNimekiri->isChecked());
        options.SetAllyksuseAjaarvestus(ChBAYAjaarvestus->isChecked());
        options.SetFirma(EFirma->text());
    }
}

void TFGeneralOptWnd::CEToolineFormatButtonClick()
{
    TFBuildToolineFormatDlgWnd dlg(this);
    dlg.setWindowTitle(QStringLiteral("Töölise identifitseerimine"));
    dlg.SetFormatString(m_format);
    if (dlg.exec() == QDialog::Accepted)
        m_format = dlg.GetFormatString();
    showFormat();
}

void TFGeneralOptWnd::showExample()
{
    LabAjaFNaide->setText(MinsToTimeStr(510, RBKellaaeg->isChecked() ? tsTime : tsFloat));
}

void TFGeneralOptWnd::showFormat()
{
    CEToolineFormat->setText(formatStrings(m_format, {QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"),
                                                      QStringLiteral("Isikukood"), QStringLiteral("Kood"),
                                                      QStringLiteral("Allüksus"), QStringLiteral("Amet")}));
}
