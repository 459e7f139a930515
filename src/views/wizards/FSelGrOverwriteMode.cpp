/*
 * Offers the overwrite modes as radio buttons, one per row of a table that ties object name,
 * caption and mode together. Each button carries its mode as a property, so the getters look for
 * the checked button and read the answer from it, with no second table to keep in step. The button
 * group makes the choices exclusive.
 */
#include "views/wizards/FSelGrOverwriteMode.h"

#include "views/wizards/WizardTexts.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TFSelGrOverwriteModeWnd::TFSelGrOverwriteModeWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FSelGrOverwriteModeWnd"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    // The table's order is the order on the page, and its first row is the choice checked at the
    // start. A new mode needs just a new row here.
    const struct {
        const char* name;
        const char16_t* caption;
        TGrOverwriteMode mode;
    } choices[] = {
        {"RBSkipTL", u"jäta olemasolev graafik alles, ignoreeri uut", gomSkip},
        {"RBDelOldGr", u"kustuta olemasolev graafik täielikult ja loo uus", gomNew},
        {"RBPrefSys", u"kustuta olemasolev graafik, väljaarvatud süsteemsed vahetused (haigus, puhkus, komandeering vms)",
         gomPrefSys},
        {"RBPrefOld", u"kui uue ja vana graafiku päevad kattuvad, siis eelista olemasolevat graafikut", gomPrefOld},
        {"RBPrefNew", u"kui uue ja vana graafiku päevad kattuvad, siis eelista uut graafikut", gomPrefNew},
    };
    for (const auto& c : choices) {
        auto* rb = new QRadioButton(WizardText(QString::fromUtf16(c.caption)), this);
        rb->setObjectName(QLatin1String(c.name));
        // Stored as int so that GetOverwriteMode and Button can read it back from the property.
        rb->setProperty("mode", int(c.mode));
        group->addButton(rb);
        layout->addWidget(rb);
        m_buttons << rb;
    }
    layout->addStretch();
    m_buttons.first()->setChecked(true);
}

TGrOverwriteMode TFSelGrOverwriteModeWnd::GetOverwriteMode() const
{
    for (QRadioButton* rb : m_buttons)
        if (rb->isChecked())
            return TGrOverwriteMode(rb->property("mode").toInt());
    throw EBOError(WizardText(QStringLiteral("Overwrite mode on valimata!")));
}

QString TFSelGrOverwriteModeWnd::GetOverwriteModeText() const
{
    for (QRadioButton* rb : m_buttons)
        if (rb->isChecked())
            return rb->text();
    return QString();
}

QRadioButton* TFSelGrOverwriteModeWnd::Button(TGrOverwriteMode mode) const
{
    for (QRadioButton* rb : m_buttons)
        if (rb->property("mode").toInt() == int(mode))
            return rb;
    // No button was made for this mode; callers must expect null.
    return nullptr;
}
