/*
 * Edits a regime: its name and working days, the days of its cycle, and a preview of the schedule
 * they give. The regime object in memory is the shared state: day actions collect the form into
 * it, change its day list and finish with VTGraafikStructureChange, which resets the list model,
 * shows or hides the preview tab and selects a row. The model reads the days straight from the
 * regime, so a change to the list has to be followed by that reset. Opening the preview tab fills
 * the choice of first day, and RefreshGrPreview builds the schedule that the preview draws.
 */
#include "forms/editors/FTyypgraafik.h"

#include "forms/base/DataDlgs.h"
#include "forms/widgets/DateEdit.h"
#include "forms/editors/FTyypGrPaevEx.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/GraafikuEelvaade.h"
#include "forms/widgets/KoostamiseEelvaade.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ObjectListView.h"
#include "forms/widgets/OrderedMoves.h"
#include "forms/widgets/ActionList.h"
#include "opf/BOBaseImp.h"
#include "schedule/BOTyypGr.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// One row per weekday, Monday first; the index is also that of the box in ChBNadalapaevad.
// Captions hold Estonian letters and are read as UTF-8, while names and properties are plain
// ASCII.
const struct {
    const char* name;
    const char* caption;
    const char* property;
} Nadalapaevad[7] = {{"ChBEsmaspaev", "Esmaspäev", "Monday"},   {"ChBTeisipaev", "Teisipäev", "Tuesday"},
                     {"ChBKolmapaev", "Kolmapäev", "Wednesday"}, {"ChBNeljapaev", "Neljapäev", "Thursday"},
                     {"ChBReede", "Reede", "Friday"},           {"ChBLaupaev", "Laupäev", "Saturday"},
                     {"ChBPyhapaev", "Pühapäev", "Sunday"}};

// Puts back into the day's variants the shifts and activities of the copy taken before a cancelled dialog.
// Its stored activities give way to copies of those it held (they are deleted when the regime is saved).
void taastaPaev(IBOTyypgraafikuPaev* paev, IBOTyypgraafikuPaev* koopia, int variante)
{
    // With a count of 1, only variant 0 is put back.
    for (int v = 0; v < variante; ++v) {
        const Ref<IVahetusToodega> variant = paev->GetPaevaObj(v);
        const Ref<IVahetusToodega> allikas = koopia->GetPaevaObj(v);
        variant->SetVahetus(allikas->GetVahetus().get());
        variant->Clone(allikas.get());
        const Ref<ITegevusteList> tood = variant->GetTegevused();
        // Counting down keeps the indexes still to come right when an entry leaves the list.
        // Entries with ID 0 are not stored yet and stay.
        for (int i = tood->GetCount() - 1; i >= 0; --i)
            if (const Ref<IBOTegevuseKestus> t = tood->GetTegevus(i); t && t->GetID() != 0)
                tood->KustutaTegevus(t.get());
    }
}

}  // namespace

// The days of the regime: number, shift (codes per day type when the days depend on it) and work time.
class TReziimiPaevadModel : public QAbstractTableModel {
public:
    // ColCount stands last so that it equals the number of columns; the array of captions is sized
    // by it, so a new column goes before it and needs its caption there.
    enum Column { ColPaev, ColVahetus, ColTooH, ColCount };

