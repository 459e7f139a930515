/*
 * Fills the small side panels that show one contract's month: tags, norm hours, regime, overtime,
 * day, evening and night hours, public holidays, groupings and extra pays. The host gives a
 * callback for the contract and sets the month; SetCurrentMonth stores it and calls RefreshData,
 * which clears the panel and builds it anew. Sums of hours and pays are reached through
 * PerioodiSummad, which yields the sums of the overtime period and the month's index in them.
 * Panels keep no contract of their own, so a changed contract shows only after another
 * RefreshData.
 */
#include "views/widgets/FGDSPanels.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "domain/cEVDateServ.h"
#include "forms/base/EnglishTexts.h"
#include "forms/widgets/WholeTextTips.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "forms/widgets/PaevaVarvid.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/cTLAnalyys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The panels' texts in the interface language: English from this table, the rest as written.
QString keeles(const QString& text)
{
    // Built once, on the first call. The keys must match the literals passed to keeles letter for
    // letter, with their leading or trailing spaces and bold marks, since some sentences are put
    // together from such parts.
    static const TEnglishTexts english{
        {QStringLiteral("Tunnused"), QStringLiteral("Tags")},
        {QStringLiteral("Normtunnid"), QStringLiteral("Standard hours")},
        {QStringLiteral("Päev"), QStringLiteral("Day")},
        {QStringLiteral("Norm.h"), QStringLiteral("Std.h")},
        {QStringLiteral("Koormus "), QStringLiteral("Load ")},
        {QStringLiteral("Reziim"), QStringLiteral("Regime")},
        {QStringLiteral("Ei"), QStringLiteral("No")},
        {QStringLiteral("Jah"), QStringLiteral("Yes")},
        {QStringLiteral("Kas riiklikud pühad on tööpäevad"), QStringLiteral("Whether public holidays are working days")},
        {QStringLiteral("Nr"), QStringLiteral("No.")},
        {QStringLiteral("Vahetus"), QStringLiteral("Shift")},
        {QStringLiteral("Päevad"), QStringLiteral("Days")},
        {QStringLiteral("Ületunnid"), QStringLiteral("Overtime")},
        {QStringLiteral("Norm"), QStringLiteral("Std")},
        {QStringLiteral("Töö.h"), QStringLiteral("W.h")},
        {QStringLiteral("Üle.h"), QStringLiteral("OT.h")},
        {QStringLiteral("Päevased töötunnid"), QStringLiteral("Daily hours")},
        {QStringLiteral("Õhtused töötunnid"), QStringLiteral("Evening hours")},
        {QStringLiteral("Öised töötunnid"), QStringLiteral("Night hours")},
        {QStringLiteral(" vahetust"), QStringLiteral(" shifts")},
        {QStringLiteral("Pühade töötunnid"), QStringLiteral("Public holiday hours")},
        {QStringLiteral("Püha"), QStringLiteral("Holiday")},
        {QStringLiteral("Töö h"), QStringLiteral("W.h")},
        {QStringLiteral("&Grupeeri"), QStringLiteral("&Group by")},
        {QStringLiteral("Töötunnid"), QStringLiteral("Working hours")},
        {QStringLiteral("Tegevus"), QStringLiteral("Activity")},
        {QStringLiteral("Tasuliik"), QStringLiteral("Pay type")},
        {QStringLiteral("Allüksus"), QStringLiteral("Department")},
        {QStringLiteral("Projekt"), QStringLiteral("Project")},
        {QStringLiteral("Jaoskond"), QStringLiteral("Section")},
        {QStringLiteral("Analüütika"), QStringLiteral("Analytics")},
        {QStringLiteral("Nimetus"), QStringLiteral("Name")},
        {QStringLiteral("{määramata}"), QStringLiteral("{not set}")},
        {QStringLiteral("Lisatasud"), QStringLiteral("Extra pays")},
        {QStringLiteral("Lisatasu"), QStringLiteral("Extra pay")},
        {QStringLiteral("Kuupäev"), QStringLiteral("Date")},
        {QStringLiteral("Summa"), QStringLiteral("Amount")},
        {QStringLiteral("Tunnid"), QStringLiteral("Hours")},
        {QStringLiteral("~ määramata ~"), QStringLiteral("~ not set ~")},
        {QStringLiteral("Perioodi ületunnid"), QStringLiteral("Overtime (period)")},
        {QStringLiteral("Kuu"), QStringLiteral("Month")},
        {QStringLiteral("Puudub tööleping"), QStringLiteral("No contract")},
        {QStringLiteral("Perioodi pikkus <b>"), QStringLiteral("Period length <b>")},
        {QStringLiteral("</b> kuu"), QStringLiteral("</b> month")},
        {QStringLiteral("d"), QStringLiteral("s")},
        {QStringLiteral("</b> kuni <b>"), QStringLiteral("</b> to <b>")},
        {QStringLiteral(" kuni "), QStringLiteral(" to ")},
        {QStringLiteral("Normtunnid täitusid "), QStringLiteral("Standard hours reached ")},
        {QStringLiteral("Nädalapäev"), QStringLiteral("Weekday")},
        {QStringLiteral("Päevi"), QStringLiteral("Days")},
        {QStringLiteral("Tööpäevad"), QStringLiteral("Working days")},
        {QStringLiteral("Haigused"), QStringLiteral("Sick days")},
        {QStringLiteral("Liik"), QStringLiteral("Kind")},
        {QStringLiteral("Puhkused"), QStringLiteral("Vacations")}};
    return InUILanguage(english, text);
}

// An invalid colour stands for zero, or for settings that are not loaded; setForeground skips it,
// so the cell keeps its normal text colour. Otherwise only the sign of the value matters.
QColor numberColor(qint64 value)
{
    if (!SysSetup || value == 0)
        return {};
    return WinColorToQColor(value < 0 ? SysSetup->GetNegNumColor() : SysSetup->GetPosNumColor());
}

void setForeground(QTreeWidgetItem* row, int column, const QColor& color)
{
    if (color.isValid())
        row->setForeground(column, color);
}

QString minutid(qint64 m) { return TFBaseChildWnd::MakeMinsToTimeStr(static_cast<int>(m)); }
QString minutidTyhi(qint64 m) { return m == 0 ? QString() : minutid(m); }
QString summa2(const Currency& c) { return c.twoDecimalText(); }

QString nimi(IBOBase* bo) { return ObjektiNimi(bo); }

void expandFirst(QTreeWidget* list)
{
    if (list->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* first = list->topLevelItem(0);
    first->setExpanded(true);
    list->setCurrentItem(first);
}

// Day, evening and night rows under a sum row whose total is not 0.
void addPOORows(QTreeWidgetItem* parent, IPOOSummad* summad, int column)
{
    if (!summad || summad->GetKokku() == 0)
        return;
    const QStringList& c = GUIConstants().POOCaptions;
    // Same order as POOCaptions: day, evening, night. All three rows are added once the total is
    // not zero, even if one of them is 0 minutes.
    const qint32 values[3] = {summad->GetPaeva(), summad->GetOhtu(), summad->GetOised()};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QTreeWidgetItem(parent);
        row->setText(0, c.value(i));
        row->setText(column, minutid(values[i]));
    }
}

