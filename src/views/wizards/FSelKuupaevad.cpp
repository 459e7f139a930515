/*
 * Shows the days of one month with check boxes and returns the checked ones as dates. The year and
 * month fields drive rebuild, which replaces the whole list, so changing either drops the checks
 * made before. The popup's actions and the public Vali methods set checks in the model, and
 * GetSelectedDates reads them back from there. Row r stands for day r + 1 throughout, so the rows
 * must stay in day order.
 */
#include "views/wizards/FSelKuupaevad.h"

#include "views/wizards/WizardTexts.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/widgets/ActionList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

TFSelKuupaevadWnd::TFSelKuupaevadWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FSelKuupaevadWnd"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_aasta = new QSpinBox(this);
    m_aasta->setObjectName(QStringLiteral("SEAasta"));
    m_aasta->setRange(1990, 2100);
    m_kuu = new QComboBox(this);
    m_kuu->setObjectName(QStringLiteral("CBKuu"));
    m_kuu->addItems(SysNames().LongMonthNames);
    auto* labAasta = new QLabel(WizardText(QStringLiteral("&Aasta")), this);
    labAasta->setBuddy(m_aasta);
    auto* labKuu = new QLabel(WizardText(QStringLiteral("&Kuu")), this);
    labKuu->setBuddy(m_kuu);
    top->addWidget(labAasta);
    top->addWidget(m_aasta);
    top->addWidget(labKuu);
    top->addWidget(m_kuu, 1);
    layout->addLayout(top);

    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("VTList"));
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({WizardText(QStringLiteral("Päev")), WizardText(QStringLiteral("Nädalapäev")), WizardText(QStringLiteral("Kalender"))});
    m_list->setModel(m_model);
    m_list->setColumnWidth(0, 70);
    m_list->setColumnWidth(1, 110);
    layout->addWidget(m_list, 1);

    // The popup picks days by kind; it acts on the whole month, whichever row it opened on.
    m_actions = new TActionList(m_list, this);
    m_actions->Menu()->setObjectName(QStringLiteral("PopMValiKuup"));
    // Adds one popup entry and ties it to its action; the action is returned so that the caller
    // can attach data to it.
    const auto pick = [this](const QString& name, const QString& caption, std::function<void()> run) {
        QAction* a = m_actions->Add(name, caption, {}, {}, TActionList::InMenu);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // Weekdays count from 1 for Sunday, so 2 to 6 are Monday to Friday. The choice goes by weekday
    // alone and does not ask the calendar.
    pick(QStringLiteral("ActValiAripaevad"), WizardText(QStringLiteral("Vali kõik äripäevad")), [this] { ValiNadalapaevad({2, 3, 4, 5, 6}); });
    pick(QStringLiteral("ActValiNadalavahetused"), WizardText(QStringLiteral("Vali nädalavahetused")), [this] { ValiNadalapaevad({1, 7}); });
    pick(QStringLiteral("ActValiXPaeva"), WizardText(QStringLiteral("Vali x päeva")), [this] { ValiXPaeva(); });
    pick(QStringLiteral("ActValiKoik"), WizardText(QStringLiteral("Vali kõik")), [this] { ValiKoik(true); });
    m_actions->AddSeparator(TActionList::InMenu);
    // wd is captured by value, since the loop variable is gone when the entry is chosen. The same
    // number is kept as the action's data.
    for (int wd = 1; wd <= 7; ++wd)
        pick(QStringLiteral("ActValiPaev%1").arg(wd), WizardText(QStringLiteral("Vali ")) + LongDayName(wd), [this, wd] { ValiNadalapaevad({wd}); })
            ->setData(wd);
    m_actions->AddSeparator(TActionList::InMenu);
    pick(QStringLiteral("ActTyhistaKoik"), WizardText(QStringLiteral("Tühista kõik")), [this] { ValiKoik(false); });

    // Connected after the month names were added, so the constructor builds no list; rows appear
    // with SetAastaJaKuu or the first change of year or month.
    connect(m_aasta, &QSpinBox::valueChanged, this, [this] {
        if (!m_quiet)
            rebuild();
    });
    connect(m_kuu, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            rebuild();
    });
    setMinimumSize(380, 300);
}