    explicit TReziimiPaevadModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The swap stands between begin and end of a reset, so that views drop their old indexes. Null
    // empties the list, which ActDelDayExecute uses while it removes a day.
    void SetGraafik(IBOTyypgraafik* graafik)
    {
        beginResetModel();
        m_graafik = Ref<IBOTyypgraafik>(graafik);
        endResetModel();
    }
    // The rows read again; the same rows repainted.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // The rows stay the same, so the selection survives, which it would not after Reset. An empty
    // list has no valid index to report, hence the check.
    void Repaint()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColCount - 1));
    }
    // A row outside the list, -1 included, gives null, so callers may pass a row they have not
    // checked.
    Ref<IBOTyypgraafikuPaev> Day(int row) const
    {
        const Ref<ITyypgraafikuPaevad> paevad = days();
        return paevad && row >= 0 && row < paevad->GetCount() ? paevad->GetPaev(row) : Ref<IBOTyypgraafikuPaev>();
    }
    // Looks for the very same object and not an equal one, and gives -1 when the list does not
    // hold it.
    int RowOf(IBOBase* paev) const
    {
        const Ref<ITyypgraafikuPaevad> paevad = days();
        for (int i = 0; paevad && i < paevad->GetCount(); ++i)
            if (paevad->GetItem(i).get() == paev)
                return i;
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat, so a valid parent, which is a cell, has no rows beneath it.
        const Ref<ITyypgraafikuPaevad> paevad = parent.isValid() ? Ref<ITyypgraafikuPaevad>() : days();
        return paevad ? paevad->GetCount() : 0;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColCount; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const captions[ColCount] = {"Päev", "Vahetus", "Töö h"};
        if (orientation != Qt::Horizontal || section < 0 || section >= ColCount)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(captions[section]);
        if (role == Qt::TextAlignmentRole && section != ColVahetus)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() == ColVahetus ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // The tooltip repeats the cell's text, which lets a description cut off by the column
        // width be read in full.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const Ref<IBOTyypgraafikuPaev> paev = Day(index.row());
        if (!paev)
            return {};
        switch (index.column()) {
        case ColPaev: return QString::number(paev->GetPaevaNr());
        // m_graafik cannot be null here, because Day gives a day only when there is a regime.
        case ColVahetus: return paev->PaevadeKirjeldus(m_graafik->GetSoltubPaevatyybist());
        case ColTooH: {
            const int minutid = paev->GetTooajaMinuteid();
            // A day without work time shows an empty cell instead of a formatted zero.
            return minutid == 0 ? QString() : TFBaseChildWnd::FormatMinutes(minutid);
        }
        default: return {};
        }
    }

private:
    // The list is asked of the regime at each call; without a regime it is null, which makes the
    // table empty.
    Ref<ITyypgraafikuPaevad> days() const { return m_graafik ? m_graafik->GetTyypPaevad() : Ref<ITyypgraafikuPaevad>(); }

    Ref<IBOTyypgraafik> m_graafik;
};

