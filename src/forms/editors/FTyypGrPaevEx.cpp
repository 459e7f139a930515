/*
 * Edits one day of a regime, with an embedded window that holds the shift of one day type at a
 * time. m_tyyp says which variant that window holds; a change of tab first collects into the old
 * variant and then shows the new one, and DoCollectData writes back the one left open. DoShowBO
 * builds the tabs from the regime's working day types, while m_showing keeps their signals from
 * being taken for the user's choice. A regime that does not depend on the day type has no tabs,
 * only a single variant.
 */
#include "forms/editors/FTyypGrPaevEx.h"

#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/FieldBinder.h"
#include "schedule/BOTyypGr.h"

#include <QAction>
#include <QPainter>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The place in the table is the day type that DoShowBO stores as tab data, so the order must stay
// Monday to Sunday and then holidays. The texts are read as UTF-8.
const struct {
    const char* caption;
    const char* hint;
} Tabs[TyypPaevaVariante] = {{"E", "Esmaspäeviti"}, {"T", "Teisipäeviti"}, {"K", "Kolmapäeviti"}, {"N", "Neljapäeviti"},
                             {"R", "Reedeti"},      {"L", "Laupäeviti"},   {"P", "Pühapäeviti"},  {"Püha", "Pühadel"}};

}  // namespace

TFTyypGrPaevExWnd::TFTyypGrPaevExWnd(QWidget* host, const QUuid& type)
    : TFBaseDataWnd(host, type.isNull() ? IBOTyypgraafikuPaev::iid() : type)
{
    setWindowTitle(QStringLiteral("Reziimi päev"));
    TFieldBinder& f = Fields();
    // The number stays within the cycle (1 to the number of days, one more for a new day): a gap or a
    // number past the end would leave the cycle numbered otherwise than its order.
    SEPaev = f.Spin(QStringLiteral("SEPaev"), QStringLiteral("&Päev"), QStringLiteral("PaevaNr"), 1, 1)
                 .Hint(QStringLiteral("Päeva järjenumber graafikus"));
    SEPaev->setAlignment(Qt::AlignRight);
    SEPaev->setMinimumWidth(70);
    SEPaev->setMaximumWidth(90);

    TabPaevad = new QTabBar(this);
    TabPaevad->setObjectName(QStringLiteral("TabPaevad"));
    TabPaevad->setDrawBase(false);
    TabPaevad->setExpanding(false);
    f.MainLayout()->addWidget(TabPaevad);
    f.MainLayout()->setSpacing(0);

    PnlDetails = new QWidget(this);
    PnlDetails->setObjectName(QStringLiteral("PnlDetails"));
    auto* details = new QVBoxLayout(PnlDetails);
    details->setContentsMargins(2, 2, 2, 2);
    m_vahetus = new TFVahetuseTegevusedWnd(PnlDetails);
    details->addWidget(m_vahetus);
    // The panel is a plain QWidget, so eventFilter draws its frame when the panel is painted.
    PnlDetails->installEventFilter(this);
    f.MainLayout()->addWidget(PnlDetails, 1);

    connect(TabPaevad, &QTabBar::currentChanged, this, [this](int index) { runGuarded([&] { TabPaevadTabSelected(index); }); });
    // Ctrl+1 ... Ctrl+8 choose the tab at that place.
    for (int key = 1; key <= TyypPaevaVariante; ++key) {
        auto* action = new QAction(this);
        // Key_0 + key is the digit key, so key 3 gives Ctrl+3 and tab index 2. It counts places
        // and not day types: with tabs only for Monday and Wednesday, Ctrl+2 opens Wednesday.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + key)));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, key] {
            if (TabPaevad->isVisible() && key <= TabPaevad->count())
                TabPaevad->setCurrentIndex(key - 1);
        });
        addAction(action);
    }
    setMinimumSize(400, 330);
}

// Null when the current object is not a regime day. The pointer owns nothing and is good only
// while the window holds the object.
IBOTyypgraafikuPaev* TFTyypGrPaevExWnd::paev() const { return supports<IBOTyypgraafikuPaev>(GetCurrentBO().get()); }

// Asked of the regime each time and not remembered; a day without a regime counts as not depending
// on the day type.
bool TFTyypGrPaevExWnd::soltub() const
{
    IBOTyypgraafikuPaev* p = paev();
    const Ref<IBOTyypgraafik> g = p ? p->GetGraafik() : Ref<IBOTyypgraafik>();
    return g && g->GetSoltubPaevatyybist();
}

// An index without a tab gives 0, the same as Monday, so callers check the index or the tab count
// first.
int TFTyypGrPaevExWnd::TabIndexToPaevatyyp(int index) const { return TabPaevad->tabData(index).toInt(); }

Ref<IVahetusToodega> TFTyypGrPaevExWnd::variant(int tyyp) const
{
    IBOTyypgraafikuPaev* p = paev();
    if (!p)
        return {};
    // Without day types the tyyp argument plays no part.
    return soltub() ? p->GetPaevaObj(tyyp) : p->GetEsmaspaev();
}