// Draws the overtime list's day names from the "Norm" cell, across the empty cells of a day without work.
class TNormNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Both roles are data of the item's name column; the other columns read them from there
    // through siblingAtColumn.
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int ClipRole = Qt::UserRole + 2;

    // Set on the name's column and on the columns right of it: each draws the part of the name that falls
    // on it (a cell painted after the name's would cover it, as a selected row fills its background).
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The index may be of a column to the right, so the name is looked up in column 1 of the
        // same row. Rows without a name end here with the plain cell.
        const QModelIndex own = index.siblingAtColumn(NameColumn);
        const QString name = own.data(NameRole).toString();
        if (name.isEmpty())
            return;
        const bool clip = own.data(ClipRole).toBool();
        QRect r = option.rect;
        // A clipped name belongs to its own cell alone. Otherwise the rectangle of the name's cell
        // is fetched from the view, so that this cell draws the text from the same starting point;
        // without a view that position is unknown.
        if (index.column() != NameColumn) {
            const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
            if (clip || !view)
                return;
            r = view->visualRect(own);
        }
        r.adjust(4, 1, 0, 0);
        painter->save();
        // Each cell draws only its own part, so that no part is drawn twice.
        painter->setClipRect(option.rect);
        // The text may run to the right edge of the widget, while the clip keeps each cell to its
        // part. With column 1 at 45 to 90 pixels and a name 80 pixels wide starting at 49, column
        // 1 draws the first 41 pixels and column 2 the remaining 39.
        if (!clip)
            r.setRight(option.widget ? option.widget->width() : r.right() + 400);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
    }

    // Has to stay the column where TFGDSYletunnidWnd::RefreshData stores the name; that code
    // writes to column 1 by number.
    static constexpr int NameColumn = 1;
};

}  // namespace

// A register object gives its own name, anything else its Description; null gives an empty text,
// so callers can pass a missing shift or department without a test of their own.
QString ObjektiNimi(IBOBase* bo)
{
    if (!bo)
        return {};
    if (auto* r = supports<IBORegister>(bo))
        return r->GetName();
    return bo->Description();
}

Ref<ICalcParameter> KuuCalcParameetrid(quint16 aasta, quint16 kuu)
{
    // Outside the years 1990 to 2100, and for the empty month 0/0, no parameters are asked for and
    // the result is null, which a caller has to allow for.
    if (!SysOptions || aasta < 1990 || aasta > 2100 || kuu < 1 || kuu > 12)
        return {};
    return SysOptions->GetKuuCalcParameetrid(aasta, kuu);
}

// --- TFGDSBaseWnd -------------------------------------------------------------------------------------------

TFGDSBaseWnd::TFGDSBaseWnd(QWidget* host) : TFBaseChildWnd(host) {}

// Asks the host each time instead of keeping the contract, so the answer follows whatever the host
// returns at that moment. Null when no callback is set or the object is not a contract.
Ref<IBOTooleping> TFGDSBaseWnd::CurrentTooleping() const
{
    if (!m_onGetTooleping)
        return {};
    return supports<IBOTooleping>(m_onGetTooleping());
}

void TFGDSBaseWnd::SetCurrentMonth(quint16 aasta, quint16 kuu)
{
    // A month that is none (before the host has one) leaves the panel empty.
    if (aasta < 1 || aasta > 9999 || kuu < 1 || kuu > 12)
        aasta = kuu = 0;
    // The same month again does nothing, even if the contract has changed meanwhile; for that the
    // panel's RefreshData has to be called.
    if (aasta == m_aasta && kuu == m_kuu)
        return;
    m_aasta = aasta;
    m_kuu = kuu;
    // The last day is stored as its midnight, not as the end of the month: for February 2024 the
    // two dates are the 1st and the 29th, and the last plus 1 is 1 March.
    m_esimenePaev = aasta ? encodeDate(aasta, kuu, 1) : EmptyDate;
    m_viimanePaev = aasta ? encodeDate(aasta, kuu, daysInMonth(aasta, kuu)) : EmptyDate;
    // The global function above is meant here. This and the dates are set before the refresh
    // below, which already reads the new month.
    m_kuuParameetrid = ::KuuCalcParameetrid(aasta, kuu);
    // A hidden panel fills itself when it is shown: the details panel refreshes each one it shows.
    if (!isHidden())
        RefreshData();
}

void TFGDSBaseWnd::DoAfterShow()
{
    TFBaseChildWnd::DoAfterShow();
    setMinimumSize(0, 0);
}

// Fetches the contract's month schedule and from it the sums of the whole overtime period; index
// is the month's place in that period. False does not always mean null sums: they can be set while
// the index is negative. Callers that use the index must test the result, those that ask by year
// and month may test summad alone.
bool TFGDSBaseWnd::PerioodiSummad(Ref<IYHPSummad>& summad, int& index) const
{
    summad.reset();
    index = -1;
    const Ref<IBOTooleping> leping = CurrentTooleping();
    if (!leping || m_aasta == 0)
        return false;
    const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(m_aasta, m_kuu);
    if (kuu)
        summad = kuu->GetYHPSummad();
    if (!summad)
        return false;
    index = summad->GetKuuIndex(m_aasta, m_kuu);
    return index >= 0;
}

// --- TFGDSBaseCPWnd -----------------------------------------------------------------------------------------

TFGDSBaseCPWnd::TFGDSBaseCPWnd(QWidget* host) : TFGDSBaseWnd(host)
{
    // A caption strip above and a body that takes the remaining height. Derived constructors fill
    // the body through Body() and AddList, and the order of those calls is the order on screen.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("CPMain"));
    m_caption->setAutoFillBackground(true);
    QPalette p = m_caption->palette();
    p.setColor(QPalette::Window, QColor(0x4A, 0x6E, 0xA9));
    p.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(p);
    QFont f = m_caption->font();
    f.setBold(true);
    f.setPixelSize(11);
    m_caption->setFont(f);
    m_caption->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_caption);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(2, 0, 2, 2);
    layout->addLayout(m_body, 1);
}

QString TFGDSBaseCPWnd::Caption() const { return m_caption->text(); }

void TFGDSBaseCPWnd::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
    setWindowTitle(caption);
}

// Builds a list from caption, width and right-aligned flag per column and appends it to the body.
// A width of 0 keeps the view's default. The list starts without branch signs; panels whose rows
// can have children switch them on.
QTreeWidget* TFGDSBaseCPWnd::AddList(const QString& name, const QList<std::tuple<QString, int, bool>>& columns)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setColumnCount(columns.size());
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    QStringList captions;
    for (const auto& c : columns)
        captions << std::get<0>(c);
    list->setHeaderLabels(captions);
    list->header()->setStretchLastSection(false);
    for (int i = 0; i < columns.size(); ++i) {
        const auto& [caption, width, right] = columns[i];
        if (width > 0)
            list->setColumnWidth(i, width);
        // This aligns the heading only. The cells get their alignment row by row in alignRight,
        // since a tree widget keeps it on the item.
        if (right)
            list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A figure cut by a narrow panel shows "…"; its whole text comes as a tooltip.
    ShowWholeTextInTips(list);
    m_body->addWidget(list, 1);
    return list;
}

namespace {

// Right-aligns the listed columns of a new row.
void alignRight(QTreeWidgetItem* row, std::initializer_list<int> columns)
{
    for (int c : columns)
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void stretch(QTreeWidget* list, int column)
{
    list->header()->setSectionResizeMode(column, QHeaderView::Stretch);
}

}  // namespace

// --- TFTLDetailsTunnusedWnd ---------------------------------------------------------------------------------

TFTLDetailsTunnusedWnd::TFTLDetailsTunnusedWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Tunnused")));
    VTTunnused = AddList(QStringLiteral("VTTunnused"), {{QString(), 0, false}});
    VTTunnused->setHeaderHidden(true);
    stretch(VTTunnused, 0);
}

