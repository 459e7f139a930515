/*
 * Builds the schedule page, whose fields influence one another beyond what the binder does. The
 * chosen font and size are shown live in the four separator fields, and the menu choice decides
 * whether the all-in-one check can be used. These links run through signals connected once the
 * widgets they touch exist. SetCfgInfo runs them again after the base has filled the page, since
 * filling need not change a value and therefore need not signal.
 */
#include "shell/windows/FOptGraafik.h"

#include "domain/BOSysUser.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TFOptGraafikWnd::TFOptGraafikWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptGraafikWnd"));
    TFieldBinder& f = Fields();
    // The grid's font is one setting of a name and a size.
    CBFontName = new QFontComboBox(this);
    CBFontName->setObjectName(QStringLiteral("CBFontName"));
    EFontSize = new QSpinBox(this);
    EFontSize->setObjectName(QStringLiteral("EFontSize"));
    // The spin clamps: a stored size of 24 shows as 20, and collecting the page then stores 20.
    EFontSize->setRange(4, 20);
    LabFontAsendus = new QLabel(this);
    LabFontAsendus->setObjectName(QStringLiteral("LabFontAsendus"));
    LabFontAsendus->setWordWrap(true);
    LabFontAsendus->hide();
    auto* font = new QWidget(this);
    auto* fontColumn = new QVBoxLayout(font);
    fontColumn->setContentsMargins(0, 0, 0, 0);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(CBFontName, 1);
    fontRow->addWidget(EFontSize);
    fontColumn->addLayout(fontRow);
    fontColumn->addWidget(LabFontAsendus);
    font->setObjectName(QStringLiteral("PnlFont"));
    f.Widget(font, QStringLiteral("&Font"))
        .OnShow([this](IBOBase* bo) {
            TGraafikuFont& gf = supports<IBOSysUser>(bo)->GetGraafikuFont();
            showFont(gf.name());
            EFontSize->setValue(gf.size());
        })
        .OnCollect([this](IBOBase* bo) {
            // The getter returns a reference, so the two setters below change the settings object
            // itself.
            TGraafikuFont& gf = supports<IBOSysUser>(bo)->GetGraafikuFont();
            gf.setName(CBFontName->currentText());
            gf.setSize(EFontSize->value());
        })
        .Filled([this] { return CBFontName->currentIndex() >= 0; })
        .Required();
    f.Field(QStringLiteral("PnlFont"))->label->setBuddy(CBFontName);

    Group(QStringLiteral(" Paremklõpsu menüüs tööpäevade ja vahetuste register "), QStringLiteral("GBMenuu"));
    // orgunnChanged tests these items by index, so their order is fixed: 1 and 2 are the
    // start-time submenu and last month's shifts.
    CBcmOrgunn = f.Combo(QStringLiteral("CBcmOrgunn"), QStringLiteral("&Organiseeri"), QStringLiteral("GrPopMVahetused"),
                         {QStringLiteral("otsingu dialoog"), QStringLiteral("alammenüü alguskellaaja järgi"),
                          QStringLiteral("eelmise kuu vahetused"), QStringLiteral("peida menüüvalik")});
    ChBAllInOne = f.Check(QStringLiteral("ChBAllInOne"), QStringLiteral("Tööpäevad ja vahetused samas alammenüüs"),
                          QStringLiteral("GrPopMAllInOne"));
    connect(CBcmOrgunn, &QComboBox::currentIndexChanged, this, &TFOptGraafikWnd::orgunnChanged);

    Group(QStringLiteral(" Eraldajad "), QStringLiteral("GBEraldajad"));
    const auto separator = [&f](const char* name, const QString& caption, const char* property, const QString& hint) {
        QLineEdit* e = f.Text(QLatin1String(name), caption, QLatin1String(property)).Hint(hint);
        e->setMaximumWidth(80);
        return e;
    };
    EPrefiks = separator("EPrefiks", QStringLiteral("&Prefiks"), "VK_Prefix",
                         QStringLiteral("Eelmisel päeval alanud vahetuse lõppkellaaja prefiks"));
    EEraldaja = separator("EEraldaja", QStringLiteral("&Eraldaja"), "VK_Eraldaja",
                          QStringLiteral("Samal päeval algava ja lõppeva vahetuse algus- ja lõppkellaaja eraldaja"));
    ESufiks = separator("ESufiks", QStringLiteral("&Sufiks"), "VK_Sufix",
                        QStringLiteral("Järgmisel päeval lõppeva vahetuse alguskellaaja sufiks"));
    EVahetused = separator("EVahetused", QStringLiteral("&Vahetused"), "GrItmSeparator",
                           QStringLiteral("Samal päeval olevate vahetuste eraldaja"));
    EPrefiks->setMaxLength(1);
    ESufiks->setMaxLength(1);

    f.SetForm(nullptr);
    ChBVahLopPaev = f.Check(QStringLiteral("ChBVahLopPaev"), QStringLiteral("Näita vahetuse lõppkellaaega alati vahetuse alguse päeval"),
                            QStringLiteral("VahLoppAlgusePaeval"));
    ChBINSTyyppaev = f.Check(QStringLiteral("ChBINSTyyppaev"), QStringLiteral("INSERT klahviga tüüppäeva lisamine"),
                             QStringLiteral("GrINSERT_Tyyppaev"));
    PageLayout()->addStretch(1);

    // Connected last, as the slot writes to all four separator fields.
    connect(CBFontName, &QFontComboBox::currentIndexChanged, this, &TFOptGraafikWnd::showSeparatorFont);
    connect(EFontSize, &QSpinBox::valueChanged, this, &TFOptGraafikWnd::showSeparatorFont);
}