TFTyypgraafikWnd::TFTyypgraafikWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Reziim"));
    TFieldBinder& f = Fields();
    // Not required by the binder: an empty name is answered in the planner's words when saving.
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name")).MaxLength(TFieldBinder::NameLength);

    PCRezVaated = new QTabWidget(this);
    PCRezVaated->setObjectName(QStringLiteral("PCRezVaated"));
    f.MainLayout()->addWidget(PCRezVaated, 1);

    // --- the definition: working days and the cycle
    auto* definitsioon = new QWidget(PCRezVaated);
    definitsioon->setObjectName(QStringLiteral("TSDefinitsioon"));
    auto* defLayout = new QVBoxLayout(definitsioon);
    auto* grupp = new QGroupBox(QStringLiteral(" &Tööpäevad "), definitsioon);
    grupp->setObjectName(QStringLiteral("GBTööpäevad"));
    auto* gruppLayout = new QHBoxLayout(grupp);
    auto* nadal = new QGridLayout;
    auto* valikud = new QVBoxLayout;
    gruppLayout->addLayout(nadal);
    gruppLayout->addSpacing(16);
    gruppLayout->addLayout(valikud, 1);
    for (int i = 0; i < 7; ++i) {
        // Clearing ticks Monday to Friday: i < 5 is true for indexes 0 to 4.
        ChBNadalapaevad[i] = f.Unplaced()
                                 .Check(QString::fromLatin1(Nadalapaevad[i].name), QString::fromUtf8(Nadalapaevad[i].caption),
                                        QString::fromLatin1(Nadalapaevad[i].property))
                                 .OnClear([i, this] { ChBNadalapaevad[i]->setChecked(i < 5); });
        // The boxes run down in columns of four: Saturday, i = 5, goes to row 1 of column 1. The
        // box for holidays below takes row 3 there, which the weekdays leave free.
        nadal->addWidget(ChBNadalapaevad[i], i % 4, i / 4);
        // Days may be added only when some weekday is ticked, so each toggle has the two adding
        // actions checked again.
        connect(ChBNadalapaevad[i], &QCheckBox::toggled, this, [this] { UpdateActions({ActAddDay, ActAddVabaPaev}); });
    }
    ChBPyhad = f.Unplaced().Check(QStringLiteral("ChBPyhad"), QStringLiteral("Pühadel tööl"), QStringLiteral("Pyhadel"));
    nadal->addWidget(ChBPyhad, 3, 1);
    ChBSoltubPT = f.Unplaced().Check(QStringLiteral("ChBSoltubPT"), QStringLiteral("Graafik sõltub nädalapäevast ja / või pühadest"),
                                     QStringLiteral("SoltubPaevatyybist"));
    ChBSkipPyhaVahetus = f.Unplaced()
                             .Check(QStringLiteral("ChBSkipPyhaVahetus"), QStringLiteral("Pühale langev vahetus jääb ära"),
                                    QStringLiteral("SkipPyhaVahetus"))
                             .ReadOnlyIf([this] { return ChBPyhad->isChecked(); });
    valikud->addWidget(ChBSoltubPT);
    valikud->addWidget(ChBSkipPyhaVahetus);
    valikud->addStretch(1);
    defLayout->addWidget(grupp);
    // clicked and not toggled, because setChecked does not emit clicked: showing a regime must not
    // look like the user's choice.
    connect(ChBSoltubPT, &QCheckBox::clicked, this, [this] { runGuarded([this] { ChBSoltubPTClick(); }); });
    // toggled also comes when the box is set by code, so the lock on ChBSkipPyhaVahetus follows
    // when a regime is shown.
    connect(ChBPyhad, &QCheckBox::toggled, this, [this] { ChBPyhadChange(); });

    m_model = new TReziimiPaevadModel(this);
    VTGraafik = NewObjectListView(definitsioon);
    VTGraafik->setObjectName(QStringLiteral("VTGraafik"));
    VTGraafik->setModel(m_model);
    VTGraafik->header()->setStretchLastSection(false);
    // The shift column takes the width that is left, while the number and the hours keep the fixed
    // widths set below.
    VTGraafik->header()->setSectionResizeMode(TReziimiPaevadModel::ColVahetus, QHeaderView::Stretch);
    VTGraafik->setColumnWidth(TReziimiPaevadModel::ColPaev, 40);
    VTGraafik->setColumnWidth(TReziimiPaevadModel::ColTooH, 60);
    TActionList* paevad = f.Unplaced().List(VTGraafik);
    ActAddDay = paevad->Add(QStringLiteral("ActAddDay"), QStringLiteral("Lisa päev"), QStringLiteral("Lisa graafikusse päev"),
                            QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActAddVabaPaev = paevad->Add(QStringLiteral("ActAddVabaPaev"), QStringLiteral("Lisa Vaba paev"), {}, {}, TActionList::InMenu);
    ActDayClone = paevad->Add(QStringLiteral("ActDayClone"), QStringLiteral("Klooni päev"), QStringLiteral("Lisa uus samasugune päev"),
                              {}, TActionList::InMenu);
    ActEditDay = paevad->Add(QStringLiteral("ActEditDay"), QStringLiteral("Muuda päeva"), QStringLiteral("Muuda päeva andmeid"),
                             QKeySequence(Qt::Key_F2));
    paevad->AddSeparator(TActionList::InMenu);
    ActDelDay = paevad->Add(QStringLiteral("ActDelDay"), QStringLiteral("Kustuta päev"), QStringLiteral("Kustuta päev graafikust"),
                            QKeySequence(Qt::CTRL | Qt::Key_Delete));
    paevad->AddSeparator(TActionList::InMenu);
    paevad->AddStretch();
    ActDayMoveUp = paevad->Add(QStringLiteral("ActDayMoveUp"), QStringLiteral("Liiguta üles"),
                               QStringLiteral("Liiguta päeva ühe positsiooni võrra üles"));
    ActDayMoveDown = paevad->Add(QStringLiteral("ActDayMoveDown"), QStringLiteral("Liiguta alla"),
                                 QStringLiteral("Liiguta päeva ühe positsiooni võrra alla"));
    paevad->SetEditAction(ActEditDay);
    PopMPaevad = paevad->Menu();
    AddOwnActions(paevad->Actions());
    defLayout->addWidget(paevad->Part(), 1);
    // The mover only works out the row and the step; the change to the regime itself is made in
    // moveDay.
    m_moves = new TOrderedMoves(VTGraafik, [this](int row, int delta) { moveDay(row, delta); }, ActDayMoveUp->toolTip(),
                                ActDayMoveDown->toolTip());
    PCRezVaated->addTab(definitsioon, QStringLiteral("Reziimi &definitsioon"));

    // --- the preview: start date and first cycle day over the month
    auto* eelvaade = new QWidget(PCRezVaated);
    eelvaade->setObjectName(QStringLiteral("TSEelvaade"));
    auto* eelLayout = new QVBoxLayout(eelvaade);
    auto* toolbar = new QWidget(eelvaade);
    toolbar->setObjectName(QStringLiteral("TBEelvaade"));
    auto* tbRida = new QHBoxLayout(toolbar);
    tbRida->setContentsMargins(0, 0, 0, 0);
    // Not a field of the regime: the preview's own, usable while the regime is only shown.
    DEGrKuup = new TDateEdit(toolbar);
    DEGrKuup->setObjectName(QStringLiteral("DEGrKuup"));
    DEGrKuup->setToolTip(QStringLiteral("Kuupäev millest alates graafik koostada"));
    DEGrKuup->SetShowButton(false);
    CBPaevad = new QComboBox(toolbar);
    CBPaevad->setObjectName(QStringLiteral("CBPaevad"));
    CBPaevad->setToolTip(QStringLiteral("Päev millega graafik algab"));
    CBPaevad->setMinimumContentsLength(20);
    auto* labAlates = new QLabel(QStringLiteral("&Alates"), toolbar);
    labAlates->setBuddy(DEGrKuup);
    labAlates->setToolTip(DEGrKuup->toolTip());
    auto* labPaev = new QLabel(QStringLiteral("&Esimene päev"), toolbar);
    labPaev->setBuddy(CBPaevad);
    labPaev->setToolTip(CBPaevad->toolTip());
    tbRida->addWidget(labAlates);
    tbRida->addWidget(DEGrKuup);
    tbRida->addSpacing(12);
    tbRida->addWidget(labPaev);
    tbRida->addWidget(CBPaevad, 1);
    eelLayout->addWidget(toolbar);
    GrEelvaade = new TGraafikuEelvaade(eelvaade);
    GrEelvaade->setObjectName(QStringLiteral("GrEelvaade"));
    // The lambda hands out whatever m_koostamine holds at the time of the call, so after a new
    // schedule is built a repaint is enough.
    SeoKoostamiseEelvaade(GrEelvaade, [this] { return m_koostamine; }, true);
    eelLayout->addWidget(GrEelvaade, 1);
    PCRezVaated->addTab(eelvaade, QStringLiteral("&Graafiku eelvaade"));
    PCRezVaated->setCurrentIndex(0);
    // Connected after both tabs are in, since adding the first tab already changes the current
    // index.
    connect(PCRezVaated, &QTabWidget::currentChanged, this, [this](int index) { runGuarded([&] { PCRezVaatedChange(index); }); });
    connect(DEGrKuup, &TDateEdit::dateChanged, this, [this] { runGuarded([this] { RefreshGrPreview(); }); });
    connect(CBPaevad, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { RefreshGrPreview(); }); });

    // The preview opens on the month in which the planner works.
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(FormToday(), aasta, kuu, paev);
    GrEelvaade->SetCurrentMonth(aasta, kuu);
    // The start date is the first of the month. Should this signal a change, RefreshGrPreview
    // stops at its first check, because CBPaevad has no items yet.
    DEGrKuup->SetDate(encodeDate(aasta, kuu, 1));
    setMinimumSize(440, 420);
}

