#pragma once
// The wizards' preview of a composed month: the day list on "Päevade nimekiri" (shown first) and the month
// preview control on "Graafik". The wizard embeds it in a page and hands it the request it composed.

#include "forms/base/FBaseChild.h"
#include "schedule/BOTyypGr.h"

class QTabWidget;
class TFVisualizeGraafikWnd;
class TGraafikuEelvaade;

class TFGrEelvaadeWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFGrEelvaadeWnd(QWidget* host = nullptr);

    // Both pages show the request; the preview moves to its month. None empties them.
    void SetGraafik(IBOGraafikuKoostamine* graafik);
    Ref<IBOGraafikuKoostamine> GetGraafik() const { return m_graafik; }

    QTabWidget* PageControl() const { return m_pages; }
    TFVisualizeGraafikWnd* Paevad() const { return m_paevad; }
    TGraafikuEelvaade* Eelvaade() const { return m_eelvaade; }

private:
    Ref<IBOGraafikuKoostamine> m_graafik;
    QTabWidget* m_pages = nullptr;
    TFVisualizeGraafikWnd* m_paevad = nullptr;
    TGraafikuEelvaade* m_eelvaade = nullptr;
};
