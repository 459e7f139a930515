#pragma once
// The grid data source of one employment contract (main object kind pokTooleping): the month as calendar week
// rows of seven day cells (view vkVahetus), or one row per day with the schedule and the approved plan side by
// side (view vkToolepinguPlaan).

#include "opf/Currency.h"
#include "views/xcWEXDataSource.h"

#include <array>

class TDataSourceTootaja : public TxcWEXBaseDataSource {
    Q_OBJECT
public:
    // One day of the calendar: the empty date until filled.
    struct TCellRecord {
        TDateTime kuupaev = EmptyDate;
        qint32 minutid = 0;
        Currency lisatasud;
        Ref<IBOList> items;
    };

    // Columns of view 3: the plan band's ten shift columns (ascending), the date, then the schedule band's
    // ten (descending), mirrored around the date. View 0: Monday to Sunday.
    static constexpr int PlaaniVeerud = 0;
    static constexpr int KuupaevaVeerg = 10;
    static constexpr int GraafikuVeerud = 11;

    void SetCurrentMonth(quint16 aasta, quint16 kuu) override;
    TColumnBandKind GetColumnBandKind(int column) override;
    Ref<IBOList> GetGridCellDataList(int record, int column) override;
    TGridStyleRef GetCellcxStyle(int record, int column) override;
    void ReloadData() override;
    void RefreshData(IBOTooleping* leping) override;
    int GetRecordCount() override;
    QVariant GetValue(int record, int column) override;

    // The cell record of a calendar cell, filled on first use; nil outside the calendar.
    const TCellRecord* GetCellData(int record, int column);
    TDateTime GetCellDate(int record, int column);
    // The column's tag: the weekday in view 0 (0 Sunday .. 6 Saturday), the shift column in view 3.
    int GetColumnVahetus(int column);
    // The Monday on or before day 1; counted with the weeks.
    TDateTime GetNadalaAlgus();
    // The contract the source shows: the setup's, when the user may see it in the month.
    Ref<IBOTooleping> GetTooleping() const { return m_leping; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    friend class TxcWEXBaseDataSource;
    using TxcWEXBaseDataSource::TxcWEXBaseDataSource;

    QString GetDisplayText(int record, int column) override;
    QVariant GetHeader(int column, int role) override;
    Qt::Alignment GetAlignment(int column) override;

private:
    void tyhjenda();
    // m_leping for the setup and the month.
    void naidatavLeping();
    // The contract's months read again where another workstation changed them.
    void laeUuesti();
    int nadalaid();
    // The items of the date from the contract's month of that date.
    Ref<IBOList> paevaItemid(TDateTime kuupaev);
    QVariant vahetusteVaartus(IBOList* items, TColumnVahetusKind kind);

    Ref<IBOTooleping> m_leping;
    int m_nadalaid = 0;
    TDateTime m_nadalaAlgus = EmptyDate;
    std::array<std::array<TCellRecord, 7>, 6> m_kirjed;
};