void TFTLDetailsTunnusedWnd::RefreshData()
{
    // Repainting is off while the rows are replaced. No return may be put between this and the
    // last line, or the list would stay frozen.
    VTTunnused->setUpdatesEnabled(false);
    VTTunnused->clear();
    if (const Ref<IBOTooleping> leping = CurrentTooleping()) {
        if (const Ref<ITunnusteList> tunnused = leping->GetTunnused())
            for (int i = 0; i < tunnused->GetCount(); ++i)
                if (const Ref<IBOTLTunnus> t = tunnused->GetTunnus(i))
                    new QTreeWidgetItem(VTTunnused, {t->GetName()});
    }
    VTTunnused->setUpdatesEnabled(true);
}

// --- TFGDSNormHKalWnd ---------------------------------------------------------------------------------------

TFGDSNormHKalWnd::TFGDSNormHKalWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Normtunnid")));
    LabMonth = new QLabel(this);
    LabMonth->setObjectName(QStringLiteral("LabMonth"));
    LabMonth->setTextFormat(Qt::RichText);
    LabMonth->setWordWrap(true);
    LabLeping = new QLabel(this);
    LabLeping->setObjectName(QStringLiteral("LabLeping"));
    LabLeping->setTextFormat(Qt::RichText);
    LabLeping->setWordWrap(true);
    Body()->addWidget(LabMonth);
    Body()->addWidget(LabLeping);
    VTCal = AddList(QStringLiteral("VTCal"), {{keeles(QStringLiteral("Päev")), 57, false}, {keeles(QStringLiteral("Norm.h")), 46, true},
                                              {QStringLiteral("Info"), 67, false}});
    stretch(VTCal, 2);
}

void TFGDSNormHKalWnd::RefreshData()
{
    // Everything is cleared before the first return, so that no text of the previous month or
    // contract is left standing.
    VTCal->clear();
    LabMonth->clear();
    LabLeping->clear();
    if (m_aasta == 0)
        return;
    const Ref<IBOTooleping> leping = CurrentTooleping();
    Ref<IYHPSummad> summad;
    int index = -1;
    // The result is ignored: the days are listed even without sums, only with empty norms, and the
    // calls below go by year and month rather than by index.
    PerioodiSummad(summad, index);
    if (leping) {
        const TNormtundideLiik liik = leping->GetNormHLiik();
        QString text = NormtundideLiikCaptions().value(liik);
        // For nhlEtoR the calendar works out the month's norm from the contract's daily figure and
        // the method's holiday shortening, which is 0 without a method. For nhlFixKuu the
        // contract's figure is shown as it stands. Other kinds show only their caption.
        if (liik == nhlEtoR && WorkTimeCalendar) {
            const Ref<IBOTooHMeetod> meetod = leping->GetTooHMeetod();
            text += QStringLiteral(": ") +
                    minutid(WorkTimeCalendar->NormTooaegMinutites(leping->GetNormpaevaH(), meetod ? meetod->GetPyhadeLyhendus() : 0,
                                                                  m_esimenePaev, m_viimanePaev));
        } else if (liik == nhlFixKuu) {
            text += QStringLiteral(": ") + minutid(leping->GetNormpaevaH());
        }
        LabMonth->setText(text);
        LabLeping->setText(keeles(QStringLiteral("Koormus ")) + leping->GetKoormus().twoDecimalText() +
                           QStringLiteral(" : <b>") + (summad ? minutid(summad->GetKuuNormtunnid(m_aasta, m_kuu)) : QString()) +
                           QStringLiteral("</b> h"));
    }
    const int paevi = daysInMonth(m_aasta, m_kuu);
    for (int paev = 1; paev <= paevi; ++paev) {
        const TDateTime kuupaev = encodeDate(m_aasta, m_kuu, paev);
        auto* row = new QTreeWidgetItem(VTCal);
        row->setText(0, FormDateText(QStringLiteral("dd ddd"), kuupaev));
        setForeground(row, 0, PaevaVarv(kuupaev));
        alignRight(row, {1});
        Ref<IBOVahetus> vahetus;
        const qint32 norm = summad ? summad->GetPaevaNormtunnid(m_aasta, m_kuu, paev, vahetus) : 0;
        row->setText(1, minutidTyhi(norm));
        if (vahetus)
            row->setText(2, vahetus->GetName());
        else if (WorkTimeCalendar && WorkTimeCalendar->OnRiigipyha(kuupaev))
            row->setText(2, WorkTimeCalendar->RiigipyhaNimi(kuupaev));
    }
    VTCal->setCurrentItem(VTCal->topLevelItem(0));
}

// --- TFGDSReziimWnd -----------------------------------------------------------------------------------------

TFGDSReziimWnd::TFGDSReziimWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Reziim")));
    LabRezName = new QLabel(this);
    LabRezName->setObjectName(QStringLiteral("LabRezName"));
    QFont bold = LabRezName->font();
    bold.setBold(true);
    LabRezName->setFont(bold);
    Body()->addWidget(LabRezName);
    auto* paevad = new QHBoxLayout;
    paevad->setSpacing(2);
    // These letters serve as the fallback text and as part of the object names, such as LabPE for
    // Monday; the object names therefore stay the same in each language.
    const char* tahed[] = {"E", "T", "K", "N", "R", "L", "P"};
    // Positions in LabPaevad run from Monday, the short names from Sunday: before the first label
    // the size is 0, so day 1, and before the seventh it is 6, so 7 % 7 = 0, which is Sunday.
    for (const char* t : tahed) {
        // The day's short name in the interface language (the names start with Sunday).
        const int paev = static_cast<int>(LabPaevad.size() + 1) % 7;
        auto* lab = new QLabel(SysNames().ShortDayNames.value(paev, QString::fromLatin1(t)), this);
        lab->setObjectName(QStringLiteral("LabP") + QString::fromLatin1(t));
        lab->setAlignment(Qt::AlignCenter);
        lab->setAutoFillBackground(true);
        lab->setMinimumWidth(16);
        LabPaevad << lab;
        paevad->addWidget(lab);
    }
    LabPyhad = new QLabel(keeles(QStringLiteral("Ei")), this);
    LabPyhad->setObjectName(QStringLiteral("LabPyhad"));
    LabPyhad->setToolTip(keeles(QStringLiteral("Kas riiklikud pühad on tööpäevad")));
    paevad->addSpacing(8);
    paevad->addWidget(LabPyhad);
    paevad->addStretch(1);
    Body()->addLayout(paevad);
    PCReziim = new QTabWidget(this);
    PCReziim->setObjectName(QStringLiteral("PCReziim"));
    // Created without a parent; addTab below hands it to the tab widget, which then owns it.
    VTPaevad = new QTreeWidget;
    VTPaevad->setObjectName(QStringLiteral("VTPaevad"));
    VTPaevad->setRootIsDecorated(false);
    VTPaevad->setHeaderLabels({keeles(QStringLiteral("Nr")), keeles(QStringLiteral("Vahetus"))});
    VTPaevad->setColumnWidth(0, 30);
    PCReziim->addTab(VTPaevad, keeles(QStringLiteral("Päevad")));
    // The "Graafik" page stays hidden: it is never shown.
    Body()->addWidget(PCReziim, 1);
}

