/*
 * Builds the general settings page out of fields that a binder moves to and from the settings
 * objects. Most are bound by a property name alone; the employee name format and the search field
 * bring their own show and collect steps, because what they display differs from what is stored.
 * The binder's target, user or system settings, stays in force for the fields that follow, so the
 * order of calls in the constructor matters. The time example is page text only and follows the
 * chosen radio button.
 */
#include "shell/windows/FOptGeneral.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "forms/base/FBaseData.h"
#include "forms/base/FieldBinder.h"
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

// The search fields' items and the values the preference keeps of them.
const QStringList& otsiItems()
{
    static const QStringList items{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"), QStringLiteral("Isikukood"),
                                   QStringLiteral("Kood (tabeli number)")};
    return items;
}

// Parallel to otsiItems(): the combo's index picks the stored value, so both lists need the same
// order and length. Item 3 shows "Kood (tabeli number)" and is stored as "Kood".
const QStringList& otsiValues()
{
    static const QStringList values{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"), QStringLiteral("Isikukood"),
                                    QStringLiteral("Kood")};
    return values;
}

}  // namespace

TFGeneralOptWnd::TFGeneralOptWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FGeneralOptWnd"));
    TFieldBinder& f = Fields();
    CBLanguage = f.Combo(QStringLiteral("CBLanguage"), QStringLiteral("&Keel"), QStringLiteral("UILanguage"),
                         {QStringLiteral("Eesti keel"), QStringLiteral("English")})
                     .Required();
    // The windows of a run keep the language they were made in.
    LabKeelMuutub = new QLabel(QStringLiteral("Keel muutub järgmisel sisselogimisel."), this);
    LabKeelMuutub->setObjectName(QStringLiteral("LabKeelMuutub"));
    f.Form()->addRow(QString(), LabKeelMuutub);
    EFirma = f.SystemSettings().Text(QStringLiteral("EFirma"), QStringLiteral("&Firma"), QStringLiteral("Firma"));
    // Back to the user's own preferences; without this the time format below would be bound to the
    // system settings that the company name has just selected.
    f.UserSettings();

    Group(QStringLiteral(" Aja formaat "), QStringLiteral("GBAjaFormaat"));
    // Values pairs the buttons by position, 0 with tsTime and 1 with tsFloat, and the two Button
    // calls below rely on the same order.
    TRadioChoice* formaat = f.Choice(QStringLiteral("RBAjaFormaat"), {}, QStringLiteral("TooajaFormaat"),
                                     {QStringLiteral("&Kellaaeg"), QStringLiteral("&Tunnid")}, Qt::Horizontal)
                                .Values({tsTime, tsFloat})
                                .Required();
    RBKellaaeg = formaat->Button(0);
    RBKellaaeg->setObjectName(QStringLiteral("RBKellaaeg"));
    RBTunnid = formaat->Button(1);
    RBTunnid->setObjectName(QStringLiteral("RBTunnid"));
    f.Form()->addRow(new QLabel(QStringLiteral("Näiteks 8 tundi ja 30 minutit"), this));
    LabAjaFNaide = new QLabel(this);
    LabAjaFNaide->setObjectName(QStringLiteral("LabAjaFNaide"));
    QFont bold = LabAjaFNaide->font();
    bold.setBold(true);
    LabAjaFNaide->setFont(bold);
    f.Form()->addRow(LabAjaFNaide);
    connect(formaat, &TRadioChoice::indexChanged, this, &TFGeneralOptWnd::showExample);

    Group(QStringLiteral(" Töötaja "), QStringLiteral("GBTootaja"));
    CEToolineFormat = new QLineEdit(this);
    CEToolineFormat->setObjectName(QStringLiteral("CEToolineFormat"));
    // Read-only because the text is a readable rendering of m_format; it is not read back, so
    // typing here would change nothing.
    CEToolineFormat->setReadOnly(true);
    CEToolineFormatBtn = new QToolButton(this);
    CEToolineFormatBtn->setObjectName(QStringLiteral("CEToolineFormatBtn"));
    CEToolineFormatBtn->setText(QStringLiteral("..."));
    CEToolineFormatBtn->setToolTip(QStringLiteral("Töölise identifitseerimine"));
    auto* formatRow = new QWidget(this);
    formatRow->setObjectName(QStringLiteral("PnlToolineFormat"));
    auto* formatBox = new QHBoxLayout(formatRow);
    formatBox->setContentsMargins(0, 0, 0, 0);
    formatBox->addWidget(CEToolineFormat, 1);
    formatBox->addWidget(CEToolineFormatBtn);
    // The format is built in its own dialog; the field shows it with the parts' names.
    f.Widget(formatRow, QStringLiteral("&Nimi"))
        .OnShow([this](IBOBase* bo) {
            // m_format keeps the format as stored, and OnCollect writes it back from there.
            m_format = supports<IBOSysUser>(bo)->GetTooliseNimeFormaat();
            showFormat();
        })
        .OnCollect([this](IBOBase* bo) { supports<IBOSysUser>(bo)->SetTooliseNimeFormaat(m_format); });
    f.Field(QStringLiteral("PnlToolineFormat"))->label->setBuddy(CEToolineFormat);
    connect(CEToolineFormatBtn, &QToolButton::clicked, this, &TFGeneralOptWnd::CEToolineFormatButtonClick);
    CBOtsiTootajaFld = f.Combo(QStringLiteral("CBOtsiTootajaFld"), QStringLiteral("&Otsi"), {}, otsiItems())
                           .OnShow([this](IBOBase* bo) {
                               // A stored value outside the list gives index -1 and leaves the
                               // combo without a choice.
                               CBOtsiTootajaFld->setCurrentIndex(otsiValues().indexOf(supports<IBOSysUser>(bo)->GetFldOtsiTooline()));
                           })
                           .OnCollect([this](IBOBase* bo) {
                               const int otsi = CBOtsiTootajaFld->currentIndex();
                               // With no choice the index is -1, value() falls back, and "Eesnimi"
                               // is stored.
                               supports<IBOSysUser>(bo)->SetFldOtsiTooline(otsiValues().value(otsi, otsiValues().first()));
                           });

    f.SetForm(nullptr);
    f.SystemSettings();
    ChBAYNimekiri = f.Check(QStringLiteral("ChBAYNimekiri"), QStringLiteral("Allüksuse nimekirjas näita kõiki seal töötanuid"),
                            QStringLiteral("AYNimekirjasKoikTootanud"));
    ChBAYAjaarvestus = f.Check(QStringLiteral("ChBAYAjaarvestus"), QStringLiteral("Lumivere allüksuste lõikes"),
                               QStringLiteral("AllyksuseAjaarvestus"));
    PageLayout()->addStretch(1);
}

void TFGeneralOptWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    TFBaseSetingsWnd::SetCfgInfo(setup, options);
    // Filling the page need not change the radio index, so the example is drawn here in any case.
    showExample();
}

void TFGeneralOptWnd::CEToolineFormatButtonClick()
{
    TFBuildToolineFormatDlgWnd dlg(this);
    dlg.setWindowTitle(QStringLiteral("Töölise identifitseerimine"));
    dlg.SetFormatString(m_format);
    // Cancel keeps the old format. OK changes just the page's copy, which reaches the settings
    // when the page is collected.
    if (dlg.exec() == QDialog::Accepted)
        m_format = dlg.GetFormatString();
    showFormat();
}

void TFGeneralOptWnd::showExample()
{
    // 510 minutes are the 8 hours and 30 minutes named in the label above the example: 8 * 60 +
    // 30.
    LabAjaFNaide->setText(MinsToTimeStr(510, RBKellaaeg->isChecked() ? tsTime : tsFloat));
}

void TFGeneralOptWnd::showFormat()
{
    // The part names are handed over by position, so reordering them would put wrong names to the
    // parts of a stored format.
    CEToolineFormat->setText(formatStrings(m_format, {QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"),
                                                      QStringLiteral("Isikukood"), QStringLiteral("Kood"),
                                                      QStringLiteral("Allüksus"), QStringLiteral("Amet")}));
}