QMenu* TFSelKuupaevadWnd::PopMValiKuup() const { return m_actions->Menu(); }

void TFSelKuupaevadWnd::SetAastaJaKuu(int aasta, int kuu)
{
    // Two field changes would rebuild the list twice, the first time for a mixed year and month.
    // The explicit rebuild also clears the checks when neither value has changed.
    m_quiet = true;
    m_aasta->setValue(aasta);
    m_kuu->setCurrentIndex(kuu - 1);
    m_quiet = false;
    rebuild();
}

int TFSelKuupaevadWnd::GetAasta() const { return m_aasta->value(); }
int TFSelKuupaevadWnd::GetKuu() const { return m_kuu->currentIndex() + 1; }
// Works through the field's signal: setting the year already shown leaves the list and its checks
// as they are. The spin box holds the value within 1990 to 2100.
void TFSelKuupaevadWnd::SetAasta(int aasta) { m_aasta->setValue(aasta); }
void TFSelKuupaevadWnd::SetKuu(int kuu) { m_kuu->setCurrentIndex(kuu - 1); }

void TFSelKuupaevadWnd::rebuild()
{
    m_model->removeRows(0, m_model->rowCount());
    const int aasta = GetAasta();
    const int kuu = GetKuu();
    const int paevi = daysInMonth(aasta, kuu);
    for (int p = 1; p <= paevi; ++p) {
        const TDateTime date = encodeDate(aasta, kuu, p);
        QString pyha;
        bool punane = dayOfWeek(date) == 1 || dayOfWeek(date) == 7;
        // Without a calendar just the weekends are red and the last column stays empty.
        if (WorkTimeCalendar && WorkTimeCalendar->OnRiigipyha(date)) {
            // A name of several lines is joined with commas to fit one row.
            pyha = WorkTimeCalendar->RiigipyhaNimi(date).replace(QStringLiteral("\r\n"), QStringLiteral(", "));
            punane = true;
        }
        QList<QStandardItem*> rida{new QStandardItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'))),
                                   new QStandardItem(LongDayName(dayOfWeek(date))), new QStandardItem(pyha)};
        // The check box sits in the first column; setChecked and GetSelectedDates look at that
        // column alone.
        rida[0]->setCheckable(true);
        rida[0]->setCheckState(Qt::Unchecked);
        for (QStandardItem* item : rida) {
            item->setEditable(false);
            if (punane)
                item->setForeground(QColor(Qt::red));
        }
        m_model->appendRow(rida);
    }
}

void TFSelKuupaevadWnd::setChecked(int row, bool checked)
{
    // A row outside the list has no item and is skipped.
    if (QStandardItem* item = m_model->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Adds to the checks already made and clears none, so picking the weekends after the working days
// leaves both checked.
void TFSelKuupaevadWnd::ValiNadalapaevad(const QList<int>& paevad)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (paevad.contains(dayOfWeek(encodeDate(GetAasta(), GetKuu(), r + 1))))
            setChecked(r, true);
}

void TFSelKuupaevadWnd::ValiKoik(bool checked)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        setChecked(r, checked);
}

void TFSelKuupaevadWnd::ValiXPaeva()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const int alates = current.row();
    // The days left from the current row to the month's end. On day 29 of a 31-day month the row
    // is 28, so at most 3 days can be asked for, and the suggested 7 drops to 3.
    const int max = m_model->rowCount() - alates;
    const int n = AskInt(WizardText(QStringLiteral("&Päevade arv")), 1, max, std::min(7, max), -1);
    if (n < 1)
        return;
    // Starting at row 9 with 5 days checks rows 9 to 13, the 10th to the 14th.
    for (int r = alates; r < alates + n && r < m_model->rowCount(); ++r)
        setChecked(r, true);
}

TDateArray TFSelKuupaevadWnd::GetSelectedDates() const
{
    TDateArray dates;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->item(r, 0)->checkState() == Qt::Checked)
            dates << encodeDate(GetAasta(), GetKuu(), r + 1);
    return dates;
}

void TFSelKuupaevadWnd::showEvent(QShowEvent* e)
{
    // The base handles the event first, then the list takes the focus so that the keyboard works
    // on the days at once.
    TFBaseChildWnd::showEvent(e);
    if (m_list->isEnabled())
        m_list->setFocus();
}
