/*
 * Lists employment contracts with check boxes and returns the checked ones. The base page gets its
 * contracts from a callback, cuts a copy of the list by the user's rights, and builds rows and
 * popup entries from what is left; row r always belongs to item r of m_lepingud. The derived page
 * puts a criterion and an object above the list and overrides GetToolepinguteList, so that the
 * same InitForm shows the contracts its own callback returns for that object. A change of object
 * goes through SetCurFilter, which drops the cached list and loads anew.
 */
#include "views/wizards/FSelToolepingud.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/WEXUtils.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/uFilterTyps.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Set on the first column's item by InitForm; read by the delegate for painting and by IsRadioRow
// for the behaviour.
constexpr int RadioRole = Qt::UserRole + 1;

// Rows of an employee with several contracts show a radio indicator in place of the check box.
class TRadioRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Changes the painting alone. The item stays checkable in the model, so clicks and the space
    // key toggle it as they do a check box.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 0 || !index.data(RadioRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The place of the indicator is asked for while the option still has its check box; the
        // feature is taken away afterwards, so that the style does not draw the box as well.
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        const bool on = opt.checkState == Qt::Checked;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        // The text keeps its place after the indicator.
        opt.rect.setLeft(check.right() + 4);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QStyleOption radio;
        radio.rect = check;
        // The row's own state is kept, so the radio button looks disabled or selected together
        // with its row.
        radio.state = option.state | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, widget);
    }
};

QString koormuseTekst(const Currency& c) { return c.twoDecimalText(); }

Ref<IBOTooline> toolineOf(IBOList* list, int i)
{
    // A null list or a missing contract gives an empty employee instead of a failure.
    const Ref<IBOTooleping> leping = list ? list->itemAs<IBOTooleping>(i) : Ref<IBOTooleping>();
    return leping ? leping->GetTooline() : Ref<IBOTooline>();
}

}  // namespace

// --- contract page

TFSelToolepingudWnd::TFSelToolepingudWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FSelToolepingudWnd"));
    auto* layout = new QVBoxLayout(this);
    // An empty panel, hidden here; the page with a criterion puts its controls into it and shows
    // it.
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("PnlFilter"));
    m_top->hide();
    layout->addWidget(m_top);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("VTLepingud"));
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setItemDelegate(new TRadioRowDelegate(m_list));
    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels({WizardText(QStringLiteral("Eesnimi")), WizardText(QStringLiteral("Perenimi")), WizardText(QStringLiteral("Allüksus")),
                                        WizardText(QStringLiteral("Amet")), WizardText(QStringLiteral("Koormus"))});
    m_list->setModel(m_model);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 120);
    m_list->setColumnWidth(2, 130);
    m_list->setColumnWidth(3, 120);
    m_list->setColumnWidth(4, 60);
    layout->addWidget(m_list, 1);
    // m_quiet is set while the program fills or clears rows. Checks made through SetRowChecked do
    // reach the handler, so they follow the radio rule like a click.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!m_quiet && item->column() == 0)
            itemChanged(item->row());
    });

    // The popup ticks the employees by kind; it acts on the whole list, whichever row it opened on.
    m_actions = new TActionList(m_list, this);
    m_actions->Menu()->setObjectName(QStringLiteral("PopMToolised"));
    connect(m_actions->Add(QStringLiteral("ActValiKoik"), WizardText(QStringLiteral("Vali kõik töölised")), {}, {}, TActionList::InMenu),
            &QAction::triggered, this, [this] { checkWhere([](IBOTooleping*) { return true; }); });
    m_mnuAllyksus = new QMenu(WizardText(QStringLiteral("Vali allüksuse järgi")), this);
    m_mnuAmet = new QMenu(WizardText(QStringLiteral("Vali ameti järgi")), this);
    m_mnuKoormus = new QMenu(WizardText(QStringLiteral("Vali koormuse järgi")), this);
    // The submenus stay hidden until InitForm finds at least two values to choose between.
    for (QMenu* sub : {m_mnuAllyksus, m_mnuAmet, m_mnuKoormus}) {
        m_actions->AddExisting(sub->menuAction(), TActionList::InMenu);
        sub->menuAction()->setVisible(false);
    }
    m_actions->AddSeparator(TActionList::InMenu);
    connect(m_actions->Add(QStringLiteral("ActTyhistaKoik"), WizardText(QStringLiteral("Tühista kõik valikud")), {}, {},
                           TActionList::InMenu),
            &QAction::triggered, this, [this] {
                // Clearing every row cannot break the radio rule, so the handler is kept out of
                // it.
                m_quiet = true;
                for (int r = 0; r < m_model->rowCount(); ++r)
                    m_model->item(r, 0)->setCheckState(Qt::Unchecked);
                m_quiet = false;
            });
    setMinimumSize(580, 300);
}

