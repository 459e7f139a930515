#pragma once
// The base of the schedule-building wizards: turns what the pages collected into a composition request,
// lets the planner adjust the shortenings of pre-holiday working days, previews the request and saves it
// in one unit of work behind a progress dialog whose "Katkesta" rolls the save back.

#include "forms/base/FBaseWizard.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "views/wizards/FPyhadeLyhendused.h"
#include "views/wizards/FSelToolepingud.h"

#include <optional>

class QWizardPage;
class TFGrEelvaadeWnd;

class TFBaseWizDlgGraafikWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    TFBaseWizDlgGraafikWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);
    ~TFBaseWizDlgGraafikWnd() override;

    TDateTime Alates() const { return m_alates; }
    TDateTime Kuni() const { return m_kuni; }

    // The composition day of day number paev of the wizard month; nil for no shift that day.
    virtual Ref<IBOGraafikuKoostamisePaev> CalcGraafikPaev(int paev) = 0;
    virtual Ref<IBOGraafikuKoostamine> CreateGraafik();
    virtual Ref<IBOList> GetGraafikuToolepingud() = 0;
    // The pre-holiday days of the period, computed on first need and kept.
    virtual TPyhadeArray& GetPyhadeeelsedPaevad();
    // The page index (in page order) the shortenings page takes.
    virtual int GetPyhadeLyhendusePgIdx() const = 0;

    // The pre-holiday entry of the date, or none.
    std::optional<TPyhaPaevaInf> GetLyhenduseInfo(TDateTime kuupaev);
    // A shortened copy of the day when it has a shift of kind 1 or 7 and the entry shortens; else the day
    // (the engine's LyhendatudPaev).
    static Ref<IBOGraafikuKoostamisePaev> CreateLyhendatudPaev(IBOGraafikuKoostamisePaev* paev, const TPyhaPaevaInf* info);

    QWizardPage* WPPyhadeLyhendused() const { return m_wpPyhadeLyhendused; }
    TFPyhadeLyhendusedWnd* LyhendusedWnd() const { return m_lyhendused; }
    TFGrEelvaadeWnd* EelvaadeWnd() const { return m_eelvaade; }
    Ref<IBOGraafikuKoostamine> Graafik() const { return m_graafik; }
    QWizardPage* WPToolised() const { return m_wpToolised; }
    TFSelToolepingudFilterWnd* ToolisedWnd() const { return m_toolised; }

    void setVisible(bool visible) override;

protected:
    int NextPageId(int currentId) const override;
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;
    void SetPeriood(TDateTime alates, TDateTime kuni)
    {
        m_alates = alates;
        m_kuni = kuni;
    }
    void ClearPyhad() { m_pyhad.clear(); }
    // The pre-holiday days kept (the shortenings page edits them in place).
    TPyhadeArray& PyhadCache() { return m_pyhad; }
    // The contract page with a criterion, one contract per employee, added in page order.
    void AddToolisedPage(const QString& subTitle);
    // Entering it: the page and, while it has none, the list source; then a reset to the wizard's month and object.
    void EnterToolised(TFSelToolepingudFilterWnd::TGetFilteredBOListEvent source, bool allowNone);
    // Its Next: the checked contracts become the chosen ones; none stops the page.
    bool ValidateToolised();
    Ref<IBOList> ValitudLepingud() const { return m_lepingud; }
    // Puts the pages in their final order once, before the first page shows.
    void ArrangePages();

private:
    bool salvesta();

    TDateTime m_alates;
    TDateTime m_kuni;
    TPyhadeArray m_pyhad;
    Ref<IBOGraafikuKoostamine> m_graafik;
    QWizardPage* m_wpPyhadeLyhendused = nullptr;
    TFPyhadeLyhendusedWnd* m_lyhendused = nullptr;
    TFGrEelvaadeWnd* m_eelvaade = nullptr;
    bool m_arranged = false;
    QWizardPage* m_wpToolised = nullptr;
    TFSelToolepingudFilterWnd* m_toolised = nullptr;
    Ref<IBOList> m_lepingud;
};
