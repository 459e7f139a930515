#include "shell/windows/FOptVarvid.h"

#include "domain/BOSysUserIntf.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/WinCodes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFOptVarvidWnd::TFOptVarvidWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptVarvidWnd"));
    QFormLayout* form = nullptr;
    auto add = [&](const char* name, const QString& caption, const QString& defaultText, quint32 defaultColour,
                   const QStringList& previews) {
        auto* button = new TColourPickerButton(this);
        button->setObjectName(QLatin1String(name));
        button->SetDefaultEntry(defaultText, defaultColour);
        button->SetCustomText(QStringLiteral("Vali värv"));
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        for (const QString& text : previews) {
            auto* label = new QLabel(text, this);
            label->setObjectName(QLatin1String(name) + QStringLiteral("Preview%1").arg(m_previews[button].size()));
            label->setMinimumWidth(70);
            m_previews[button] << label;
            row->addWidget(label);
        }
        row->addStretch(1);
        auto* label = new QLabel(caption, this);
        label->setBuddy(button);
        form->addRow(label, row);
        connect(button, &TColourPickerButton::colourChanged, this, [this, button] { showPreview(button); });
        return button;
    };
    const QString vaikimisi = QStringLiteral("Vaikimisi");
    form = Group(QStringLiteral(" Kalender "), QStringLiteral("GBKalender"));
    BtnNVColor = add("BtnNVColor", QStringLiteral("Nädalavahetus"), vaikimisi, 0x0000FF,
                     {QStringLiteral("18 Laup"), QStringLiteral("19 Pühap")});
    BtnPyColor = add("BtnPyColor", QStringLiteral("Riigipüha"), vaikimisi, 0x008000,
                     {QStringLiteral("25 Esma"), QStringLiteral("26 Teisip")});
    BtnPEColor = add("BtnPEColor", QStringLiteral("Püha eelne"), vaikimisi, 0xFF0000,
                     {QStringLiteral("31 Kolma"), QStringLiteral("01 Neljap")});
    form = Group(QStringLiteral(" Numbrid "), QStringLiteral("GBNumbrid"));
    BtnNumPos = add("BtnNumPos", QStringLiteral("Positiivsed"), QStringLiteral("Vaikimisi värv"), 0x008000,
                    {QStringLiteral("0,123456789")});
    BtnNumNeg = add("BtnNumNeg", QStringLiteral("Negatiivsed"), QStringLiteral("Vaikimisi värv"), 0x0000FF,
                    {QStringLiteral("-0.123456789")});
    form = Group(QStringLiteral(" Taust "), QStringLiteral("GBTaust"));
    BtnNVBackground = add("BtnNVBackground", QStringLiteral("Nädalavahetus"), QStringLiteral("Ära kasuta taustavärvi"),
                          TColourPickerButton::NoColour, {});
    PageLayout()->addStretch(1);
}

QList<QLabel*> TFOptVarvidWnd::Previews(TColourPickerButton* button) const { return m_previews.value(button); }

void TFOptVarvidWnd::showPreview(TColourPickerButton* button)
{
    quint8 r = 0, g = 0, b = 0;
    colorToRGB(static_cast<qint32>(button->Colour()), r, g, b);
    for (QLabel* label : m_previews.value(button))
        label->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3)").arg(r).arg(g).arg(b));
}

void TFOptVarvidWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    BtnNVColor->SetColour(static_cast<quint32>(setup.GetDayNVColor()));
    BtnPyColor->SetColour(static_cast<quint32>(setup.GetDayPyColor()));
    BtnPEColor->SetColour(static_cast<quint32>(setup.GetDayPEColor()));
    BtnNumPos->SetColour(static_cast<quint32>(setup.GetPosNumColor()));
    BtnNumNeg->SetColour(static_cast<quint32>(setup.GetNegNumColor()));
    BtnNVBackground->SetColour(static_cast<quint32>(setup.GetBkgNVColor()));
    for (TColourPickerButton* b : {BtnNVColor, BtnPyColor, BtnPEColor, BtnNumPos, BtnNumNeg})
        showPreview(b);
}

void TFOptVarvidWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    setup.SetDayNVColor(static_cast<qint32>(BtnNVColor->Colour()));
    setup.SetDayPyColor(static_cast<qint32>(BtnPyColor->Colour()));
    setup.SetDayPEColor(static_cast<qint32>(BtnPEColor->Colour()));
    setup.SetPosNumColor(static_cast<qint32>(BtnNumPos->Colour()));
    setup.SetNegNumColor(static_cast<qint32>(BtnNumNeg->Colour()));
    setup.SetBkgNVColor(static_cast<qint32>(BtnNVBackground->Colour()));
}