void TFGDSReziimWnd::RefreshData()
{
    VTPaevad->clear();
    LabRezName->clear();
    // Stays null without a contract, a month or a schedule, and the rest of the method copes with
    // that.
    Ref<IBOTyypgraafik> reziim;
    if (const Ref<IBOTooleping> leping = CurrentTooleping(); leping && m_aasta != 0)
        if (const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(m_aasta, m_kuu))
            reziim = kuu->GetReziim();
    // The day marks are set on each refresh, also without a regime, so that marks of the previous
    // contract go away. Work days get inverted colours, taken from the panel's palette because the
    // label's own has been changed by earlier refreshes. Index 0 is Monday, as the constructor
    // filled the list.
    for (int i = 0; i < LabPaevad.size(); ++i) {
        QPalette p = LabPaevad[i]->palette();
        const bool too = reziim && reziim->OnToopaev(i);
        p.setColor(QPalette::Window, too ? palette().color(QPalette::WindowText) : palette().color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, too ? palette().color(QPalette::Window) : palette().color(QPalette::WindowText));
        LabPaevad[i]->setPalette(p);
    }
    // Public holidays are asked about through the same OnToopaev call, with TyypPaevPyhadel in
    // place of a weekday number. No regime reads as no.
    LabPyhad->setText(reziim && reziim->OnToopaev(TyypPaevPyhadel) ? keeles(QStringLiteral("Jah")) : keeles(QStringLiteral("Ei")));
    if (!reziim)
        return;
    LabRezName->setText(reziim->GetName());
    if (const Ref<ITyypgraafikuPaevad> paevad = reziim->GetTyypPaevad())
        for (int i = 0; i < paevad->GetCount(); ++i)
            if (const Ref<IBOTyypgraafikuPaev> p = paevad->itemAs<IBOTyypgraafikuPaev>(i))
                new QTreeWidgetItem(VTPaevad, {QString::number(p->GetPaevaNr()), p->PaevadeKirjeldus(reziim->GetSoltubPaevatyybist())});
}

// --- TFGDSBaseVTCalWnd --------------------------------------------------------------------------------------

TFGDSBaseVTCalWnd::TFGDSBaseVTCalWnd(QWidget* host) : TFGDSBaseCPWnd(host) {}

// Appends to VTCal, so the derived constructor must have created the list before. Only the date
// column is filled and coloured; the caller writes the other cells into the returned row, which
// the list owns.
QTreeWidgetItem* TFGDSBaseVTCalWnd::AddDayRow(TDateTime kuupaev, const QString& picture)
{
    auto* row = new QTreeWidgetItem(VTCal);
    row->setText(0, FormDateText(picture, kuupaev));
    setForeground(row, 0, PaevaVarv(kuupaev));
    return row;
}

// --- TFGDSYletunnidWnd --------------------------------------------------------------------------------------

TFGDSYletunnidWnd::TFGDSYletunnidWnd(QWidget* host) : TFGDSBaseVTCalWnd(host)
{
    SetCaption(keeles(QStringLiteral("Ületunnid")));
    VTCal = AddList(QStringLiteral("VTCal"), {{keeles(QStringLiteral("Päev")), 45, false}, {keeles(QStringLiteral("Norm")), 45, true},
                                              {keeles(QStringLiteral("Töö.h")), 45, true}, {keeles(QStringLiteral("Üle.h")), 35, true}});
    stretch(VTCal, 3);
    // One delegate serves the name column and those right of it, as each paints its part of a long
    // name. A view does not own its column delegates, so the list is given as the parent that
    // deletes it.
    auto* names = new TNormNameDelegate(VTCal);
    for (int c = TNormNameDelegate::NameColumn; c < VTCal->columnCount(); ++c)
        VTCal->setItemDelegateForColumn(c, names);
}

void TFGDSYletunnidWnd::RefreshData()
{
    VTCal->clear();
    if (m_aasta == 0)
        return;
    Ref<IYHPSummad> summad;
    int index = -1;
    PerioodiSummad(summad, index);
    const int paevi = daysInMonth(m_aasta, m_kuu);
    for (int paev = 1; paev <= paevi; ++paev) {
        const TDateTime kuupaev = encodeDate(m_aasta, m_kuu, paev);
        QTreeWidgetItem* row = AddDayRow(kuupaev);
        alignRight(row, {1, 2, 3});
        Ref<IBOVahetus> vahetus;
        const qint32 norm = summad ? summad->GetPaevaNormtunnid(m_aasta, m_kuu, paev, vahetus) : 0;
        const qint32 too = summad ? summad->GetPaevaTootunnid(m_aasta, m_kuu, paev) : 0;
        row->setText(1, minutidTyhi(norm));
        row->setText(2, minutidTyhi(too));
        // Equal figures leave the cell empty. With a norm of 480 minutes and 510 worked the cell
        // gets 30 in the positive colour, with 450 worked it gets -30 in the negative one.
        if (too != norm) {
            row->setText(3, TFBaseChildWnd::FormatMinutes(too - norm));
            setForeground(row, 3, numberColor(too - norm < 0 ? -1 : 1));
        }
        QString name;
        if (vahetus)
            name = vahetus->GetName();
        else if (WorkTimeCalendar && WorkTimeCalendar->OnRiigipyha(kuupaev))
            name = WorkTimeCalendar->RiigipyhaNimi(kuupaev);
        if (!name.isEmpty()) {
            // Drawn over the norm cell; with no norm text there the name may run over the empty cells.
            if (norm == 0) {
                row->setData(1, TNormNameDelegate::NameRole, name);
                // Worked hours in the next column limit the name to its own cell. If both figures
                // are 0, the difference is empty as well, so the name has three columns free.
                row->setData(1, TNormNameDelegate::ClipRole, too != 0);
            }
            row->setToolTip(1, name);
        }
    }
    VTCal->setCurrentItem(VTCal->topLevelItem(0));
}

// --- TFGDSPaOhOoTooHWnd -------------------------------------------------------------------------------------

TFGDSPaOhOoTooHWnd::TFGDSPaOhOoTooHWnd(QWidget* host, int mode) : TFGDSBaseVTCalWnd(host), m_mode(mode)
{
    const QString captions[] = {keeles(QStringLiteral("Päevased töötunnid")), keeles(QStringLiteral("Õhtused töötunnid")),
                                       keeles(QStringLiteral("Öised töötunnid"))};
    SetCaption(captions[qBound(0, mode, 2)]);
    VTCal = AddList(QStringLiteral("VTCal"), {{keeles(QStringLiteral("Päev")), 40, false}, {keeles(QStringLiteral("Vahetus")), 85, false},
                                              {keeles(QStringLiteral("Töö.h")), 45, true}});
    stretch(VTCal, 1);
}

void TFGDSPaOhOoTooHWnd::RefreshData()
{
    VTCal->clear();
    VTCal->setRootIsDecorated(false);
    Ref<IYHPSummad> summad;
    int index = -1;
    const Ref<IBOTooleping> leping = CurrentTooleping();
    if (!leping || !PerioodiSummad(summad, index))
        return;
    // Start and end of the chosen part of the day, from the contract's working time method.
    // Without a method both stay 0.
    TDateTime alg = 0, lop = 0;
    if (const Ref<IBOTooHMeetod> m = leping->GetTooHMeetod()) {
        switch (m_mode) {
        case 0: alg = m->GetPaevAlgKell(); lop = m->GetPaevLopKell(); break;
        case 1: alg = m->GetOhtuAlgKell(); lop = m->GetOhtuLopKell(); break;
        default: alg = m->GetOineAlgKell(); lop = m->GetOineLopKell(); break;
        }
    }
    // Equal ends mean that there is no such part of the day: the days are still listed, but no
    // schedule item is read.
    const bool aken = alg != lop;
    bool mitu = false;
    const int paevi = daysInMonth(m_aasta, m_kuu);
    for (int paev = 1; paev <= paevi; ++paev) {
        QTreeWidgetItem* row = AddDayRow(encodeDate(m_aasta, m_kuu, paev));
        alignRight(row, {2});
        std::vector<std::pair<Ref<IBOGraafikuItm>, int>> items;
        qint64 kokku = 0;
        if (aken)
            if (const Ref<IBOList> list = summad->GetKuuGraafik(index, static_cast<quint16>(paev)))
                for (int i = 0; i < list->GetCount(); ++i)
                    if (const Ref<IBOGraafikuItm> item = list->itemAs<IBOGraafikuItm>(i)) {
                        const int m = item->TooaegVahemikus(alg, lop, EmptyDate, EmptyDate);
                        if (m == 0)
                            continue;
                        items.emplace_back(item, m);
                        kokku += m;
                    }
        if (items.size() == 1) {
            // A single shift is named in the day's own row. With two, of 120 and 60 minutes, the
            // row says 2 shifts and 180 minutes in total, and each gets a child row with its own
            // minutes.
            const Ref<IBOVahetus> v = items.front().first->GetVahetus();
            row->setText(1, nimi(v));
        } else if (items.size() > 1) {
            mitu = true;
            row->setText(1, QString::number(items.size()) + keeles(QStringLiteral(" vahetust")));
            for (const auto& [item, m] : items) {
                auto* child = new QTreeWidgetItem(row);
                const Ref<IBOVahetus> v = item->GetVahetus();
                child->setText(1, nimi(v));
                child->setText(2, minutid(m));
                alignRight(child, {2});
            }
        }
        row->setText(2, minutidTyhi(kokku));
    }
    // Branch signs are shown only if some day got child rows; at the start of the refresh they are
    // switched off again.
    VTCal->setRootIsDecorated(mitu);
    expandFirst(VTCal);
}