TFTyypgraafikWnd::~TFTyypgraafikWnd()
{
    // A regime left while being edited gives up what was not saved: the data manager's object is shared.
    const Ref<IBOBase> bo = GetCurrentBO();
    // A regime with ID 0 was never stored, so it has no earlier values to go back to.
    if (bo && bo->GetID() != 0 && (GetAknaOlek() == aoMuutmine || GetAknaOlek() == aoLisamine))
        bo->Refresh();
    m_koostamine.reset();
}

QUuid TFTyypgraafikWnd::GetBOGUID() const { return IBOTyypgraafik::iid(); }

// Null when the window shows no regime. The pointer owns nothing, and callers fetch it again when
// they need it.
IBOTyypgraafik* TFTyypgraafikWnd::graafik() const { return supports<IBOTyypgraafik>(GetCurrentBO().get()); }

// Null until RefreshGrPreview has built a schedule, and again after the controls are cleared.
Ref<IBOGraafikuKoostamine> TFTyypgraafikWnd::PreviewSchedule() const { return m_koostamine; }

// Looks at the boxes and not at the regime, so it holds before the form is collected. Work on
// holidays alone does not count as a weekday.
bool TFTyypgraafikWnd::anyWeekday() const
{
    for (QCheckBox* box : ChBNadalapaevad)
        if (box->isChecked())
            return true;
    return false;
}