QMenu* TFSelToolepingudWnd::PopMToolised() const { return m_actions->Menu(); }

// Changing the source empties the page first, so rows of the former source never stay behind when
// the new handler is empty.
void TFSelToolepingudWnd::SetOnGetToolepingud(TGetBOListEvent handler)
{
    m_onGet = std::move(handler);
    m_quiet = true;
    m_model->removeRows(0, m_model->rowCount());
    m_quiet = false;
    m_lepingud.reset();
    if (m_onGet)
        InitForm();
}

// Stores the month without reloading; it counts from the next InitForm, so set it before the list
// is loaded.
void TFSelToolepingudWnd::SetMonth(int aasta, int kuu)
{
    m_aasta = aasta;
    m_kuu = kuu;
}

Ref<IBOList> TFSelToolepingudWnd::GetToolepinguteList()
{
    Ref<IBOList> list;
    if (m_onGet)
        m_onGet(this, list);
    return list;
}

// Rebuilds the page from its source: old rows, contracts and submenu entries go first, then the
// contracts are fetched, cut by rights and shown, and the submenus are filled from the contracts
// that remained. All checks are lost on the way.
void TFSelToolepingudWnd::InitForm()
{
    m_quiet = true;
    m_model->removeRows(0, m_model->rowCount());
    m_quiet = false;
    m_lepingud.reset();
    for (QMenu* sub : {m_mnuAllyksus, m_mnuAmet, m_mnuKoormus}) {
        // Clearing the menu also deletes its old entries, which belong to it, together with the
        // rules bound to them.
        sub->clear();
        sub->menuAction()->setVisible(false);
    }
    // With no list the page stays empty and the submenus hidden.
    const Ref<IBOList> allikas = GetToolepinguteList();
    if (!allikas)
        return;
    // A copy of our own: the rights cut must not change the source's list.
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    for (int i = 0; i < allikas->GetCount(); ++i)
        lepingud->Add(allikas->GetItem(i).get());
    // The cut depends on the month, so it runs when there is a user and a plausible month has been
    // set; the month is 0-free and fits 16 bits by then.
    if (CurrentSysUser && m_aasta >= 1990 && m_kuu >= 1 && m_kuu <= 12)
        CurrentSysUser->RemoveNonMatchingItems(lepingud.get(), static_cast<quint16>(m_aasta), static_cast<quint16>(m_kuu));
    // From here on rows and contracts are matched by position, so neither the list nor the model
    // may be reordered alone.
    m_lepingud = Ref<IBOList>(lepingud.get());

    m_quiet = true;
    const int n = m_lepingud->GetCount();
    for (int i = 0; i < n; ++i) {
        const Ref<IBOTooleping> leping = m_lepingud->itemAs<IBOTooleping>(i);
        // Employee, unit and job may each be missing; the cell is then left blank.
        const Ref<IBOTooline> tooline = leping->GetTooline();
        const Ref<IBOAllyksus> yksus = leping->GetAllyksys();
        const Ref<IBOAmet> amet = leping->GetAmet();
        QList<QStandardItem*> rida{new QStandardItem(tooline ? tooline->GetEesnimi() : QString()),
                                   new QStandardItem(tooline ? tooline->GetPerenimi() : QString()),
                                   new QStandardItem(yksus ? yksus->Description() : QString()),
                                   new QStandardItem(amet ? amet->Description() : QString()),
                                   new QStandardItem(leping->GetKoormus().twoDecimalText())};
        rida[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem* item : rida)
            item->setEditable(false);
        rida[0]->setCheckable(true);
        rida[0]->setCheckState(Qt::Unchecked);
        // Just the neighbouring rows are compared, so the source must keep an employee's contracts
        // next to each other. For employees A, A, B rows 0 and 1 become radio rows and row 2 keeps
        // its check box.
        const bool radio = FYksLepingIsikult && tooline
                           && ((i > 0 && toolineOf(m_lepingud.get(), i - 1) == tooline)
                               || (i + 1 < n && toolineOf(m_lepingud.get(), i + 1) == tooline));
        rida[0]->setData(radio, RadioRole);
        m_model->appendRow(rida);
    }
    m_quiet = false;

    // The submenus are made after the rights cut, so they offer values from the contracts the user
    // can see.
    const TCurrencyArray koormused = GetToolepinguteKoormused(m_lepingud.get());
    for (const Currency& k : koormused)
        m_mnuKoormus->addAction(koormuseTekst(k), this,
                                [this, k] { checkWhere([k](IBOTooleping* l) { return l->GetKoormus() == k; }); });
    m_mnuKoormus->menuAction()->setVisible(koormused.size() > 1);
    const Ref<IBOList> ametid = GetToolepinguteAmetid(m_lepingud.get());
    for (int i = 0; i < ametid->GetCount(); ++i) {
        const Ref<IBOBase> amet = ametid->GetItem(i);
        // The entry keeps the job's ID, not the object, and compares by ID; a contract without a
        // job never matches.
        m_mnuAmet->addAction(amet->Description(), this, [this, id = amet->GetID()] {
            checkWhere([id](IBOTooleping* l) { return l->GetAmet() && l->GetAmet()->GetID() == id; });
        });
    }
    m_mnuAmet->menuAction()->setVisible(ametid->GetCount() > 1);
    const Ref<IBOList> yksused = GetToolepinguteAllyksused(m_lepingud.get());
    for (int i = 0; i < yksused->GetCount(); ++i) {
        const Ref<IBOBase> yksus = yksused->GetItem(i);
        // The contract's own unit is compared by ID; units above or below it are not looked at.
        m_mnuAllyksus->addAction(yksus->Description(), this, [this, id = yksus->GetID()] {
            checkWhere([id](IBOTooleping* l) { return l->GetAllyksys() && l->GetAllyksys()->GetID() == id; });
        });
    }
    m_mnuAllyksus->menuAction()->setVisible(yksused->GetCount() > 1);
}

