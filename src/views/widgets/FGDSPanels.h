#pragma once
// The month-summary panels of the details panel: each explains one month sum of the current contract (norm by
// day, overtime by day, day/evening/night work, holiday work, the regime, work hours, extra pays and days
// grouped by a choice, the overtime period) or lists the contract's attributes. All are read-only; a
// missing contract, period sums or regime gives an empty panel.

#include "forms/base/FBaseChild.h"
#include "domain/BOCalcParams.h"
#include "domain/BOTooleping.h"
#include "schedule/BOLisatasu.h"
#include "schedule/YHPSummad.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QTabWidget;
class IBOGraafikuItm;

// The name of a register object; other objects give their description; none gives the empty text.
QString ObjektiNimi(IBOBase* bo);

// The month calculation parameters of the month; none without system options or outside the years and
// months they cover.
Ref<ICalcParameter> KuuCalcParameetrid(quint16 aasta, quint16 kuu);

// Current contract provider and current month.
class TFGDSBaseWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    using TGetTooleping = std::function<Ref<IBOBase>()>;

    explicit TFGDSBaseWnd(QWidget* host = nullptr);

    void SetOnGetTooleping(TGetTooleping provider) { m_onGetTooleping = std::move(provider); }
    // The provider's contract; none without a provider or a contract.
    Ref<IBOTooleping> CurrentTooleping() const;

    virtual void RefreshData() = 0;
    // Nothing when the month is the current one; else stores it and refreshes.
    virtual void SetCurrentMonth(quint16 aasta, quint16 kuu);

    quint16 Aasta() const { return m_aasta; }
    quint16 Kuu() const { return m_kuu; }
    // Those of the current month.
    Ref<ICalcParameter> KuuCalcParameetrid() const { return m_kuuParameetrid; }

protected:
    void DoAfterShow() override;
    // The current contract's period sums and the month's index in them; false without either.
    bool PerioodiSummad(Ref<IYHPSummad>& summad, int& index) const;

    quint16 m_aasta = 0, m_kuu = 0;
    TDateTime m_esimenePaev = EmptyDate, m_viimanePaev = EmptyDate;
    Ref<ICalcParameter> m_kuuParameetrid;

private:
    TGetTooleping m_onGetTooleping;
};

// Adds the caption panel CPMain: a white bold caption at the top, the body below.
class TFGDSBaseCPWnd : public TFGDSBaseWnd {
    Q_OBJECT
public:
    explicit TFGDSBaseCPWnd(QWidget* host = nullptr);
    QString Caption() const;

protected:
    void SetCaption(const QString& caption);
    QVBoxLayout* Body() const { return m_body; }
    // A list in the body with the columns (caption, width, right-aligned); the last width 0 takes the rest.
    QTreeWidget* AddList(const QString& name, const QList<std::tuple<QString, int, bool>>& columns);

private:
    QLabel* m_caption = nullptr;
    QVBoxLayout* m_body = nullptr;
};

// The contract's attributes.
class TFTLDetailsTunnusedWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFTLDetailsTunnusedWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QTreeWidget* VTTunnused = nullptr;
};

// Norm hours by day.
class TFGDSNormHKalWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSNormHKalWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QLabel* LabMonth = nullptr;
    QLabel* LabLeping = nullptr;
    QTreeWidget* VTCal = nullptr;
};

// The month's regime.
class TFGDSReziimWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSReziimWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QLabel* LabRezName = nullptr;
    QList<QLabel*> LabPaevad;  // Monday to Sunday
    QLabel* LabPyhad = nullptr;
    QTabWidget* PCReziim = nullptr;
    QTreeWidget* VTPaevad = nullptr;
};

// A day list VTCal whose dates take the day colours.
class TFGDSBaseVTCalWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSBaseVTCalWnd(QWidget* host = nullptr);
    QTreeWidget* VTCal = nullptr;

protected:
    // A new top row of the date, its first column in the day's colour.
    QTreeWidgetItem* AddDayRow(TDateTime kuupaev, const QString& picture = QStringLiteral("dd ddd"));
};