// --- TFGDSBasePOOSumWnd, TFGDSPyhadeHWnd --------------------------------------------------------------------

TFGDSBasePOOSumWnd::TFGDSBasePOOSumWnd(QWidget* host) : TFGDSBaseCPWnd(host) {}

TFGDSPyhadeHWnd::TFGDSPyhadeHWnd(QWidget* host) : TFGDSBasePOOSumWnd(host)
{
    SetCaption(keeles(QStringLiteral("Pühade töötunnid")));
    VTSummad = AddList(QStringLiteral("VTSummad"), {{keeles(QStringLiteral("Päev")), 40, false}, {keeles(QStringLiteral("Püha")), 85, false},
                                                    {keeles(QStringLiteral("Töö h")), 45, true}});
    stretch(VTSummad, 1);
}

void TFGDSPyhadeHWnd::RefreshData()
{
    VTSummad->clear();
    VTSummad->setRootIsDecorated(false);
    // The holidays come from the calendar, so without it there is nothing to list; a missing
    // contract only leaves the hours empty.
    if (m_aasta == 0 || !WorkTimeCalendar)
        return;
    TDateArray pyhad = WorkTimeCalendar->RiigipyhadeKuupaevad(m_aasta, m_kuu);
    // A shift begun on the last evening can run past midnight into the next month. If the first
    // day there is a holiday, such as 1 January after December, it is added to the list as well.
    const TDateTime jargmine = m_viimanePaev + 1;
    const bool jargmineOnPyha = WorkTimeCalendar->OnRiigipyha(jargmine);
    if (jargmineOnPyha)
        pyhad << jargmine;
    const Ref<IBOTooleping> leping = CurrentTooleping();
    Ref<IYHPSummad> summad;
    int index = -1;
    Ref<IBOList> pyhadeGraafik;
    if (leping && PerioodiSummad(summad, index))
        pyhadeGraafik = summad->GetKuuPyhadeGraafik(index);
    bool lapsi = false;
    for (const TDateTime paev : pyhad) {
        auto* row = new QTreeWidgetItem(VTSummad);
        row->setText(0, FormDateText(QStringLiteral("dd ddd"), paev));
        setForeground(row, 0, PaevaVarv(paev));
        row->setText(1, WorkTimeCalendar->RiigipyhaNimi(paev));
        alignRight(row, {2});
        qint64 kokku = 0;
        if (pyhadeGraafik)
            for (int i = 0; i < pyhadeGraafik->GetCount(); ++i) {
                const Ref<IBOGraafikuItm> item = pyhadeGraafik->itemAs<IBOGraafikuItm>(i);
                // The day is taken from its midnight to the next one. An item that overlaps two
                // holidays in a row is listed under both.
                if (!item || !item->Overlap(paev, paev + 1))
                    continue;
                const Ref<IBOTooleping> l = item->GetTooleping();
                // The Ref returned by GetTooHMeetod is a temporary that lasts until the end of
                // this statement, so the raw pointer is covered during the call but must not be
                // kept here.
                const Ref<IPOOSummad> s = item->GetPOOSummad(l ? l->GetTooHMeetod().get() : nullptr);
                auto* child = new QTreeWidgetItem(row);
                // The item's own date, which can be the day before the holiday if the shift runs
                // over midnight.
                child->setText(0, FormDateText(QStringLiteral("dd ddd"), item->GetKuupaev()));
                child->setText(1, nimi(item->GetVahetus()));
                child->setText(2, s ? minutid(s->GetKokku()) : QString());
                alignRight(child, {2});
                addPOORows(child, s, 2);
                kokku += s ? s->GetKokku() : 0;
                lapsi = true;
            }
        row->setText(2, minutidTyhi(kokku));
        // The added day of the next month stays visible only if some shift reaches into it;
        // holidays of the month itself are shown even with no work.
        if (paev == jargmine && jargmineOnPyha && row->childCount() == 0)
            row->setHidden(true);
    }
    VTSummad->setRootIsDecorated(lapsi);
    expandFirst(VTSummad);
}

// --- TFGDSTootunnidWnd --------------------------------------------------------------------------------------

namespace {

// Each entry carries its position in choices as data, and the RefreshData methods branch on that
// number. The order of the captions passed in must therefore match those branches.
QComboBox* groupByCombo(QWidget* owner, QVBoxLayout* body, const QStringList& choices)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(keeles(QStringLiteral("&Grupeeri")), owner);
    auto* combo = new QComboBox(owner);
    combo->setObjectName(QStringLiteral("CBGroupBy"));
    for (int i = 0; i < choices.size(); ++i)
        combo->addItem(choices[i], i);
    label->setBuddy(combo);
    row->addWidget(label);
    row->addWidget(combo, 1);
    body->addLayout(row);
    return combo;
}

}  // namespace

TFGDSTootunnidWnd::TFGDSTootunnidWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Töötunnid")));
    CBGroupBy = groupByCombo(this, Body(),
                             {keeles(QStringLiteral("Tegevus")), keeles(QStringLiteral("Tasuliik")), keeles(QStringLiteral("Allüksus")),
                              keeles(QStringLiteral("Projekt")), keeles(QStringLiteral("Jaoskond")), keeles(QStringLiteral("Vahetus")),
                              keeles(QStringLiteral("Analüütika"))});
    // Departments by default. Chosen before the connect below, since RefreshData uses VTList,
    // which does not exist yet at this point.
    CBGroupBy->setCurrentIndex(2);
    VTList = AddList(QStringLiteral("VTList"), {{keeles(QStringLiteral("Nimetus")), 110, false}, {keeles(QStringLiteral("Töö.h")), 60, true}});
    stretch(VTList, 0);
    VTList->setRootIsDecorated(true);
    connect(CBGroupBy, &QComboBox::currentIndexChanged, this, [this] { RefreshData(); });
}