// Null when no row is selected; the actions on a day rely on that to stay disabled.
Ref<IBOTyypgraafikuPaev> TFTyypgraafikWnd::GetSelectedDay() const
{
    const QModelIndexList rows = VTGraafik->selectionModel()->selectedRows();
    return rows.isEmpty() ? Ref<IBOTyypgraafikuPaev>() : m_model->Day(rows.first().row());
}

void TFTyypgraafikWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    // The model holds a reference to the regime and would go on listing its days if it were not
    // let go here.
    m_model->SetGraafik(nullptr);
    m_koostamine.reset();
    CBPaevad->clear();
    // The definition tab is chosen before the preview tab is hidden, so the hidden tab is never
    // the current one. The preview tab comes back when VTGraafikStructureChange finds a day.
    PCRezVaated->setCurrentIndex(0);
    PCRezVaated->setTabVisible(1, false);
}

void TFTyypgraafikWnd::DoShowBO(IBOBase* bo)
{
    auto* g = supports<IBOTyypgraafik>(bo);
    if (!g)
        return;
    // The base sets the boxes from the regime here, and the flag keeps ChBSoltubPTClick from
    // writing them back meanwhile.
    m_showing = true;
    TFBaseDataWnd::DoShowBO(bo);
    m_showing = false;
    m_model->SetGraafik(g);
    // Opens on the first day of the cycle. With an empty list Day(0) is null and nothing gets
    // selected.
    VTGraafikStructureChange(m_model->Day(0).get());
}

// A new regime starts with the same five weekdays that DoClearControls ticks, so the object and
// the boxes agree.
void TFTyypgraafikWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    if (auto* g = supports<IBOTyypgraafik>(bo)) {
        g->SetMonday(true);
        g->SetTuesday(true);
        g->SetWednesday(true);
        g->SetThursday(true);
        g->SetFriday(true);
    }
}

void TFTyypgraafikWnd::DoSetControlsReadOnly(bool readOnly)
{
    // Kept for ChBPyhadChange, which applies the state again, and for the preview, which collects
    // the form only when it may be edited.
    m_readOnly = readOnly;
    TFBaseDataWnd::DoSetControlsReadOnly(readOnly);
}

bool TFTyypgraafikWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    auto* g = supports<IBOTyypgraafik>(bo);
    if (!g)
        return true;
    // IsValid judges the object and not the controls, so what is on the screen has to be collected
    // first.
    DoCollectData(bo);
    const Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    // IsValid stands first in the condition so that it runs, and fills the errors, even when the
    // name is blank.
    if (g->IsValid(errors.get()) && !ENimi->text().trimmed().isEmpty())
        return true;
    // The first finding only, in the planner's words; the others wait until it is mended. A name of blanks
    // is no name either.
    constexpr int nimetaKood = 1;
    // A blank name comes before every other finding. The regime itself may have found no error
    // then, which is why the next line looks at the count before it takes the first one.
    const int kood = ENimi->text().trimmed().isEmpty() ? nimetaKood : errors->GetItem(0)->GetErrorCode();
    const Ref<IBOErrorInfo> first = errors->GetCount() > 0 ? errors->GetItem(0) : Ref<IBOErrorInfo>();
    // Each known code has its own wording and names the control to mend; for missing weekdays that
    // is the Monday box.
    switch (kood) {
    case nimetaKood:
        ShowValidateError(QStringLiteral("Tüüpgraafikule peab olema antud nimi! Palun sisesta see väljale \"Nimi\"."), ENimi);
        break;
    case 2:
        ShowValidateError(QStringLiteral("Sellise nimega (\"") + g->GetName()
                              + QStringLiteral("\") graafik on juba olemas. Palun muuda nime nii et see oleks unikaalne (nt lisa "
                                               "nime kirjeldusse vahetuse alguse ja lõpu kellaaeg)."),
                          ENimi);
        break;
    case 3:
        ShowValidateError(QStringLiteral("Palun määra millistel nädalapäevadel antud graafiku järgi tööl käiakse (tee "
                                         "linnukesed vastavate nädalapäevade juurde)."),
                          ChBNadalapaevad[0]);
        break;
    case 4:
        ShowValidateError(QStringLiteral("Tüüpgraafikule peab olema sisestatud vähemalt üks tööpäev. Tööpäeva lisamiseks tee "
                                         "parem hiireklõps akna allosas oleval nimekirjal ja vali \"Lisa päev\"."),
                          VTGraafik);
        break;
    // For a code without wording of its own the error's message is shown, and no control is
    // pointed at.
    default: ShowValidateError(first ? first->GetMessage() : QString()); break;
    }
    return false;
}