// Overtime by day.
class TFGDSYletunnidWnd : public TFGDSBaseVTCalWnd {
    Q_OBJECT
public:
    explicit TFGDSYletunnidWnd(QWidget* host = nullptr);
    void RefreshData() override;
};

// Day (0), evening (1) or night (2) work by day.
class TFGDSPaOhOoTooHWnd : public TFGDSBaseVTCalWnd {
    Q_OBJECT
public:
    TFGDSPaOhOoTooHWnd(QWidget* host, int mode);
    void RefreshData() override;
    int Mode() const { return m_mode; }

private:
    int m_mode;
};

// A sum list VTSummad.
class TFGDSBasePOOSumWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSBasePOOSumWnd(QWidget* host = nullptr);
    QTreeWidget* VTSummad = nullptr;
};

// Work on the month's public holidays.
class TFGDSPyhadeHWnd : public TFGDSBasePOOSumWnd {
    Q_OBJECT
public:
    explicit TFGDSPyhadeHWnd(QWidget* host = nullptr);
    void RefreshData() override;
};

// Work hours grouped by activity kind, pay type, unit, project, department, shift or analytics.
class TFGDSTootunnidWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSTootunnidWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QComboBox* CBGroupBy = nullptr;
    QTreeWidget* VTList = nullptr;
};

// Extra pays grouped by kind, unit, project or date.
class TFGDSLisatasudWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSLisatasudWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QComboBox* CBGroupBy = nullptr;
    QTreeWidget* VTList = nullptr;

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    void SetColumnShown(int column, bool shown);
    Ref<IBOBase> m_tyhiAllyksus, m_tyhiProjekt;
    QAction* m_actSumma = nullptr;
    QAction* m_actTunnid = nullptr;
};

// The overtime period of the month.
class TFGDSYleHPerWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSYleHPerWnd(QWidget* host = nullptr);
    void RefreshData() override;
    QLabel* LabPaH = nullptr;
    QLabel* LabOhH = nullptr;
    QLabel* LabOoH = nullptr;
    QLabel* LabNHH = nullptr;
    QLabel* LabPerLen = nullptr;
    QLabel* LabPeriod = nullptr;
    QTreeWidget* VTKuud = nullptr;
};

// A "&Grupeeri" choice above a list; a new choice refreshes.
class TFGDSBaseGroupByWnd : public TFGDSBaseCPWnd {
    Q_OBJECT
public:
    explicit TFGDSBaseGroupByWnd(QWidget* host = nullptr);
    QComboBox* CBGroupBy = nullptr;
    QTreeWidget* VTList = nullptr;
    // The chosen ordinal; -1 without a choice.
    int Valik() const;
};

// Days grouped by weekday or by shift.
class TFGDSBaseGBLiikOrNPWnd : public TFGDSBaseGroupByWnd {
    Q_OBJECT
public:
    explicit TFGDSBaseGBLiikOrNPWnd(QWidget* host = nullptr, const QString& teineValik = QStringLiteral("Liik"));
    void RefreshData() override;

protected:
    virtual Ref<IBOList> GetVahetusteList(IYHPSummad* summad, int index) = 0;
};

class TFGDSToopaeviWnd : public TFGDSBaseGBLiikOrNPWnd {
    Q_OBJECT
public:
    explicit TFGDSToopaeviWnd(QWidget* host = nullptr);
    void RefreshData() override;

protected:
    Ref<IBOList> GetVahetusteList(IYHPSummad* summad, int index) override;

private:
    Ref<IBOList> m_toopaevad;
};

class TFGDSHaigePWnd : public TFGDSBaseGBLiikOrNPWnd {
    Q_OBJECT
public:
    explicit TFGDSHaigePWnd(QWidget* host = nullptr);

protected:
    Ref<IBOList> GetVahetusteList(IYHPSummad* summad, int index) override;
};

class TFGDSPuhkusePWnd : public TFGDSBaseGBLiikOrNPWnd {
    Q_OBJECT
public:
    explicit TFGDSPuhkusePWnd(QWidget* host = nullptr);

protected:
    Ref<IBOList> GetVahetusteList(IYHPSummad* summad, int index) override;
};
