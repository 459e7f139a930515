#pragma once
// The preferences of one system user: one object per user (its ID is the user's), stored as name/value
// rows of SYS_ParamUsr. The preferences of the built-in database administrator (ID 1) stay at their
// empty values.

#include "domain/BOSysUserIntf.h"
#include "opf/BOBaseImp.h"

#include <functional>
#include <memory>

// A font as the engine keeps it: family and size; the windows make their own font of it.
class TGraafikuFont {
public:
    QString name() const { return m_name; }
    int size() const { return m_size; }
    void setName(const QString& name);
    void setSize(int size);
    // Called after every real change.
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    QString m_name = QStringLiteral("Arial");
    int m_size = 10;
    std::function<void()> m_changed;
};

class TBOSysUser : public TBOBase, public virtual IBOSysUser {
    WEX_BO_CLASS(TBOSysUser)
public:
    static constexpr TLepinguSummaItms DefaultDetTLSumItems{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiNormH, lsiYleH, lsiQYleH,
                                                           lsiNVH, lsiPyhaH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLisatasuSum};
    static constexpr TColumnsVahetus DefaultDetTPaevItems{cvkNimi, cvkKestus};
    static constexpr TColumnsTootaja DefaultFindTLColumns{ctkEesnimi, ctkPerenimi, ctkKood, ctkAmet, ctkAllyksus, ctkKoormus,
                                                          ctkAlates, ctkKuni};
    static constexpr TColumnsTootaja DefaultTootLepCols{ctkAmet, ctkAllyksus, ctkKoormus, ctkAlates, ctkKuni};

    ~TBOSysUser() override;

    QUuid GetBOGUID() override { return IBOSysUser::iid(); }
    QString BOName() override { return QStringLiteral("Süsteemi kasutaja"); }

    WEX_FIELD(TTimeStrKind, TooajaFormaat, m_tooajaFormaat, SetProp)
    WEX_FIELD(QString, TooliseNimeFormaat, m_tooliseNimeFormaat, SetStrProp)
    WEX_FIELD(qint32, NegNumColor, m_negNumColor, SetProp)
    WEX_FIELD(qint32, PosNumColor, m_posNumColor, SetProp)
    WEX_FIELD(bool, ConfirmExitApp, m_confirmExitApp, SetProp)
    WEX_FIELD(qint32, DayNVColor, m_dayNVColor, SetProp)
    WEX_FIELD(qint32, DayPEColor, m_dayPEColor, SetProp)
    WEX_FIELD(qint32, DayPyColor, m_dayPyColor, SetProp)
    WEX_FIELD(qint32, BkgNVColor, m_bkgNVColor, SetProp)
    WEX_FIELD(QString, ViewProjekt, m_viewProjekt, SetStrProp)
    WEX_FIELD(QString, ViewTeam, m_viewTeam, SetStrProp)
    WEX_FIELD(QString, ViewYksus, m_viewYksus, SetStrProp)
    WEX_FIELD(QString, ViewOsakond, m_viewOsakond, SetStrProp)
    WEX_FIELD(QString, ViewTooline, m_viewTooline, SetStrProp)
    WEX_FIELD(QString, ViewFilter, m_viewFilter, SetStrProp)
    WEX_FIELD(QString, CurrentView, m_currentView, SetStrProp)
    WEX_FIELD(QString, FldOtsiTooline, m_fldOtsiTooline, SetStrProp)
    WEX_FIELD(TLepinguSummaItms, DetTLSumItems, m_detTLSumItems, setMarked)
    WEX_FIELD(TColumnsVahetus, DetTPaevItems, m_detTPaevItems, setMarked)
    WEX_FIELD(bool, TBarAllowMonthChange, m_tBarAllowMonthChange, SetProp)
    WEX_FIELD(bool, TBarChangeMonthBtns, m_tBarChangeMonthBtns, SetProp)
    WEX_FIELD(bool, TBarSelectMonthBtn, m_tBarSelectMonthBtn, SetProp)
    TGraafikuFont& GetGraafikuFont() override;
    void SetGraafikuFont(const QString& name, int size) override;
    WEX_FIELD(TGrContextMenuVahItmKind, GrPopMVahetused, m_grPopMVahetused, SetProp)
    WEX_FIELD(bool, GrPopMAllInOne, m_grPopMAllInOne, SetProp)
    WEX_FIELD(bool, TBarFilterLabels, m_tBarFilterLabels, SetProp)
    WEX_FIELD(bool, TBarToolisteRegister, m_tBarToolisteRegister, SetProp)
    // The cell-text pieces keep their blanks.
    WEX_FIELD(QString, VK_Eraldaja, m_vkEraldaja, SetProp)
    WEX_FIELD(QString, VK_Prefix, m_vkPrefix, SetProp)
    WEX_FIELD(QString, VK_Sufix, m_vkSufix, SetProp)
    WEX_FIELD(QString, GrItmSeparator, m_grItmSeparator, SetProp)
    WEX_FIELD(TIntegerArray, TegevusDlgTabOrd, m_tegevusDlgTabOrd, setMarked)
    WEX_FIELD(bool, VahLoppAlgusePaeval, m_vahLoppAlgusePaeval, SetProp)
    WEX_FIELD(TUILanguage, UILanguage, m_uiLanguage, SetProp)
    WEX_FIELD(bool, GrINSERTTyyppaev, m_grInsertTyyppaev, SetProp)
    WEX_FIELD(TColumnsTootaja, FindTLColumns, m_findTLColumns, SetProp)
    WEX_FIELD(TColumnsTootaja, TootLepCols, m_tootLepCols, SetProp)

