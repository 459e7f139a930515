/*
 * Binds colour buttons to the user's colour settings and shows beside them sample texts painted in
 * the chosen colour. One local helper in the constructor builds each row and records its labels in
 * m_previews under the button. showPreview repaints those labels, both when a button reports a new
 * colour and after the settings are loaded.
 */
#include "shell/windows/FOptVarvid.h"

#include "domain/BOSysUserIntf.h"
#include "forms/base/FieldBinder.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/WinCodes.h"
#include "opf/uAppUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFOptVarvidWnd::TFOptVarvidWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptVarvidWnd"));
    TFieldBinder& f = Fields();
    // A colour with the texts it paints beside its button.
    const auto colour = [this, &f](const char* name, const QString& caption, const char* property, const QString& defaultText,
                                   quint32 defaultColour, const QStringList& previews) {
        // The field is created unplaced because the button shares its form row with the sample
        // labels, which is put together below.
        auto field = f.Unplaced().Colour(QLatin1String(name), caption, QLatin1String(property));
        TColourPickerButton* button = field;
        button->SetDefaultEntry(defaultText, defaultColour);
        button->SetCustomText(QStringLiteral("Vali värv"));
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        for (const QString& text : previews) {
            auto* label = new QLabel(text, this);
            // The label's number is the count of labels so far, taken before it is appended: the
            // first becomes "BtnNVColorPreview0", the next "BtnNVColorPreview1". The lookup with
            // [] creates the empty list on first use.
            label->setObjectName(QLatin1String(name) + QStringLiteral("Preview%1").arg(m_previews[button].size()));
            label->setMinimumWidth(70);
            m_previews[button] << label;
            row->addWidget(label);
        }
        row->addStretch(1);
        f.Form()->addRow(field.label(), row);
        // The button is captured by value because this handler outlives the helper, whose
        // reference to the local binder is valid only inside the constructor.
        connect(button, &TColourPickerButton::colourChanged, this, [this, button] { showPreview(button); });
        return button;
    };
    const QString vaikimisi = QStringLiteral("Vaikimisi");
    Group(QStringLiteral(" Kalender "), QStringLiteral("GBKalender"));
    BtnNVColor = colour("BtnNVColor", QStringLiteral("Nädalavahetus"), "DayNVColor", vaikimisi, 0x0000FF,
                        {QStringLiteral("18 Laup"), QStringLiteral("19 Pühap")});
    BtnPyColor = colour("BtnPyColor", QStringLiteral("Riigipüha"), "DayPyColor", vaikimisi, 0x008000,
                        {QStringLiteral("25 Esma"), QStringLiteral("26 Teisip")});
    BtnPEColor = colour("BtnPEColor", QStringLiteral("Püha eelne"), "DayPEColor", vaikimisi, 0xFF0000,
                        {QStringLiteral("31 Kolma"), QStringLiteral("01 Neljap")});
    Group(QStringLiteral(" Numbrid "), QStringLiteral("GBNumbrid"));
    // The samples are written as the grids write numbers, with the user's decimal separator.
    const QString sample = QStringLiteral("0%1123456789").arg(DecimalSeparator());
    BtnNumPos = colour("BtnNumPos", QStringLiteral("Positiivsed"), "PosNumColor", QStringLiteral("Vaikimisi värv"), 0x008000,
                       {sample});
    BtnNumNeg = colour("BtnNumNeg", QStringLiteral("Negatiivsed"), "NegNumColor", QStringLiteral("Vaikimisi värv"), 0x0000FF,
                       {u'-' + sample});
    Group(QStringLiteral(" Taust "), QStringLiteral("GBTaust"));
    // The background has no sample texts, and its default entry means no colour at all rather than
    // a particular one.
    BtnNVBackground = colour("BtnNVBackground", QStringLiteral("Nädalavahetus"), "BkgNVColor",
                             QStringLiteral("Ära kasuta taustavärvi"), TColourPickerButton::NoColour, {});
    PageLayout()->addStretch(1);
}

// An unknown button gives an empty list and, unlike [], adds no entry to the map.
QList<QLabel*> TFOptVarvidWnd::Previews(TColourPickerButton* button) const { return m_previews.value(button); }

void TFOptVarvidWnd::showPreview(TColourPickerButton* button)
{
    quint8 r = 0, g = 0, b = 0;
    // The style sheet wants red, green and blue as separate numbers, so the colour is split first.
    colorToRGB(static_cast<qint32>(button->Colour()), r, g, b);
    for (QLabel* label : m_previews.value(button))
        label->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3)").arg(r).arg(g).arg(b));
}

void TFOptVarvidWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    // The base call has to come first, since the samples are painted from the colours the buttons
    // hold.
    TFBaseSetingsWnd::SetCfgInfo(setup, options);
    // Painted explicitly so that the samples are right even when a button has no change to report.
    // The background button is left out because it has no labels.
    for (TColourPickerButton* b : {BtnNVColor, BtnPyColor, BtnPEColor, BtnNumPos, BtnNumNeg})
        showPreview(b);
}
