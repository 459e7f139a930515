#pragma once
// The view setup of one main object kind of the month schedule window: the view, the cell text kind of each
// view, the objects chosen for the rows and the visible column sets, with its stored text (versions 1 to 3;
// version 3 is written). The window keeps one per main object kind; each grid data source keeps a private
// copy and reloads when the window's setup differs from it.

#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/TypGrView.h"
#include "schedule/BOVaadeFilter.h"

#include <array>
#include <functional>

// What the rows of the month grid belong to.
enum TPeaObjektKind : quint8 {
    pokAllyksus = 0,
    pokProjekt = 1,
    pokTeam = 2,
    pokTooleping = 3,
    pokOsakond = 4,
    pokFilter = 5,
};
constexpr int PeaObjektKindCount = pokFilter + 1;

enum TVaadeKind : quint8 {
    vkVahetus = 0,          // shifts in day cells, one row per contract
    vkTooline = 1,          // employees in day cells, one row per shift
    vkKuupaev = 2,          // dates in shift columns, one row per contract
    vkToolepinguPlaan = 3,  // the plan of one contract, one row per day
};
constexpr int VaadeKindCount = vkToolepinguPlaan + 1;


// The band a grid column belongs to.
enum TColumnBandKind : quint8 {
    cbkNone = 0,
    cbkTootaja = 1,   // contract columns (TColumnTootajaKind)
    cbkVahetus = 2,   // shift columns (TColumnVahetusKind)
    cbkKuupaev = 3,   // day columns
    cbkSummad = 4,    // sum columns (TColumnSummadKind)
    cbkPlaan = 5,     // the plan band of the plan view
};

class IGraafikViewSetup;
// The change event: gets the setup that changed.
using TGrViewSetupChanged = std::function<void(IGraafikViewSetup* setup)>;

class IGraafikViewSetup : public virtual RefCounted {
    WEX_INTERFACE(IGraafikViewSetup, "{AB6EFA27-31BB-45E4-B832-4D4175467770}")
public:
    // The cell text kind of the current view (as SetVaateCellText).
    virtual void SetCellText(TCellTextKind kind) = 0;
    virtual TCellTextKind GetCellText() = 0;
    virtual TVaadeKind GetVaade() = 0;
    // Fires the change event when the view changes; the view is not checked against the main object kind.
    virtual void SetVaade(TVaadeKind value) = 0;
    virtual TPeaObjektKind GetPeaObjekt() = 0;
    // The reference setters fire the change event unless the old and the new name the same object.
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOTeam> GetTeam() = 0;
    virtual void SetTeam(IBOTeam* value) = 0;
    virtual Ref<IBOFilter> GetFilter() = 0;
    virtual void SetFilter(IBOFilter* value) = 0;
    virtual Ref<IBOAmet> GetAmet() = 0;
    virtual void SetAmet(IBOAmet* value) = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual TGrViewSetupChanged GetOnChange() = 0;
    virtual void SetOnChange(TGrViewSetupChanged handler) = 0;
    // Membership in the band's column set: contract columns 0 to 31, shift and sum columns 0 to 15; other
    // bands and ordinals are never visible and the setter ignores them. Column sets fire no change event.
    virtual bool ColumnIsVisible(TColumnBandKind band, quint8 column) = 0;
    virtual void SetColumnIsVisible(TColumnBandKind band, quint8 column, bool visible) = 0;
    virtual TColumnsSummad GetSummadCols() = 0;
    virtual void SetSummadCols(TColumnsSummad value) = 0;
    virtual TColumnsTootaja GetTootajaCols() = 0;
    virtual void SetTootajaCols(TColumnsTootaja value) = 0;
    virtual TColumnsVahetus GetVahetusCols() = 0;
    virtual void SetVahetusCols(TColumnsVahetus value) = 0;
    // True at the first difference of main object kind, view, the current view's cell text kind, unit,
    // department, project, team, position, contract, filter; column sets and the other views' cell text
    // kinds are not compared.
    virtual bool IsDifferent(IGraafikViewSetup* other) = 0;
    // The stored text, version 3.
    virtual QString SetupAsStr() = 0;
    // Copies main object kind, view, the four cell text kinds and the seven references; not the column sets
    // nor the change event, and fires nothing.
    virtual void Assign(IGraafikViewSetup* source) = 0;
    virtual TCellTextKind GetVaateCellText(TVaadeKind vaade) = 0;
};