void TFGDSTootunnidWnd::RefreshData()
{
    VTList->clear();
    Ref<IYHPSummad> summad;
    int index = -1;
    const int valik = CBGroupBy->currentData().isValid() ? CBGroupBy->currentData().toInt() : -1;
    if (valik < 0 || !PerioodiSummad(summad, index))
        return;
    // Takes a plain pointer that is read only during the call. A null sum leaves the hours empty
    // and adds no child rows.
    auto addRow = [this](const QString& caption, IPOOSummad* s) {
        auto* row = new QTreeWidgetItem(VTList);
        row->setText(0, caption);
        row->setText(1, s ? minutid(s->GetKokku()) : QString());
        alignRight(row, {1});
        addPOORows(row, s, 1);
        return row;
    };
    // Analytics come as ready groups that carry their own sums, so no filtering by object is
    // needed. A group can hold several names, which are joined into one caption such as A; B.
    if (valik == 6) {
        const Ref<ITegevusteAnalyytikaSummad> a = summad->GetKuuAnalyytikaSummad(index);
        for (int i = 0; a && i < a->GetCount(); ++i) {
            const Ref<IAnalGruppAnalyytikad> g = supports<IAnalGruppAnalyytikad>(a->GetItem(i));
            if (!g)
                continue;
            QStringList names;
            for (int k = 0; k < g->GetCount(); ++k)
                names << nimi(g->GetItem(k));
            // A group without names is work with no analytics set; it is shown only if it has
            // hours.
            if (names.isEmpty()) {
                if (g->GetKokku() == 0)
                    continue;
                names << keeles(QStringLiteral("{määramata}"));
            }
            addRow(names.join(QStringLiteral("; ")), g);
        }
        return;
    }
    Ref<IBOList> list;
    switch (valik) {
    case 0: list = summad->GetTootasTegevused(index); break;
    case 1: list = summad->GetTasuliigid(index); break;
    case 2: list = summad->GetTootasAllyksustes(index); break;
    case 3: list = summad->GetTootasProjektides(index); break;
    case 4: list = summad->GetTootasOsakondades(index); break;
    default: list = summad->GetVahetusedKasutusel(index); break;
    }
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const Ref<IBOBase> bo = list->GetItem(i);
        // The month's hours are summed per object: index picks the month and bo is the filter.
        const Ref<IPOOSummadByFilter> s = summad->GetKuuTootunnid(index, bo.get());
        addRow(nimi(bo), s);
    }
}

// --- TFGDSLisatasudWnd --------------------------------------------------------------------------------------

TFGDSLisatasudWnd::TFGDSLisatasudWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Lisatasud")));
    CBGroupBy = groupByCombo(this, Body(), {keeles(QStringLiteral("Lisatasu")), keeles(QStringLiteral("Allüksus")), keeles(QStringLiteral("Projekt")),
                                            keeles(QStringLiteral("Kuupäev"))});
    CBGroupBy->setCurrentIndex(0);
    VTList = AddList(QStringLiteral("VTList"), {{keeles(QStringLiteral("Nimetus")), 60, false}, {keeles(QStringLiteral("Summa")), 60, true},
                                                {keeles(QStringLiteral("Tunnid")), 60, true}});
    stretch(VTList, 0);
    // Empty objects that stand for no department and no project; RefreshData uses them as filters
    // for the pays that lack one.
    m_tyhiAllyksus = OPFService->CreateNewBO(IBOAllyksus::iid());
    m_tyhiProjekt = OPFService->CreateNewBO(IBOProjekt::iid());
    VTList->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_actSumma = new QAction(keeles(QStringLiteral("Summa")), this);
    m_actTunnid = new QAction(keeles(QStringLiteral("Tunnid")), this);
    for (QAction* a : {m_actSumma, m_actTunnid}) {
        a->setCheckable(true);
        VTList->header()->addAction(a);
    }
    connect(m_actSumma, &QAction::toggled, this, [this](bool on) { SetColumnShown(1, on); });
    connect(m_actTunnid, &QAction::toggled, this, [this](bool on) { SetColumnShown(2, on); });
    // Checking the action fires toggled and thereby shows column 1. The hours action is already
    // unchecked, so it would send no signal; column 2 is hidden by the direct call.
    m_actSumma->setChecked(true);
    SetColumnShown(2, false);
    connect(CBGroupBy, &QComboBox::currentIndexChanged, this, [this] { RefreshData(); });
}

// Called both by the actions and by the setup, and keeps column and check mark in step. Hiding
// through the setup goes round once: setChecked fires toggled, which calls this again, and then
// the states are equal and it ends. Any column but 1 is taken for the hours.
void TFGDSLisatasudWnd::SetColumnShown(int column, bool shown)
{
    VTList->setColumnHidden(column, !shown);
    QAction* a = column == 1 ? m_actSumma : m_actTunnid;
    if (a->isChecked() != shown)
        a->setChecked(shown);
}

void TFGDSLisatasudWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFGDSBaseCPWnd::DoLoadFormSetup(ini, section);
    // Keys with colMS belong to column 1, the amount, and those with colTS to column 2, the hours.
    // Without saved values the amount is shown and the hours are hidden, both 60 wide.
    SetColumnShown(1, ini.ReadBool(section, QStringLiteral("colMS_V"), true));
    VTList->setColumnWidth(1, ini.ReadInteger(section, QStringLiteral("colMS_W"), 60));
    SetColumnShown(2, ini.ReadBool(section, QStringLiteral("colTS_V"), false));
    VTList->setColumnWidth(2, ini.ReadInteger(section, QStringLiteral("colTS_W"), 60));
}

void TFGDSLisatasudWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    ini.WriteBool(section, QStringLiteral("colMS_V"), !VTList->isColumnHidden(1));
    ini.WriteInteger(section, QStringLiteral("colMS_W"), VTList->columnWidth(1));
    ini.WriteBool(section, QStringLiteral("colTS_V"), !VTList->isColumnHidden(2));
    ini.WriteInteger(section, QStringLiteral("colTS_W"), VTList->columnWidth(2));
    TFGDSBaseCPWnd::DoSaveFormSetup(ini, section);
}

void TFGDSLisatasudWnd::RefreshData()
{
    VTList->clear();
    Ref<IYHPSummad> summad;
    int index = -1;
    const int valik = CBGroupBy->currentData().isValid() ? CBGroupBy->currentData().toInt() : -1;
    // Grouping by pay kind is a flat list; the other choices have child rows.
    VTList->setRootIsDecorated(valik > 0);
    if (valik < 0 || !PerioodiSummad(summad, index))
        return;
    const Ref<ILepinguKuuLisatasud> tasud = summad->GetKuuLisatasud(index);
    if (!tasud)
        return;
    auto setSums = [](QTreeWidgetItem* row, const TLisatasuSummad& s) {
        row->setText(1, summa2(s.Summa));
        row->setText(2, minutid(s.Minuteid));
        alignRight(row, {1, 2});
    };
    auto objektiNimi = [](IBOBase* bo) { return bo && bo->GetID() != 0 ? nimi(bo) : keeles(QStringLiteral("~ määramata ~")); };
    const Ref<IBOList> liigid = tasud->GetTasuliigid();
    if (valik == 0) {
        for (int i = 0; liigid && i < liigid->GetCount(); ++i) {
            const Ref<IBOLisatasu> liik = liigid->itemAs<IBOLisatasu>(i);
            TLisatasuSummad s;
            tasud->LisatasuSummad(liik.get(), nullptr, s);
            auto* row = new QTreeWidgetItem(VTList);
            row->setText(0, objektiNimi(liik.get()));
            setSums(row, s);
        }
    } else if (valik == 1 || valik == 2) {
        const Ref<IBOList> objektid = valik == 1 ? tasud->GetAllyksused() : tasud->GetProjektid();
        // Copied into an own array, so that the empty object can be added without changing the
        // list that came from tasud.
        TIBOArray roots;
        for (int i = 0; objektid && i < objektid->GetCount(); ++i)
            roots.push_back(objektid->GetItem(i));
        const Ref<IBOBase> tyhi = valik == 1 ? m_tyhiAllyksus : m_tyhiProjekt;
        // Pays without a department or project get a row of their own only if their amount is
        // above zero. EmptyDate here means that the sum is not limited to one day.
        if (tasud->GetFiltriSumma({tyhi}, EmptyDate) > Currency())
            roots.push_back(tyhi);
        for (const Ref<IBOBase>& o : roots) {
            TLisatasuSummad s;
            tasud->GetFiltriSummad({o}, EmptyDate, s);
            auto* row = new QTreeWidgetItem(VTList);
            row->setText(0, objektiNimi(o.get()));
            setSums(row, s);
            for (int i = 0; liigid && i < liigid->GetCount(); ++i) {
                const Ref<IBOBase> liik = liigid->GetItem(i);
                TLisatasuSummad ls;
                // Both objects together narrow the sum: this kind of pay within this department or
                // project. Each kind gets a child row, also with zero sums.
                tasud->GetFiltriSummad({o, liik}, EmptyDate, ls);
                auto* child = new QTreeWidgetItem(row);
                child->setText(0, objektiNimi(liik.get()));
                setSums(child, ls);
            }
        }
    } else {
        // Here the date is the filter: an empty object list gives the day's total, and one kind
        // its share of that day.
        for (const TDateTime paev : tasud->GetKuupaevad()) {
            TLisatasuSummad s;
            tasud->GetFiltriSummad({}, paev, s);
            auto* row = new QTreeWidgetItem(VTList);
            row->setText(0, FormDateText(QStringLiteral("dd dddd"), paev));
            setSums(row, s);
            for (int i = 0; liigid && i < liigid->GetCount(); ++i) {
                const Ref<IBOBase> liik = liigid->GetItem(i);
                TLisatasuSummad ls;
                tasud->GetFiltriSummad({liik}, paev, ls);
                auto* child = new QTreeWidgetItem(row);
                child->setText(0, objektiNimi(liik.get()));
                setSums(child, ls);
            }
        }
    }
    VTList->setCurrentItem(VTList->topLevelItem(0));
}