void TFTyypGrPaevExWnd::showVariant(int tyyp)
{
    // m_tyyp must change together with the embedded window's object, because the next collect goes
    // to variant(m_tyyp).
    m_tyyp = tyyp;
    const Ref<IVahetusToodega> v = variant(tyyp);
    m_vahetus->SetCurrentBO(Ref<IBOBase>(v.get()));
    if (v)
        m_vahetus->SetAknaOlek(m_readOnly ? aoVaatamine : aoMuutmine);
}

void TFTyypGrPaevExWnd::TabPaevadTabSelected(int index)
{
    // Skipped are signals from the rebuilding in DoShowBO, the index -1 of an empty tab bar, and
    // the day type that is open already.
    if (m_showing || index < 0 || TabIndexToPaevatyyp(index) == m_tyyp)
        return;
    // What was entered for the day type being left stays in its variant.
    if (const Ref<IVahetusToodega> jaetav = variant(m_tyyp); jaetav && !m_readOnly)
        m_vahetus->CollectData(jaetav.get());
    showVariant(TabIndexToPaevatyyp(index));
}

void TFTyypGrPaevExWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    SEPaev->setRange(1, 1);
    m_vahetus->ClearControls();
}

void TFTyypGrPaevExWnd::DoShowBO(IBOBase* bo)
{
    auto* p = supports<IBOTyypgraafikuPaev>(bo);
    if (!p)
        return;
    const Ref<IBOTyypgraafik> g = p->GetGraafik();
    const Ref<ITyypgraafikuPaevad> paevad = g ? g->GetTyypPaevad() : Ref<ITyypgraafikuPaevad>();
    int arv = paevad ? paevad->GetCount() : 0;
    bool nimekirjas = false;
    // The day is looked for by object identity, since its number may be shared or out of date.
    for (int i = 0; i < arv && !nimekirjas; ++i)
        nimekirjas = paevad->GetItem(i).get() == static_cast<IBOBase*>(p);
    // With 5 days in the list, one of them may be numbered 1 to 5 and a new day 1 to 6. The range
    // must be set before the base shows the number, because a spin box clamps its value: under the
    // cleared range of 1 to 1, day 4 would show as 1.
    SEPaev->setRange(1, std::max(1, nimekirjas ? arv : arv + 1));
    TFBaseDataWnd::DoShowBO(bo);

    // A tab for each day type the regime works on; the one shown before stays chosen when it is still there.
    m_showing = true;
    const bool tabs = g && g->GetSoltubPaevatyybist();
    // Read before the tabs are removed; -1 matches no day type, so the first tab added stays
    // current.
    const int eelmine = TabPaevad->currentIndex() >= 0 ? TabIndexToPaevatyyp(TabPaevad->currentIndex()) : -1;
    while (TabPaevad->count() > 0)
        TabPaevad->removeTab(0);
    for (int i = 0; tabs && i < TyypPaevaVariante; ++i)
        if (g->OnToopaev(i)) {
            const int tab = TabPaevad->addTab(QString::fromUtf8(Tabs[i].caption));
            TabPaevad->setTabToolTip(tab, QString::fromUtf8(Tabs[i].hint));
            TabPaevad->setTabData(tab, i);
            if (i == eelmine)
                TabPaevad->setCurrentIndex(tab);
        }
    TabPaevad->setVisible(tabs);
    PnlDetails->layout()->setContentsMargins(tabs ? QMargins(2, 2, 2, 2) : QMargins());
    m_showing = false;
    // Called directly because the tab signals were held off above. Without tabs, day type 0 is
    // shown.
    showVariant(TabPaevad->count() > 0 ? TabIndexToPaevatyyp(TabPaevad->currentIndex()) : 0);
}

void TFTyypGrPaevExWnd::DoCollectData(IBOBase* bo)
{
    TFBaseDataWnd::DoCollectData(bo);
    // m_tyyp and variant belong to the day on show, so for another object only the base fields are
    // collected.
    if (supports<IBOTyypgraafikuPaev>(bo) == paev())
        if (const Ref<IVahetusToodega> v = variant(m_tyyp))
            m_vahetus->CollectData(v.get());
}

void TFTyypGrPaevExWnd::DoSetControlsReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    TFBaseDataWnd::DoSetControlsReadOnly(readOnly);
    // An embedded window without an object gets its state later from showVariant, which reads
    // m_readOnly.
    if (m_vahetus->GetCurrentBO())
        m_vahetus->SetAknaOlek(readOnly ? aoVaatamine : aoMuutmine);
}

bool TFTyypGrPaevExWnd::eventFilter(QObject* watched, QEvent* e)
{
    // The day types' panel is framed on three sides under the tabs.
    if (watched == PnlDetails && e->type() == QEvent::Paint && TabPaevad->isVisible()) {
        QPainter painter(PnlDetails);
        painter.setPen(Qt::black);
        const QRect r = PnlDetails->rect().adjusted(0, 0, -1, -1);
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.bottomRight(), r.topRight());
    }
    // The frame is drawn in addition to the normal handling, so the event still goes on to the
    // base.
    return TFBaseDataWnd::eventFilter(watched, e);
}