// Checks the rows that meet the rule and leaves the others as they are, so several choices add up.
// Among an employee's radio rows the last match wins: checking both rows of A in turn clears the
// first again.
void TFSelToolepingudWnd::checkWhere(const std::function<bool(IBOTooleping*)>& rule)
{
    if (!m_lepingud)
        return;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (const Ref<IBOTooleping> leping = m_lepingud->itemAs<IBOTooleping>(r); leping && rule(leping.get()))
            SetRowChecked(r, true);
}

// Unchecking a radio row passes through here without effect, so an employee may end up with no
// contract chosen.
void TFSelToolepingudWnd::itemChanged(int row)
{
    // A radio row that became checked takes the check from the employee's other rows.
    if (!IsRadioRow(row) || !IsRowChecked(row) || !m_lepingud)
        return;
    const Ref<IBOTooline> tooline = toolineOf(m_lepingud.get(), row);
    // Clearing the other rows emits itemChanged for each; the flag spares those nested runs.
    m_quiet = true;
    // The whole list is searched, not just the neighbours, so at most one of the employee's rows
    // stays checked.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (r != row && toolineOf(m_lepingud.get(), r) == tooline)
            m_model->item(r, 0)->setCheckState(Qt::Unchecked);
    m_quiet = false;
}

void TFSelToolepingudWnd::SetRowChecked(int row, bool checked)
{
    // A row outside the list is ignored; IsRowChecked and IsRadioRow answer false for one.
    if (QStandardItem* item = m_model->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TFSelToolepingudWnd::IsRowChecked(int row) const
{
    const QStandardItem* item = m_model->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

bool TFSelToolepingudWnd::IsRadioRow(int row) const
{
    const QStandardItem* item = m_model->item(row, 0);
    return item && item->data(RadioRole).toBool();
}

int TFSelToolepingudWnd::RowCount() const { return m_model->rowCount(); }

// Gives a new list in row order, empty when nothing is checked and never null, so the caller may
// change it without touching the page.
Ref<IBOList> TFSelToolepingudWnd::GetSelectedToolepingud() const
{
    Ref<TBaseBOList> valitud = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    if (m_lepingud)
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (IsRowChecked(r))
                valitud->Add(m_lepingud->GetItem(r).get());
    return Ref<IBOList>(valitud.get());
}

// --- contract page with a criterion

namespace {

// The code is the combo item's data and must agree with kriteeriumOf and the cases in kandidaadid.
// The order of the table matters for display alone.
struct TKriteerium {
    int code;
    const char16_t* caption;
};
constexpr TKriteerium Kriteeriumid[] = {{1, u"Allüksus"}, {2, u"Jaoskond"}, {3, u"Brigaad"}, {4, u"Amet"},
                                        {5, u"Projekt"},  {6, u"Reziim"},   {7, u"Filter"}};

// Finds the criterion's code from the interface an object supports. Null or an object of another
// kind gives 0, which stands for no criterion.
int kriteeriumOf(IBOBase* bo)
{
    if (!bo)
        return 0;
    if (supports<IBOAllyksus>(bo))
        return 1;
    if (supports<IBOOsakond>(bo))
        return 2;
    if (supports<IBOTeam>(bo))
        return 3;
    if (supports<IBOAmet>(bo))
        return 4;
    if (supports<IBOTyypgraafik>(bo))
        return 6;
    if (supports<IBOProjekt>(bo))
        return 5;
    if (supports<IBOFilter>(bo))
        return 7;
    return 0;
}

}  // namespace

TFSelToolepingudFilterWnd::TFSelToolepingudFilterWnd(QWidget* host) : TFSelToolepingudWnd(host)
{
    setObjectName(QStringLiteral("FSelToolepingudFilterWnd"));
    auto* row = new QHBoxLayout(TopPanel());
    row->setContentsMargins(0, 0, 0, 0);
    m_liik = new QComboBox(TopPanel());
    m_liik->setObjectName(QStringLiteral("CBFiltLiik"));
    for (const TKriteerium& k : Kriteeriumid)
        m_liik->addItem(WizardText(QString::fromUtf16(k.caption)), k.code);
    // No criterion at first; GetCurrentCriterion then gives 0 and ChooseObject does nothing.
    m_liik->setCurrentIndex(-1);
    m_cefilter = new TPickerEdit(TopPanel());
    m_cefilter->setObjectName(QStringLiteral("CEFilter"));
    m_cefilter->SetPicker([this](const QString& text, Ref<IBOBase>&) {
        ChooseObject(text);
        return false;  // the choice has set the object itself
    });
    // The button asks a saved filter's parameters, not the object.
    disconnect(m_cefilter->Button(), nullptr, m_cefilter, nullptr);
    connect(m_cefilter->Button(), &QToolButton::clicked, this, [this] { paramsClicked(); });
    m_cefilter->Button()->hide();
    // Lets eventFilter see Backspace before the edit field does.
    m_cefilter->Edit()->installEventFilter(this);
    row->addWidget(m_liik);
    row->addWidget(m_cefilter, 1);
    TopPanel()->show();
    // activated comes from the user's choice alone, also when the same entry is picked again. The
    // old object belongs to the former criterion, so it is cleared before the new choice opens.
    connect(m_liik, &QComboBox::activated, this, [this] {
        SetCurFilter({});
        ChooseObject(QString());
    });
}

// Sets the page up for a month and a starting object. The month goes first because SetCurFilter
// loads the list, and the criterion comes from the object's kind. An object of an unknown kind
// selects no criterion and is dropped.
void TFSelToolepingudFilterWnd::InitFilterCtrls(int aasta, int kuu, const Ref<IBOBase>& filterBO, bool allowNone)
{
    m_allowNone = allowNone;
    m_noneRequested = false;
    SetMonth(aasta, kuu);
    const int kood = kriteeriumOf(filterBO.get());
    SetCurrentCriterion(kood);
    SetCurFilter(kood ? filterBO : Ref<IBOBase>());
}

// Takes the filtered callback and gives the base an empty one in its place. That handler does no
// work, but being set it makes the base run InitForm, which comes back through GetToolepinguteList
// to the callback held here.
void TFSelToolepingudFilterWnd::SetOnGetToolepingud(TGetFilteredBOListEvent handler)
{
    m_onGetFiltered = std::move(handler);
    m_cache.reset();
    // The base's source asks ours through GetToolepinguteList.
    TFSelToolepingudWnd::SetOnGetToolepingud(m_onGetFiltered ? TGetBOListEvent([](QObject*, Ref<IBOList>&) {})
                                                             : TGetBOListEvent());
}

void TFSelToolepingudFilterWnd::SetCurrentCriterion(int code)
{
    const QSignalBlocker block(m_liik);
    // findData gives -1 for an unknown code, including 0, and that clears the selection.
    m_liik->setCurrentIndex(m_liik->findData(code));
}

int TFSelToolepingudFilterWnd::GetCurrentCriterion() const
{
    return m_liik->currentIndex() < 0 ? 0 : m_liik->currentData().toInt();
}

// The one way a new object takes effect. The object is stored and both caches are dropped before
// InitForm, which would otherwise show the contracts of the former object.
void TFSelToolepingudFilterWnd::SetCurFilter(const Ref<IBOBase>& bo)
{
    m_filter = bo;
    m_kandidaadid.reset();
    m_cache.reset();
    {
        const QSignalBlocker block(m_cefilter);
        m_cefilter->SetObject(bo);
    }
    InitForm();
    // The button is for saved filters that have parameters to ask; for other objects it is hidden.
    const Ref<IBOFilter> filter = supports<IBOFilter>(bo.get());
    m_cefilter->Button()->setVisible(filter && filter->GetParamCount() > 0);
}

// Fetches the objects to choose from for the current criterion and keeps them until the criterion
// or the object changes. Units (1) have no case here, as ChooseObject picks them with
// SelectAllyksus.
Ref<IBOList> TFSelToolepingudFilterWnd::kandidaadid()
{
    const int kood = GetCurrentCriterion();
    if (m_kandidaadid && m_kandidaadidLiik == kood)
        return m_kandidaadid;
    const auto aasta = static_cast<quint16>(Aasta());
    const auto kuu = static_cast<quint16>(Kuu());
    Ref<IBOList> list;
    switch (kood) {
    case 2:
        // A logged-in user is offered the departments that user's object gives; without one they
        // come from the general query.
        list = CurrentSysUser ? CurrentSysUser->GetOsakonnad() : EnsureWEXQuerys().GetOsakonnad();
        break;
    case 3:
        list = EnsureWEXQuerys().GetAktiivsedTeamid(aasta, kuu);
        break;
    case 4:
        list = EnsureWEXQuerys().GetAmetid();
        break;
    case 5:
        list = EnsureWEXQuerys().GetAktiivsedProjektid(aasta, kuu);
        break;
    case 6:
        list = EnsureWEXQuerys().GetTyypgraafikud();
        break;
    case 7:
        // Saved filters come from the user, so without one the list is null and ChooseObject opens
        // nothing.
        if (CurrentSysUser)
            list = CurrentSysUser->GetFiltrid(true, true);
        break;
    default:
        break;
    }
    m_kandidaadid = list;
    m_kandidaadidLiik = kood;
    return list;
}

void TFSelToolepingudFilterWnd::ChooseObject(const QString& text)
{
    const int kood = GetCurrentCriterion();
    if (kood == 0)
        return;
    Ref<IBOBase> bo;
    bool valitud = false;
    if (kood == 1) {
        valitud = SelectAllyksus(static_cast<quint16>(Aasta()), static_cast<quint16>(Kuu()), text, bo);
    } else if (const Ref<IBOList> list = kandidaadid()) {
        valitud = SelectFromFilterListDlg(list, text, false, bo);
    }
    // A cancelled choice keeps the former object and its list.
    if (valitud && bo)
        SetCurFilter(bo);
}

void TFSelToolepingudFilterWnd::paramsClicked()
{
    const Ref<IBOFilter> filter = supports<IBOFilter>(m_filter.get());
    if (!filter)
        return;
    TFilterItemInfoArray params = filter->GetUserParameters();
    // The values are edited in an array and handed to the filter after confirmation. Setting the
    // same filter again then drops the cache, so the contracts are loaded with the new values.
    if (AskFilterParamValues(params)) {
        filter->SetUserParameters(params);
        SetCurFilter(m_filter);
    }
}

bool TFSelToolepingudFilterWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_cefilter->Edit() && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        const int kood = GetCurrentCriterion();
        // For units and regimes Backspace asks for an empty object of that kind, which is
        // different from having no object. Under other criteria the key edits the text as usual.
        if (kood == 1 || kood == 6) {
            // Must be set before SetCurFilter, because the list is loaded inside that call and the
            // flag is read there.
            m_noneRequested = true;
            SetCurFilter({});
            return true;
        }
    }
    return TFSelToolepingudWnd::eventFilter(watched, e);
}

// Answers InitForm from the cache, or asks the callback with the current object. A null result
// does not count as cached, so the callback is asked again next time.
Ref<IBOList> TFSelToolepingudFilterWnd::GetToolepinguteList()
{
    if (!m_onGetFiltered)
        return {};
    if (!m_cache) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The callback gets null when nothing was chosen and an empty object after Backspace.
            // The flag is used up here, while m_filter keeps the empty object until the next
            // SetCurFilter.
            if (!m_filter && m_noneRequested) {
                const int kood = GetCurrentCriterion();
                if (kood == 1)
                    m_filter = CreateEmptyBO(IBOAllyksus::iid());
                else if (kood == 6)
                    m_filter = CreateEmptyBO(IBOTyypgraafik::iid());
                m_noneRequested = false;
            }
            Ref<IBOList> list;
            m_onGetFiltered(list, m_filter.get());
            m_cache = list;
        } catch (...) {
            // Override cursors stack in Qt, so each one set must be taken off again, also when the
            // callback throws; the exception then goes on to the caller.
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    return m_cache;
}