// --- TFGDSYleHPerWnd ----------------------------------------------------------------------------------------

TFGDSYleHPerWnd::TFGDSYleHPerWnd(QWidget* host) : TFGDSBaseCPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Perioodi ületunnid")));
    LabPerLen = new QLabel(this);
    LabPerLen->setObjectName(QStringLiteral("LabPerLen"));
    LabPerLen->setTextFormat(Qt::RichText);
    LabPeriod = new QLabel(this);
    LabPeriod->setObjectName(QStringLiteral("LabPeriod"));
    LabPeriod->setTextFormat(Qt::RichText);
    Body()->addWidget(LabPerLen);
    Body()->addWidget(LabPeriod);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(0);
    const QStringList& c = GUIConstants().POOCaptions;
    // Creates the three labels through pointers to the members. The number is the caption's place
    // in POOCaptions and follows the order day, evening, night.
    for (auto [lab, name, i] : {std::tuple{&LabPaH, "LabPaH", 0}, std::tuple{&LabOhH, "LabOhH", 1}, std::tuple{&LabOoH, "LabOoH", 2}}) {
        *lab = new QLabel(this);
        (*lab)->setObjectName(QString::fromLatin1(name));
        form->addRow(c.value(i), *lab);
    }
    Body()->addLayout(form);
    LabNHH = new QLabel(this);
    LabNHH->setObjectName(QStringLiteral("LabNHH"));
    Body()->addWidget(LabNHH);
    VTKuud = AddList(QStringLiteral("VTKuud"), {{keeles(QStringLiteral("Kuu")), 45, false}, {keeles(QStringLiteral("Norm")), 55, true},
                                                {keeles(QStringLiteral("Töö.h")), 55, true}, {keeles(QStringLiteral("Üle.h")), 55, true}});
    stretch(VTKuud, 0);
}

void TFGDSYleHPerWnd::RefreshData()
{
    VTKuud->clear();
    // LabPerLen is missing from this list because both paths below write it anew.
    for (QLabel* l : {LabPaH, LabOhH, LabOoH, LabNHH, LabPeriod})
        l->clear();
    const Ref<IBOTooleping> leping = CurrentTooleping();
    if (!leping) {
        LabPerLen->setText(keeles(QStringLiteral("Puudub tööleping")));
        return;
    }
    const int pikkus = leping->GetYleHPeriood();
    // The text is put together from pieces: a length of 1 ends in kuu and a length of 3 in kuud,
    // where the ending is a piece of its own, s in English.
    LabPerLen->setText(keeles(QStringLiteral("Perioodi pikkus <b>")) + QString::number(pikkus) + keeles(QStringLiteral("</b> kuu")) +
                       (pikkus > 1 ? keeles(QStringLiteral("d")) : QString()));
    Ref<IYHPSummad> summad;
    int index = -1;
    if (!PerioodiSummad(summad, index))
        return;
    const TDateTime alg = summad->GetAlgKuup(), lop = summad->GetLopKuup();
    // One month is named with its year. The lengths listed below divide a year evenly and show
    // only the first and last month name; another length, such as 5 from October 2023 to February
    // 2024, names the year at both ends.
    if (pikkus == 1)
        LabPeriod->setText(FormDateText(QStringLiteral("yyyy mmmm"), alg));
    else if (pikkus == 2 || pikkus == 3 || pikkus == 4 || pikkus == 6 || pikkus == 12)
        LabPeriod->setText(QStringLiteral("<b>") + FormDateText(QStringLiteral("mmmm"), alg) + keeles(QStringLiteral("</b> kuni <b>")) +
                           FormDateText(QStringLiteral("mmmm"), lop) + QStringLiteral("</b>"));
    else
        LabPeriod->setText(FormDateText(QStringLiteral("yyyy mmmm"), alg) + keeles(QStringLiteral(" kuni ")) +
                           FormDateText(QStringLiteral("yyyy mmmm"), lop));
    if (const Ref<IPerYleHPOOSummad> per = summad->GetPerioodiYletunnid()) {
        LabPaH->setText(minutid(per->GetPaeva()));
        LabOhH->setText(minutid(per->GetOhtu()));
        LabOoH->setText(minutid(per->GetOised()));
        // The moment when the norm was reached is shown only if the period has overtime. In the
        // picture mmm is the month and nn the minutes.
        if (per->GetKokku() != 0)
            LabNHH->setText(keeles(QStringLiteral("Normtunnid täitusid ")) + FormDateText(QStringLiteral("dd mmm hh:nn"), per->GetZeroDT()));
    }
    // The latest month comes first. The count is that of the sums, and i is the month's index in
    // them.
    for (int i = summad->GetPerioodiPikkus() - 1; i >= 0; --i) {
        int y = 0, m = 0, d = 0;
        decodeDate(alg, y, m, d);
        // Carries the month over the year end. From November 2023 with i = 3 the month is 14, the
        // year grows by 13 / 12 = 1 and the month becomes 13 % 12 + 1 = 2, so February 2024.
        // December stays 12, as 11 / 12 is 0.
        m += i;
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
        auto* row = new QTreeWidgetItem(VTKuud);
        row->setText(0, FormDateText(QStringLiteral("mmm"), encodeDate(y, m, 1)));
        row->setText(1, minutid(summad->GetKuuNormtunnid(i)));
        const Ref<IPOOSummad> too = summad->GetKuuTootunnid(i);
        row->setText(2, too ? minutid(too->GetKokku()) : QString());
        const qint32 saldo = summad->GetKuuYletunnid(i) ? summad->GetKuuYletunnid(i)->GetSaldo() : 0;
        row->setText(3, TFBaseChildWnd::FormatMinutes(saldo));
        // A zero balance takes the positive colour here, while numberColor would leave it
        // uncoloured.
        if (SysSetup)
            setForeground(row, 3, WinColorToQColor(saldo < 0 ? SysSetup->GetNegNumColor() : SysSetup->GetPosNumColor()));
        alignRight(row, {1, 2, 3});
    }
}