void TFOptGraafikWnd::orgunnChanged()
{
    // Only items 1 and 2 leave the check to the user. For 0, 3 or no choice (-1) it is greyed and
    // ticked, so going from 1 to 0 and back loses an unticked state.
    const int item = CBcmOrgunn->currentIndex();
    ChBAllInOne->setEnabled(item == 1 || item == 2);
    if (!ChBAllInOne->isEnabled())
        ChBAllInOne->setChecked(true);
}

void TFOptGraafikWnd::showFont(const QString& stored)
{
    // The match ignores case, so a stored "arial" finds "Arial".
    int item = CBFontName->findText(stored, Qt::MatchFixedString);
    QString nearest;
    if (item < 0) {
        // A font this machine lacks: the one the system would draw the grid with takes its place, and the
        // page says so (Salvesta stores the one shown).
        nearest = QFontInfo(QFont(stored)).family();
        item = CBFontName->findText(nearest, Qt::MatchFixedString);
        if (item < 0 && CBFontName->count() > 0)
            item = 0;
        // Takes the name from the list, so that the notice names the font really selected even
        // when the first entry had to serve. An empty list leaves -1 and no notice, and Filled
        // then reports the field as empty.
        nearest = item < 0 ? QString() : CBFontName->itemText(item);
    }
    CBFontName->setCurrentIndex(item);
    // An empty stored name gets a substitute without a notice, as there is no missing font to
    // name.
    const bool replaced = !nearest.isEmpty() && !stored.isEmpty();
    LabFontAsendus->setVisible(replaced);
    if (replaced)
        LabFontAsendus->setText(FormUILanguage() == uilEnglish
                                    ? QStringLiteral("The font \"%1\" is not installed on this computer; \"%2\" is shown in its place.")
                                          .arg(stored, nearest)
                                    : QStringLiteral("Fonti \"%1\" selles arvutis pole; selle asemel on \"%2\".").arg(stored, nearest));
}

void TFOptGraafikWnd::showSeparatorFont()
{
    // Starts from the field's present font so that weight and style stay; with no font chosen the
    // family stays too and just the size changes.
    QFont font = EPrefiks->font();
    if (CBFontName->currentIndex() >= 0)
        font.setFamily(CBFontName->currentText());
    font.setPointSize(EFontSize->value());
    for (QLineEdit* e : {EPrefiks, EEraldaja, EVahetused, ESufiks})
        e->setFont(font);
}

void TFOptGraafikWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    TFBaseSetingsWnd::SetCfgInfo(setup, options);
    orgunnChanged();
    // orgunnChanged may have ticked the check, so the stored value is set again. With item 0 and a
    // stored false, the call above ticks it and this line unticks it, leaving it greyed but true
    // to the settings.
    ChBAllInOne->setChecked(setup.GetGrPopMAllInOne());
    showSeparatorFont();
}
