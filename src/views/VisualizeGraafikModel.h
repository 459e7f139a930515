#pragma once
// The day list of a composed month (a composition request): a row a day of the request's month with the
// date, the shift's start and end (none for system shifts), the shift's name and the day's work time in the
// user's format; the rows of weekends and public holidays in red.

#include "forms/base/ColumnSpec.h"
#include "schedule/BOTyypGr.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

class TVisualizeGraafikModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TVeerg : quint8 { vPaev, vAlates, vKuni, vVahetus, vTooaeg, VeergudeArv };

    using QAbstractTableModel::QAbstractTableModel;

    // Reads the request's days once; none leaves the list empty.
    void SetGraafik(IBOGraafikuKoostamine* graafik);
    Ref<IBOGraafikuKoostamine> GetGraafik() const { return m_graafik; }
    // The captions and widths of the columns ("Vahetus" takes the free width).
    static const std::vector<TColumnDef>& Veerud();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TRida {
        std::array<QString, VeergudeArv> tekst;
        bool punane = false;
    };

    Ref<IBOGraafikuKoostamine> m_graafik;
    std::vector<TRida> m_read;
};