class TGrViewSetup : public virtual IGraafikViewSetup {
public:
    // The defaults, then the stored text read over them (an empty text keeps the defaults).
    static Ref<TGrViewSetup> Create(TPeaObjektKind peaObjekt, const QString& text = QString());

    void SetCellText(TCellTextKind kind) override;
    TCellTextKind GetCellText() override;
    TVaadeKind GetVaade() override { return m_vaade; }
    void SetVaade(TVaadeKind value) override;
    TPeaObjektKind GetPeaObjekt() override { return m_peaObjekt; }
    Ref<IBOAllyksus> GetAllyksus() override { return m_allyksus; }
    void SetAllyksus(IBOAllyksus* value) override;
    Ref<IBOOsakond> GetOsakond() override { return m_osakond; }
    void SetOsakond(IBOOsakond* value) override;
    Ref<IBOProjekt> GetProjekt() override { return m_projekt; }
    void SetProjekt(IBOProjekt* value) override;
    Ref<IBOTeam> GetTeam() override { return m_team; }
    void SetTeam(IBOTeam* value) override;
    Ref<IBOFilter> GetFilter() override { return m_filter; }
    void SetFilter(IBOFilter* value) override;
    Ref<IBOAmet> GetAmet() override { return m_amet; }
    void SetAmet(IBOAmet* value) override;
    Ref<IBOTooleping> GetTooleping() override { return m_tooleping; }
    void SetTooleping(IBOTooleping* value) override;
    TGrViewSetupChanged GetOnChange() override { return m_onChange; }
    void SetOnChange(TGrViewSetupChanged handler) override { m_onChange = std::move(handler); }
    bool ColumnIsVisible(TColumnBandKind band, quint8 column) override;
    void SetColumnIsVisible(TColumnBandKind band, quint8 column, bool visible) override;
    TColumnsSummad GetSummadCols() override { return m_summadCols; }
    void SetSummadCols(TColumnsSummad value) override { m_summadCols = value; }
    TColumnsTootaja GetTootajaCols() override { return m_tootajaCols; }
    void SetTootajaCols(TColumnsTootaja value) override { m_tootajaCols = value; }
    TColumnsVahetus GetVahetusCols() override { return m_vahetusCols; }
    void SetVahetusCols(TColumnsVahetus value) override { m_vahetusCols = value; }
    bool IsDifferent(IGraafikViewSetup* other) override;
    QString SetupAsStr() override;
    void Assign(IGraafikViewSetup* source) override;
    TCellTextKind GetVaateCellText(TVaadeKind vaade) override;

    // Stores the view's kind when the view allows it and fires the change event when the value changed.
    void SetVaateCellText(TVaadeKind vaade, TCellTextKind kind);
    // Whether a day cell of the view may show the kind.
    static bool CellTextLubatud(TVaadeKind vaade, TCellTextKind kind);

protected:
    explicit TGrViewSetup(TPeaObjektKind peaObjekt);

    void DoChanged();

private:
    // Reads a stored text over the defaults: what cannot be read keeps its default.
    void SetSetupFromStr(const QString& text);
    template <class I>
    void setRef(Ref<I>& field, I* value);

    TVaadeKind m_vaade = vkVahetus;
    TPeaObjektKind m_peaObjekt;
    std::array<TCellTextKind, VaadeKindCount> m_cellText{cckVahH, cckCount, cckCount, cckVahH};
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOTeam> m_team;
    Ref<IBOAmet> m_amet;
    Ref<IBOFilter> m_filter;
    Ref<IBOTooleping> m_tooleping;
    TColumnsTootaja m_tootajaCols{ctkUserDefined, ctkAmet};
    TColumnsVahetus m_vahetusCols{cvkNimi, cvkKestus};
    TColumnsSummad m_summadCols{cskNormH, cskTooH};
    TGrViewSetupChanged m_onChange;
};

class IBOSysUser;

// The setup of the main object kind from the user's stored text (ViewYksus, ViewProjekt, ViewTeam,
// ViewTooline, ViewOsakond, ViewFilter); the defaults without preferences.
Ref<TGrViewSetup> LoadGrViewSetup(IBOSysUser* kasutaja, TPeaObjektKind peaObjekt);
// Writes the setup's text to the user's setting of its main object kind (the caller saves the preferences).
void StoreGrViewSetup(IBOSysUser* kasutaja, IGraafikViewSetup* setup);