    // The stored forms of the composite preferences, as their rows hold them. Reading a text in changes
    // only what it can read and does not mark the object changed.
    // "1:<contract sums>,<shift columns>"
    QString GetVisibleDetColSets();
    void SetVisibleDetColSets(const QString& text);
    // "<font name>,<size>"
    QString GetPP_GraafikuFont();
    void SetPP_GraafikuFont(const QString& text);
    // The activity dialog's field order as a comma list.
    QString GetPP_TegDlgTabOrd();
    void SetPP_TegDlgTabOrd(const QString& text);
    int GetPP_FindTLCols();
    void SetPP_FindTLCols(int value);
    int GetPP_TLKaardiCols() { return static_cast<int>(m_tootLepCols.bits()); }
    void SetPP_TLKaardiCols(int value);

protected:
    // Every preference to its empty value, except the saved filter's name, the Insert-key option and the
    // font, which keep theirs until the next load.
    void DoSetEmpty() override;
    void DoValidate() override {}

private:
    // Stored and marked changed even when equal.
    template <class T>
    void setMarked(T& field, const T& value)
    {
        BeforeSetProperty();
        field = value;
        AfterSetProperty();
    }

    std::unique_ptr<TGraafikuFont> m_font;
    QString m_tooliseNimeFormaat;
    QString m_fldOtsiTooline;
    QString m_viewProjekt, m_viewTeam, m_viewYksus, m_viewOsakond, m_viewTooline, m_viewFilter, m_currentView;
    QString m_vkEraldaja, m_vkPrefix, m_vkSufix, m_grItmSeparator;
    TIntegerArray m_tegevusDlgTabOrd;
    qint32 m_negNumColor = 0, m_posNumColor = 0, m_dayNVColor = 0, m_dayPEColor = 0, m_dayPyColor = 0, m_bkgNVColor = 0;
    TLepinguSummaItms m_detTLSumItems;
    TColumnsTootaja m_findTLColumns;
    TColumnsTootaja m_tootLepCols;
    TColumnsVahetus m_detTPaevItems;
    TTimeStrKind m_tooajaFormaat = tsTime;
    TGrContextMenuVahItmKind m_grPopMVahetused = vmkMRU;
    TUILanguage m_uiLanguage = uilEstonian;
    bool m_confirmExitApp = true;
    bool m_tBarAllowMonthChange = true, m_tBarChangeMonthBtns = true, m_tBarSelectMonthBtn = false;
    bool m_tBarFilterLabels = true, m_tBarToolisteRegister = false;
    bool m_grPopMAllInOne = false;
    bool m_grInsertTyyppaev = false;
    bool m_vahLoppAlgusePaeval = false;
};
