/*
 * Builds a two-tab preview of a schedule request and keeps both tabs on the same one. The
 * constructor creates the tabs and gives the month control a callback that reads m_graafik;
 * SetGraafik then stores a request, hands it to the day list and asks the month control to
 * repaint.
 */
#include "views/widgets/FGrEelvaade.h"

#include "forms/base/FormEnv.h"
#include "forms/widgets/GraafikuEelvaade.h"
#include "forms/widgets/KoostamiseEelvaade.h"
#include "views/widgets/FVisualizeGraafik.h"

#include <QTabWidget>
#include <QVBoxLayout>

TFGrEelvaadeWnd::TFGrEelvaadeWnd(QWidget* host) : TFBaseChildWnd(host)
{
    const bool english = FormUILanguage() == uilEnglish;
    setWindowTitle(english ? QStringLiteral("Schedule preview") : QStringLiteral("Graafiku eelvaade"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PCEelvaade"));
    layout->addWidget(m_pages);

    auto* paevadeLeht = new QWidget;
    paevadeLeht->setObjectName(QStringLiteral("TSPaevad"));
    m_pages->addTab(paevadeLeht, english ? QStringLiteral("Days") : QStringLiteral("Päevade nimekiri"));
    m_paevad = new TFVisualizeGraafikWnd(paevadeLeht);

    auto* graafikuLeht = new QWidget;
    graafikuLeht->setObjectName(QStringLiteral("TSGraafik"));
    m_pages->addTab(graafikuLeht, english ? QStringLiteral("Schedule") : QStringLiteral("Graafik"));
    auto* lehePaigutus = new QVBoxLayout(graafikuLeht);
    lehePaigutus->setContentsMargins(0, 0, 0, 0);
    m_eelvaade = new TGraafikuEelvaade(graafikuLeht);
    m_eelvaade->setObjectName(QStringLiteral("GrEelvaade"));
    lehePaigutus->addWidget(m_eelvaade);
    // The callback reads m_graafik when it is called, so a request set later is picked up without
    // binding the control again.
    SeoKoostamiseEelvaade(m_eelvaade, [this] { return m_graafik; });

    m_pages->setCurrentIndex(0);
}

void TFGrEelvaadeWnd::SetGraafik(IBOGraafikuKoostamine* graafik)
{
    m_graafik = graafik;
    m_paevad->SetGraafik(graafik);
    // Without a request the control keeps its last month, but it is still repainted.
    if (graafik)
        m_eelvaade->SetCurrentMonth(graafik->GetAasta(), graafik->GetKuu());
    m_eelvaade->update();
}