// Day actions and the preview call this first, so that they work from what is on the screen and
// not from what the regime held when it was shown.
void TFTyypgraafikWnd::collectIntoGraafik()
{
    if (IBOTyypgraafik* g = graafik())
        DoCollectData(g);
}

void TFTyypgraafikWnd::ChBSoltubPTClick()
{
    // The day editor and the day list read the flag from the regime at once.
    if (IBOTyypgraafik* g = graafik(); g && !m_showing) {
        // Written at once and not on saving, because the flag decides how many variants a day has
        // and what the list shows. The rows themselves stay, so a repaint is enough.
        g->SetSoltubPaevatyybist(ChBSoltubPT->isChecked());
        m_model->Repaint();
    }
}

// Passing the unchanged m_readOnly looks idle, but it has the binder apply the ReadOnlyIf rule of
// ChBSkipPyhaVahetus to the new state of the box.
void TFTyypgraafikWnd::ChBPyhadChange()
{
    // A shift cannot be dropped on holidays that are worked.
    Fields().SetReadOnly(m_readOnly);
}

// Has to follow each change to the day list. The reset drops the selection, so the caller names
// the day to select afterwards.
void TFTyypgraafikWnd::VTGraafikStructureChange(IBOBase* select)
{
    m_model->Reset();
    // Tab 1 is the preview; it needs at least one day to build a schedule from.
    PCRezVaated->setTabVisible(1, m_model->rowCount() > 0);
    selectDay(select);
}

void TFTyypgraafikWnd::selectDay(IBOBase* paev)
{
    int row = paev ? m_model->RowOf(paev) : -1;
    // A null day, or one that is no longer in the list, falls back to the first row; only an empty
    // list stays without a selection.
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        VTGraafik->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_model->Repaint();
}

// Makes a day that knows its regime but is not in its list yet; the caller adds it with LisaPaev
// or just lets it go. The number is one past the end, so a regime with 5 days gives 6. A current
// regime is required, as it is not checked here.
Ref<IBOTyypgraafikuPaev> TFTyypgraafikWnd::newDay()
{
    IBOTyypgraafik* g = graafik();
    const Ref<IBOTyypgraafikuPaev> paev = supports<IBOTyypgraafikuPaev>(CreateEmptyBO(IBOTyypgraafikuPaev::iid()));
    paev->SetGraafik(g);
    paev->SetPaevaNr(static_cast<quint16>(g->GetTyypPaevad()->GetCount() + 1));
    return paev;
}

void TFTyypgraafikWnd::DoValidateTyypGrPaev(TFBaseDataWnd*, IBOBase* bo, QString& message, bool& ok)
{
    const Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    // Without an object the error list stays empty, so the exception below does not apply and the
    // day is refused.
    ok = bo && bo->IsValid(errors.get());
    if (!ok) {
        // A day of a regime not stored yet gets its regime with the regime's save.
        ok = errors->GetCount() == 1
             && errors->GetItem(0)->GetPropName().compare(QStringLiteral("Graafik"), Qt::CaseInsensitive) == 0;
        // The text is filled even when the one tolerated error is accepted; ok alone decides.
        message = errors->GetMessagesAsText();
    }
}

// The dialog works on the given day itself. After false a new day can simply be dropped, but a day
// of the regime has to be put back, as ActEditDayExecute does.
bool TFTyypgraafikWnd::editDay(IBOTyypgraafikuPaev* paev)
{
    return CollectDataDlg(Ref<IBOBase>(paev), dataWndClass<TFTyypGrPaevExWnd>(), {},
                          [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                              DoValidateTyypGrPaev(editor, bo, errorText, accept);
                          });
}

