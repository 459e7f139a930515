/*
 * Lists the days of the caller's array and lets the user change the shortening of each. SetPyhad
 * keeps a pointer to the array and fill builds one row per record; an edit in the last column
 * reaches edited through the model's itemChanged signal, which parses the text with
 * LyhenduseMinutid and writes the minutes straight into the record. m_filling tells the program's
 * own cell changes from the user's.
 */
#include "views/wizards/FPyhadeLyhendused.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "forms/base/MsgDlg.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Only the shortening is edited: an edit begun anywhere in a row edits the row's shortening.
class TLyhendusteView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // Column 2 holds the shortening. The first two columns are not editable, so without this
        // redirect a double click or key press there would start nothing.
        if (index.isValid() && index.column() != 2)
            return QTreeView::edit(index.siblingAtColumn(2), trigger, event);
        return QTreeView::edit(index, trigger, event);
    }
};

}  // namespace

quint16 LyhenduseMinutid(const QString& text)
{
    if (text.contains(u':'))
        return static_cast<quint16>(std::clamp(Str2Minutes(tsTime, text), 0, 0xFFFF));
    // NaN marks a text that is no number, because 0 is a valid shortening and could not serve as
    // the default.
    const double tunnid = StrToExtendedDef(text.trimmed(), std::nan(""));
    if (std::isnan(tunnid))
        throw EConvertError(WizardText(QStringLiteral("'%1' ei ole korrektne arv")).arg(text));
    // "-0.5" gives 30 minutes and "2" gives 120. The clamp keeps large input within 16 bits
    // instead of letting the cast wrap it.
    return static_cast<quint16>(std::clamp(std::lround(std::fabs(tunnid) * 60), 0L, 0xFFFFL));
}

TFPyhadeLyhendusedWnd::TFPyhadeLyhendusedWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FPyhadeLyhendusedWnd"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new TLyhendusteView(this);
    m_list->setObjectName(QStringLiteral("VTPyhad"));
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {WizardText(QStringLiteral("Kuupäev")), WizardText(QStringLiteral("Eelneb pühale")), WizardText(QStringLiteral("Lühendus"))});
    m_list->setModel(m_model);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setColumnWidth(0, 80);
    m_list->setColumnWidth(2, 70);
    layout->addWidget(m_list);
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!m_filling && item->column() == 2)
            edited(item->row(), item->text());
    });
    setMinimumSize(360, 160);
}

void TFPyhadeLyhendusedWnd::SetPyhad(TPyhadeArray* pyhad)
{
    // The array is not copied or owned. A null pointer gives an empty list, and edited then does
    // nothing.
    m_pyhad = pyhad;
    fill();
}

void TFPyhadeLyhendusedWnd::fill()
{
    m_filling = true;
    m_model->removeRows(0, m_model->rowCount());
    if (m_pyhad)
        for (const TPyhaPaevaInf& inf : *m_pyhad) {
            int y = 0, m = 0, d = 0;
            decodeDate(inf.Kuupaev, y, m, d);
            auto* paev = new QStandardItem(QStringLiteral("%1 %2").arg(d, 2, 10, QLatin1Char('0')).arg(ShortDayName(dayOfWeek(inf.Kuupaev))));
            auto* nimi = new QStandardItem(QString(inf.PyhaNimi).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            auto* lyhendus = new QStandardItem(MakeMinsToTimeStr(inf.Lyhendus));
            lyhendus->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            for (QStandardItem* item : {paev, nimi})
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Rows follow the array's order: edited uses the row number as the index into the
            // array, so the model must not be sorted or filtered.
            m_model->appendRow({paev, nimi, lyhendus});
        }
    m_filling = false;
}

void TFPyhadeLyhendusedWnd::edited(int row, const QString& text)
{
    if (!m_pyhad || row < 0 || row >= static_cast<int>(m_pyhad->size()))
        return;
    TPyhaPaevaInf& inf = (*m_pyhad)[static_cast<size_t>(row)];
    try {
        // The parser throws before the assignment, so bad input leaves the old minutes in the
        // record and the cell is set back to them below.
        inf.Lyhendus = LyhenduseMinutid(text);
    } catch (const EAppError& e) {
        ShowErrorMsg(e.userText(), this);
    }
    // The cell shows what the record holds, in the user's format.
    m_filling = true;
    // setText emits itemChanged again; with m_filling set, the handler does not call edited a
    // second time.
    m_model->item(row, 2)->setText(MakeMinsToTimeStr(inf.Lyhendus));
    m_filling = false;
}