// --- TFGDSBaseGroupByWnd, days by weekday or shift ----------------------------------------------------------

TFGDSBaseGroupByWnd::TFGDSBaseGroupByWnd(QWidget* host) : TFGDSBaseCPWnd(host) {}

int TFGDSBaseGroupByWnd::Valik() const
{
    return CBGroupBy && CBGroupBy->currentData().isValid() ? CBGroupBy->currentData().toInt() : -1;
}

TFGDSBaseGBLiikOrNPWnd::TFGDSBaseGBLiikOrNPWnd(QWidget* host, const QString& teineValik) : TFGDSBaseGroupByWnd(host)
{
    CBGroupBy = groupByCombo(this, Body(), {keeles(QStringLiteral("Nädalapäev")), keeles(teineValik)});
    // The second choice by default. It is set before the connect, because RefreshData calls the
    // derived class's GetVahetusteList, which cannot be reached while this constructor runs.
    CBGroupBy->setCurrentIndex(1);
    VTList = AddList(QStringLiteral("VTList"), {{keeles(teineValik), 130, false}, {keeles(QStringLiteral("Päevi")), 40, true}});
    stretch(VTList, 0);
    VTList->setRootIsDecorated(true);
    connect(CBGroupBy, &QComboBox::currentIndexChanged, this, [this] { RefreshData(); });
}

void TFGDSBaseGBLiikOrNPWnd::RefreshData()
{
    VTList->clear();
    const int valik = Valik();
    if (valik >= 0)
        VTList->headerItem()->setText(0, CBGroupBy->currentText());
    Ref<IYHPSummad> summad;
    int index = -1;
    if (valik < 0 || !PerioodiSummad(summad, index))
        return;
    // The derived panel decides which items are counted: work days, sick days or vacations. Null
    // gives an empty list.
    const Ref<IBOList> items = GetVahetusteList(summad.get(), index);
    std::vector<Ref<IBOGraafikuItm>> kuu;
    std::vector<Ref<IBOVahetus>> vahetused;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        // An item dated before the month, for example 31 January when February is shown, is not
        // counted.
        if (!item || item->GetKuupaev() < m_esimenePaev)
            continue;
        kuu.push_back(item);
        const Ref<IBOVahetus> v = item->GetVahetus();
        // Collects each shift once, by ID and in order of first appearance.
        if (v && std::none_of(vahetused.begin(), vahetused.end(), [&](const Ref<IBOVahetus>& x) { return x->GetID() == v->GetID(); }))
            vahetused.push_back(v);
    }
    // Under a weekday the rows give the month name, under a shift the name of the weekday, which
    // the group does not show there.
    const QString picture = valik == 0 ? QStringLiteral("dd mmmm") : QStringLiteral("dd dddd");
    auto addItems = [&](QTreeWidgetItem* parent, const std::vector<Ref<IBOGraafikuItm>>& list) {
        for (const Ref<IBOGraafikuItm>& item : list)
            new QTreeWidgetItem(parent, {FormDateText(picture, item->GetKuupaev())});
    };
    auto group = [&](QTreeWidgetItem* row, const QString& caption, int count) {
        row->setText(0, caption);
        row->setText(1, QString::number(count));
        alignRight(row, {1});
    };
    // Compares by ID, so two objects for the same shift fall into one group. Items without a shift
    // drop out: they count in a weekday's total but in none of its child rows.
    auto ofShift = [](const std::vector<Ref<IBOGraafikuItm>>& list, IBOVahetus* v) {
        std::vector<Ref<IBOGraafikuItm>> r;
        for (const Ref<IBOGraafikuItm>& item : list)
            if (const Ref<IBOVahetus> iv = item->GetVahetus(); iv && iv->GetID() == v->GetID())
                r.push_back(item);
        return r;
    };
    if (valik == 0) {
        for (int n = 0; n < 7; ++n) {
            // dayOfWeek counts from Sunday as 1: n = 0 gives 2 for Monday, n = 5 gives 7 for
            // Saturday, and n = 6 wraps to 1.
            const int weekday = n == 6 ? 1 : n + 2;  // Monday first, Sunday last
            std::vector<Ref<IBOGraafikuItm>> paeva;
            for (const Ref<IBOGraafikuItm>& item : kuu)
                if (dayOfWeek(item->GetKuupaev()) == weekday)
                    paeva.push_back(item);
            auto* row = new QTreeWidgetItem(VTList);
            group(row, LongDayName(weekday), static_cast<int>(paeva.size()));
            for (const Ref<IBOVahetus>& v : vahetused) {
                const std::vector<Ref<IBOGraafikuItm>> own = ofShift(paeva, v.get());
                auto* child = new QTreeWidgetItem(row);
                group(child, v->Description(), static_cast<int>(own.size()));
                // The shifts come from the whole month, so some may not occur on this weekday;
                // those rows are hidden.
                child->setHidden(own.empty());
                addItems(child, own);
            }
        }
    } else {
        for (const Ref<IBOVahetus>& v : vahetused) {
            const std::vector<Ref<IBOGraafikuItm>> own = ofShift(kuu, v.get());
            auto* row = new QTreeWidgetItem(VTList);
            group(row, v->Description(), static_cast<int>(own.size()));
            addItems(row, own);
        }
    }
}

TFGDSToopaeviWnd::TFGDSToopaeviWnd(QWidget* host) : TFGDSBaseGBLiikOrNPWnd(host, keeles(QStringLiteral("Vahetus")))
{
    SetCaption(keeles(QStringLiteral("Tööpäevad")));
}

void TFGDSToopaeviWnd::RefreshData()
{
    // Drops the list kept from the last refresh before the base asks for it; otherwise the days of
    // the previous month or contract would be shown again.
    m_toopaevad.reset();
    TFGDSBaseGBLiikOrNPWnd::RefreshData();
}

Ref<IBOList> TFGDSToopaeviWnd::GetVahetusteList(IYHPSummad* summad, int index)
{
    // Built once per refresh; later calls get the same list, whatever index they pass.
    if (m_toopaevad)
        return m_toopaevad;
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false);
    // Keeps the items whose shift is of a kind marked as a work day. An item without a shift, or
    // with a shift of no kind, is dropped.
    if (const Ref<IBOList> kuu = summad->GetKuuGraafik(index))
        for (int i = 0; i < kuu->GetCount(); ++i)
            if (const Ref<IBOGraafikuItm> item = kuu->itemAs<IBOGraafikuItm>(i))
                if (const Ref<IBOVahetus> v = item->GetVahetus(); v && v->GetLiik() && v->GetLiik()->GetOnToopaev())
                    list->Add(item.get());
    m_toopaevad = Ref<IBOList>(list.get());
    return m_toopaevad;
}

TFGDSHaigePWnd::TFGDSHaigePWnd(QWidget* host) : TFGDSBaseGBLiikOrNPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Haigused")));
}

// The sums already hold the month's sick days as a list, so nothing is filtered or kept here.
Ref<IBOList> TFGDSHaigePWnd::GetVahetusteList(IYHPSummad* summad, int index) { return summad->GetKuuHaigusteGraafik(index); }

TFGDSPuhkusePWnd::TFGDSPuhkusePWnd(QWidget* host) : TFGDSBaseGBLiikOrNPWnd(host)
{
    SetCaption(keeles(QStringLiteral("Puhkused")));
}

Ref<IBOList> TFGDSPuhkusePWnd::GetVahetusteList(IYHPSummad* summad, int index) { return summad->GetKuuPuhkusteGraafik(index); }