void TFTyypgraafikWnd::ActAddDayExecute()
{
    if (!editable())
        return;
    // The day dialog reads from the regime which day types are worked, so the boxes must be in it
    // before the dialog opens.
    collectIntoGraafik();
    const Ref<IBOTyypgraafikuPaev> paev = newDay();
    if (!editDay(paev.get()))
        return;
    // The day joins the list only after the dialog is accepted, so a cancel leaves the cycle as it
    // was. Until then the day editor does not find it in the list and allows the number past the
    // end.
    graafik()->GetTyypPaevad()->LisaPaev(paev.get());
    VTGraafikStructureChange(paev.get());
}

// A cycle day makes sense only when some weekday is worked, so at least one must be ticked.
void TFTyypgraafikWnd::ActAddDayUpdate(QAction* action) { action->setEnabled(editable() && anyWeekday()); }

// A free day needs no dialog: it goes to the end of the cycle just as newDay made it.
void TFTyypgraafikWnd::ActAddVabaPaevExecute()
{
    if (!editable())
        return;
    collectIntoGraafik();
    const Ref<IBOTyypgraafikuPaev> paev = newDay();
    graafik()->GetTyypPaevad()->LisaPaev(paev.get());
    VTGraafikStructureChange(paev.get());
}

void TFTyypgraafikWnd::ActAddVabaPaevUpdate(QAction* action) { action->setEnabled(editable() && anyWeekday()); }

void TFTyypgraafikWnd::ActDayCloneExecute()
{
    const Ref<IBOTyypgraafikuPaev> valitud = GetSelectedDay();
    if (!editable() || !valitud)
        return;
    collectIntoGraafik();
    const Ref<IBOTyypgraafikuPaev> paev = newDay();
    // Clone may bring the number of the source day along, so the new one is kept aside and put
    // back: a copy of day 2 in a cycle of 5 becomes day 6.
    const quint16 nr = paev->GetPaevaNr();
    paev->Clone(valitud.get());
    paev->SetPaevaNr(nr);
    graafik()->GetTyypPaevad()->LisaPaev(paev.get());
    VTGraafikStructureChange(paev.get());
}

void TFTyypgraafikWnd::ActDayCloneUpdate(QAction* action) { action->setEnabled(editable() && GetSelectedDay()); }

void TFTyypgraafikWnd::ActEditDayExecute()
{
    const Ref<IBOTyypgraafikuPaev> paev = GetSelectedDay();
    if (!editable() || !paev)
        return;
    collectIntoGraafik();
    // Remembered before the dialog, where the user can change it.
    const quint16 nr = paev->GetPaevaNr();
    // The dialog changes the day's shifts and activities as it goes. A stored day without changes goes
    // back to its stored values; any other (a new one, or one changed since the regime was read) has only
    // what it holds now, which a copy keeps.
    const bool salvestatud = paev->GetID() != 0 && (paev->GetState() == boData || paev->GetState() == boID);
    // Stays null for a stored, unchanged day, and that is how the cancel branch below tells the
    // two ways of restoring apart.
    Ref<IBOTyypgraafikuPaev> koopia;
    if (!salvestatud) {
        koopia = supports<IBOTyypgraafikuPaev>(CreateEmptyBO(IBOTyypgraafikuPaev::iid()));
        koopia->Clone(paev.get());
    }
    if (editDay(paev.get())) {
        // The number may have changed in the dialog, so the list has to put the day in its place
        // and number the days again.
        graafik()->GetTyypPaevad()->PaevMuutus(paev.get());
    } else {
        // All variants are put back when the regime depends on the day type, since the user may
        // have gone through several tabs before cancelling.
        if (koopia)
            taastaPaev(paev.get(), koopia.get(), graafik()->GetSoltubPaevatyybist() ? TyypPaevaVariante : 1);
        else
            paev->Refresh();
        // Its place in the cycle stays what it was before the dialog (the stored number may be older).
        paev->SetPaevaNr(nr);
        // Needed after a cancel too, because the day has just been written to while it stands in
        // the list.
        graafik()->GetTyypPaevad()->PaevMuutus(paev.get());
    }
    VTGraafikStructureChange(paev.get());
}

void TFTyypgraafikWnd::ActEditDayUpdate(QAction* action) { action->setEnabled(editable() && GetSelectedDay()); }

// Asks first, then removes the day and selects a neighbour.
void TFTyypgraafikWnd::ActDelDayExecute()
{
    const Ref<IBOTyypgraafikuPaev> paev = GetSelectedDay();
    if (!editable() || !paev)
        return;
    collectIntoGraafik();
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid graafiku päeva \"") + paev->Description() + QStringLiteral("\" kustutada?"), this))
        return;
    // Taken before the removal, after which RowOf would no longer find the day.
    const int row = m_model->RowOf(paev.get());
    // The model lets go of the regime while the list shrinks, so that no view asks for a row that
    // is gone.
    m_model->SetGraafik(nullptr);
    graafik()->GetTyypPaevad()->KustutaPaev(paev.get());
    m_model->SetGraafik(graafik());
    // The day that moves up into the freed row is selected, or the new last one: of 5 days,
    // removing row 4 selects min(4, 3) = 3. Removing the only day gives min(0, -1) = -1, for which
    // Day returns null.
    VTGraafikStructureChange(m_model->Day(std::min(row, m_model->rowCount() - 1)).get());
}

void TFTyypgraafikWnd::ActDelDayUpdate(QAction* action) { action->setEnabled(editable() && GetSelectedDay()); }

void TFTyypgraafikWnd::moveDay(int row, int delta)
{
    const Ref<IBOTyypgraafikuPaev> paev = m_model->Day(row);
    if (!editable() || !paev)
        return;
    collectIntoGraafik();
    // The day takes its neighbour's number; the list puts it there and numbers the days again.
    paev->SetPaevaNr(static_cast<quint16>(paev->GetPaevaNr() + delta));
    graafik()->GetTyypPaevad()->PaevMuutus(paev.get());
    VTGraafikStructureChange(paev.get());
}

void TFTyypgraafikWnd::ActDayMoveUpExecute()
{
    // Checked here as well as in the update handler, since the action may have been left enabled
    // from an earlier state.
    if (editable())
        m_moves->Move(-1);
}

void TFTyypgraafikWnd::ActDayMoveUpUpdate(QAction* action) { action->setEnabled(editable() && m_moves->CanMove(-1)); }

void TFTyypgraafikWnd::ActDayMoveDownExecute()
{
    if (editable())
        m_moves->Move(1);
}

void TFTyypgraafikWnd::ActDayMoveDownUpdate(QAction* action) { action->setEnabled(editable() && m_moves->CanMove(1)); }

// Fills the choice of first day whenever the preview tab is opened, because the days may have
// changed on the other tab.
void TFTyypgraafikWnd::PCRezVaatedChange(int index)
{
    IBOTyypgraafik* g = graafik();
    if (index != 1 || !g)
        return;
    // A regime that is only shown must not be written to.
    if (!m_readOnly)
        collectIntoGraafik();
    QStringList kirjeldused;
    g->GetTyypPaevad()->GetDescriptions(kirjeldused);
    {
        // Clearing, filling and selecting would each signal a change and build the schedule again;
        // blocked, it is built once, by the call at the end.
        const QSignalBlocker block(CBPaevad);
        CBPaevad->clear();
        CBPaevad->addItems(kirjeldused);
        // With no days the index is -1, at which RefreshGrPreview stops.
        CBPaevad->setCurrentIndex(kirjeldused.isEmpty() ? -1 : 0);
    }
    RefreshGrPreview();
}

void TFTyypgraafikWnd::RefreshGrPreview()
{
    IBOTyypgraafik* g = graafik();
    const TDateTime alates = DEGrKuup->Date();
    // Without a first day or a usable start date the schedule built before stays on show.
    if (!g || CBPaevad->currentIndex() < 0 || isEmptyDate(alates) || alates == 0)
        return;
    m_koostamine.reset();
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(alates, aasta, kuu, paev);
    // The preview turns to the month of the start date, the same one that the schedule covers.
    GrEelvaade->SetCurrentMonth(aasta, kuu);
    // The combo counts from 0 and the cycle from 1, so index 2 starts with day 3. The schedule
    // runs to the end of the start month: a start on 10 April covers 10 to 30 April.
    m_koostamine = g->KoostaGraafik(CBPaevad->currentIndex() + 1, alates, encodeDate(aasta, kuu, daysInMonth(aasta, kuu)));
    GrEelvaade->update();
}
