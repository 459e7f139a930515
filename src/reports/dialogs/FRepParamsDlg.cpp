/*
 * Builds a modal dialog from a report's parameters and moves the user's entries back into them.
 * The constructor selects the named parameters, and addRow picks a control by data type and
 * presets it from the saved settings, the parameter's default or the main window's current object.
 * On OK, confirm reads one row after another into its parameter and the shared m_settings, up to
 * the first refusal. When the last row has passed, the constants are filled in and the settings
 * saved. The rows hold plain pointers to the engine's parameters, so the engine must outlive the
 * dialog.
 */
#include "reports/dialogs/FRepParamsDlg.h"

#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/FDlgSelToopaevaMall.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/WEXDlgs.h"
#include "forms/widgets/DateEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Delete or Backspace clears a drop-down's choice.
class ClearOnDelete : public QObject {
public:
    using QObject::QObject;
    // The watched object is cast without a check, so install this filter on combo boxes and
    // nothing else. Returning true keeps the two keys from the combo box itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                static_cast<QComboBox*>(watched)->setCurrentIndex(-1);
                return true;
            }
        }
        return false;
    }
};

// The main window's current object of a type the dialog presets (units, projects, teams, departments).
Ref<IBOBase> currentObjectOf(const QUuid& type)
{
    if (type == IBOAllyksus::iid())
        return Ref<IBOBase>(MainWnd().GetCurrentAllyksus().get());
    if (type == IBOProjekt::iid())
        return Ref<IBOBase>(MainWnd().GetCurrentProjekt().get());
    if (type == IBOTeam::iid())
        return Ref<IBOBase>(MainWnd().GetCurrentTeam().get());
    if (type == IBOOsakond::iid())
        return Ref<IBOBase>(MainWnd().GetCurrentOsakond().get());
    return {};
}

// The pick of an object parameter by its type: a shift through the shift template picker, an employee through
// the find-employee dialog, a contract through the find-contract dialog with the typed character, any other
// type through the general picker with the typed character.
bool pickObject(const QUuid& type, const QString& text, Ref<IBOBase>& bo)
{
    if (type == IBOVahetus::iid()) {
        Ref<IBOBase> mall;
        // Each kind takes one bit at its own position, as kinds 0 and 2 would give 1 | 4 = 5. The
        // picked template can still be of another type, hence the supports check, which leaves bo
        // unchanged when it fails.
        const quint8 shifts = (1 << mtToopaevad) | (1 << mtToovahetused) | (1 << mtPuudumised);
        if (!SelectToopaevaMall(shifts, mall) || !supports<IBOVahetus>(mall.get()))
            return false;
        bo = mall;
        return true;
    }
    if (type == IBOTooline::iid())
        bo = FindTooline();
    else if (type == IBOTooleping::iid())
        bo = FindTooleping(text);
    else
        return SelectObjectDlg(type, text, false, bo);
    return static_cast<bool>(bo);
}

Ref<IBOList> objectsOf(const QUuid& type, const QString& filter, const QString& order = QStringLiteral("[Name]"))
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load(filter, order);
    return asList(list);
}

}  // namespace

// m_settings has to be set before the loop, because addRow reads the saved entries from it. A name
// that the engine does not know adds no row.
TFRepParamsDlgWnd::TFRepParamsDlgWnd(TReportParamEng& engine, const QStringList& names, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("FRepParamsDlg"));
    setWindowTitle(QStringLiteral("%1 parameetrid").arg(engine.Report()->GetName()));
    ActBtnOK()->setText(QStringLiteral("OK"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_settings = engine.GetUsersSetup();
    auto* grid = new QGridLayout(ClientArea());
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (int i = 0; i < engine.GetParamCount(); ++i) {
        TReportParameter* p = engine.GetParameter(i);
        const bool listed = std::any_of(names.begin(), names.end(),
                                        [&](const QString& n) { return n.compare(p->Name, Qt::CaseInsensitive) == 0; });
        if (!listed || p->Andmetyyp == rptConst)
            continue;
        addRow(*p, grid, row++);
    }
    grid->setRowStretch(row, 1);
    setMinimumWidth(qMax(300, grid->sizeHint().width() + 40));
    if (BtnOK())
        BtnOK()->setDefault(true);
}

QWidget* TFRepParamsDlgWnd::ControlOf(const QString& name) const
{
    for (const Row& r : m_rows)
        if (r.param->Name.compare(name, Qt::CaseInsensitive) == 0)
            return r.control;
    return nullptr;
}

QWidget* TFRepParamsDlgWnd::LabelOf(const QString& name) const
{
    for (const Row& r : m_rows)
        if (r.param->Name.compare(name, Qt::CaseInsensitive) == 0)
            return r.label;
    return nullptr;
}

// The check box and month types place themselves in the grid and return early, so they skip the
// common ending with its ltCheck label. The signal handlers capture the parameter and control
// pointers, not the Row, because the row is copied into m_rows and the vector may move its
// elements.
void TFRepParamsDlgWnd::addRow(TReportParameter& p, QGridLayout* grid, int gridRow)
{
    Row row{&p};
    const QString saved = m_settings->GetStringValue(p.Name, {});
    const QString controlName = QStringLiteral("Par_") + p.Name;
    switch (p.Andmetyyp) {
    case rptString: {
        auto* edit = new QLineEdit(ClientArea());
        if (p.Max > 0)
            edit->setMaxLength(p.Max);
        // An empty saved text counts as none: a field the user cleared comes back with its default
        // next time.
        edit->setText(!saved.isEmpty() ? saved : p.Default);
        row.control = edit;
        break;
    }
    case rptInteger: {
        auto* edit = new QLineEdit(ClientArea());
        edit->setValidator(new QIntValidator(edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(100);
        bool ok = false;
        const int def = p.Default.toInt(&ok);
        // HasValue tells a saved 0 from no entry at all. Without an entry the default is shown if
        // it is a number; a default such as "abc" leaves the field empty.
        if (m_settings->HasValue(p.Name))
            edit->setText(QString::number(m_settings->GetIntegerValue(p.Name, 0)));
        else if (ok)
            edit->setText(QString::number(def));
        row.control = edit;
        break;
    }
    case rptDate: {
        auto* edit = new TDateEdit(ClientArea());
        edit->SetRange(p.MinDate.isValid() ? fromQDate(p.MinDate) : EmptyDate,
                        p.MaxDate.isValid() ? fromQDate(p.MaxDate) : EmptyDate);
        // Dates are not read from the settings: at every opening the default is worked out against
        // today. A default that yields no valid date leaves the field as it was created.
        if (const QDate d = DefaultDate(p.Default, toQDate(FormToday())); d.isValid())
            edit->SetDate(fromQDate(d));
        edit->setFixedWidth(100);
        row.control = edit;
        break;
    }
    case rptBoolean: {
        auto* box = new QCheckBox(p.Label, ClientArea());
        box->setToolTip(p.Hint);
        box->setChecked(m_settings->GetBooleanValue(p.Name, p.Default == QStringLiteral("1")));
        box->setObjectName(controlName);
        grid->addWidget(box, gridRow, 0, 1, 2);
        row.control = box;
        row.label = box;
        m_rows.push_back(row);
        return;
    }
    case rptBO: {
        auto* edit = new TPickerEdit(ClientArea());
        const QUuid type = p.BOClass;
        TReportParamEng* engine = &m_engine;
        edit->SetPicker([type, engine](const QString& text, Ref<IBOBase>& bo) {
            engine->TypedChar = text;
            return pickObject(type, text, bo);
        });
        // Three sources, in order: the first object that matches the default filter, which
        // replaces a value the parameter already has; then that existing value; then the main
        // window's current object of the type.
        if (!p.Default.isEmpty()) {
            const Ref<IBOList> found = objectsOf(p.BOClass, p.Default, {});
            if (found->GetCount() > 0)
                p.SetBOValue(found->GetItem(0).get());
        }
        if (!p.HasValue())
            if (const Ref<IBOBase> current = currentObjectOf(p.BOClass))
                p.SetBOValue(current.get());
        edit->SetObject(p.BOValue());
        edit->setMinimumWidth(200);
        TReportParameter* param = &p;
        // A change goes straight into the parameter, which is why confirm has nothing to read for
        // this type. The pick does not wait for OK.
        connect(edit, &TPickerEdit::objectChanged, this, [param, edit] { param->SetBOValue(edit->Object().get()); });
        row.control = edit;
        break;
    }
    case rptRegBO: {
        auto* box = new QComboBox(ClientArea());
        // The texts and row.objects must keep the same order, because confirm uses the drop-down's
        // index to fetch the object from this list.
        row.objects = objectsOf(p.BOClass, p.Filter);
        QStringList texts;
        row.objects->GetDescriptions(texts);
        box->addItems(texts);
        box->setCurrentIndex(-1);
        if (!p.Default.isEmpty()) {
            const Ref<IBOList> found = objectsOf(p.BOClass, p.Default, {});
            if (found->GetCount() > 0)
                box->setCurrentIndex(row.objects->IndexOf(found->GetItem(0)->GetID()));
        }
        box->installEventFilter(new ClearOnDelete(box));
        row.control = box;
        break;
    }
    case rptMonth: {
        auto* month = new QComboBox(ClientArea());
        for (int m = 1; m <= 12; ++m)
            month->addItem(LongMonthName(m));
        month->setMaxVisibleItems(12);
        auto* year = new QSpinBox(ClientArea());
        year->setRange(p.MinDate.isValid() ? p.MinDate.year() : 1900, p.MaxDate.isValid() ? p.MaxDate.year() : 2100);
        // An empty default is treated as "1", and one that gives no valid date falls back to
        // today. The drop-down counts from 0, so March, month 3, is index 2.
        QDate start = DefaultDate(p.Default.isEmpty() ? QStringLiteral("1") : p.Default, toQDate(FormToday()));
        if (!start.isValid())
            start = toQDate(FormToday());
        month->setCurrentIndex(start.month() - 1);
        year->setValue(start.year());
        year->setObjectName(controlName + QStringLiteral("_Aasta"));
        auto* box = new QWidget(ClientArea());
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(month, 1);
        h->addWidget(year);
        month->setObjectName(controlName);
        row.control = month;
        row.yearControl = year;
        auto* label = new QLabel(p.Label, ClientArea());
        label->setBuddy(month);
        label->setToolTip(p.Hint);
        grid->addWidget(label, gridRow, 0);
        grid->addWidget(box, gridRow, 1);
        row.label = label;
        m_rows.push_back(row);
        return;
    }
    case rptList: {
        auto* box = new QComboBox(ClientArea());
        box->addItems(GetListItems(p.Filter));
        if (box->count() < 13)
            box->setMaxVisibleItems(12);
        bool ok = false;
        const int def = p.Default.toInt(&ok);
        // The cut to the last index covers a list that has become shorter: a saved 5 with 3 items
        // gives min(5, 2) = 2. An index of -1 stays -1, no choice.
        box->setCurrentIndex(qMin(m_settings->GetIntegerValue(p.Name, ok ? def : -1), box->count() - 1));
        row.control = box;
        break;
    }
    case rptCheckList: {
        auto* list = new QListWidget(ClientArea());
        const QString checked = m_settings->GetStringValue(p.Name, p.Default);
        for (const QString& caption : GetListItems(p.Filter)) {
            auto* item = new QListWidgetItem(caption, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The saved form has a comma on both sides of each caption, such as ",A,C,". Searching
            // for ",A," matches a whole caption, so ",AB," does not tick A. A default must be
            // written the same way.
            item->setCheckState(checked.contains(u',' + caption + u',') ? Qt::Checked : Qt::Unchecked);
        }
        // Min sets the number of visible lines here, at least one. With a font height of 15, Min 5
        // and a frame of 1 the height is 75 + 6 + 2 + 4 = 87.
        list->setFixedHeight(list->fontMetrics().height() * qMax(1, p.Min) + 6 + 2 * list->frameWidth() + 4);
        row.control = list;
        break;
    }
    case rptEditList: {
        auto* box = new QComboBox(ClientArea());
        box->setEditable(true);
        box->addItems(SplitCommaText(p.Filter));
        box->setCurrentIndex(qMin(p.Default.toInt(), box->count() - 1));
        box->setEditText(saved);
        row.control = box;
        break;
    }
    default: return;
    }
    row.control->setObjectName(controlName);
    row.control->setToolTip(p.Hint);
    if (p.LabelKind == ltCheck) {
        auto* check = new QCheckBox(p.Label, ClientArea());
        check->setChecked(p.GetIsChecked());
        // The toggled signal reports changes, not the state already set, so the control's first
        // state is set by hand.
        row.control->setEnabled(check->isChecked());
        QWidget* control = row.control;
        connect(check, &QCheckBox::toggled, control, &QWidget::setEnabled);
        row.label = check;
    } else {
        auto* label = new QLabel(p.Label, ClientArea());
        label->setBuddy(row.control);
        row.label = label;
    }
    row.label->setToolTip(p.Hint);
    row.label->setObjectName(QStringLiteral("Lab_") + p.Name);
    grid->addWidget(row.label, gridRow, 0, Qt::AlignTop);
    grid->addWidget(row.control, gridRow, 1);
    m_rows.push_back(row);
}

// A text or number goes into the parameter before its limits are tested, but into the settings
// after the test, so a refused one is not noted for the next run. The ltCheck state and the
// Required test come last because they do not depend on the type.
QString TFRepParamsDlgWnd::confirm(Row& row)
{
    TReportParameter& p = *row.param;
    const QString name = p.Name;
    switch (p.Andmetyyp) {
    case rptString: {
        const QString text = static_cast<QLineEdit*>(row.control)->text();
        if (text.isEmpty()) {
            p.ClearValue();
        } else {
            p.SetValue(p.Max > 0 ? text.left(p.Max) : text);
            if (p.Min > 0 && text.size() < p.Min)
                return MinLengthMessage(p);
        }
        m_settings->SetStringValue(name, text);
        break;
    }
    case rptInteger: {
        const QString text = static_cast<QLineEdit*>(row.control)->text().trimmed();
        if (text.isEmpty())
            break;
        const int value = text.toInt();
        p.SetValue(qint64(value));
        // The upper limit counts if Min and Max differ; the lower limit counts in any case. With
        // both 0, 5 passes and -1 is refused; with 1 and 10, both 0 and 11 are refused.
        if ((p.Min != p.Max && value > p.Max) || value < p.Min)
            return RangeMessage(p);
        m_settings->SetIntegerValue(name, value);
        break;
    }
    case rptDate: {
        auto* edit = static_cast<TDateEdit*>(row.control);
        if (!edit->IsEmpty())
            p.SetValue(toQDate(edit->Date()));
        break;
    }
    case rptBoolean: {
        const bool on = static_cast<QCheckBox*>(row.control)->isChecked();
        p.SetValue(on);
        m_settings->SetBooleanValue(name, on);
        break;
    }
    case rptBO: break;
    case rptRegBO: {
        const int index = static_cast<QComboBox*>(row.control)->currentIndex();
        if (index >= 0)
            p.SetBOValue(row.objects->GetItem(index).get());
        break;
    }
    case rptMonth: {
        const int month = static_cast<QComboBox*>(row.control)->currentIndex() + 1;
        const int year = static_cast<QSpinBox*>(row.yearControl)->value();
        try {
            p.SetValue(MonthParamDate(p, year, month));
        } catch (const EConvertError& e) {
            return e.message();
        }
        break;
    }
    case rptList: {
        const int index = static_cast<QComboBox*>(row.control)->currentIndex();
        if (index >= 0)
            p.SetValue(GetListItemValue(p.Filter, index));
        // The index is saved, not the value, so the remembered choice follows the position if the
        // items in Filter are reordered.
        m_settings->SetIntegerValue(name, index);
        break;
    }
    case rptCheckList: {
        auto* list = static_cast<QListWidget*>(row.control);
        const QStringList values = GetListValues(p.Filter);
        QStringList chosen;
        // Two forms are built side by side: with A and C checked out of A, B, C and values 1, 2,
        // 3, the parameter gets "1,3" and the settings get ",A,C,". With nothing checked the
        // settings get a single comma, which matches no caption.
        QString saved = QStringLiteral(",");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) {
                chosen << values.value(i);
                saved += list->item(i)->text() + u',';
            }
        if (chosen.isEmpty())
            p.ClearValue();
        else
            p.SetValue(chosen.join(u','));
        m_settings->SetStringValue(name, saved);
        break;
    }
    case rptEditList: {
        const QString text = static_cast<QComboBox*>(row.control)->currentText();
        p.SetValue(text);
        m_settings->SetStringValue(name, text);
        break;
    }
    case rptConst: p.SetValue(p.Default); break;
    default: break;
    }
    // The cast guards against a month row, whose label is a plain QLabel even when the parameter
    // asks for ltCheck.
    if (p.LabelKind == ltCheck)
        if (auto* check = qobject_cast<QCheckBox*>(row.label))
            p.LabChk = check->isChecked();
    if (p.Required && !p.HasValue())
        return RequiredMessage(p);
    return {};
}

void TFRepParamsDlgWnd::ActBtnOKExecute()
{
    // Rows before the refused one have already changed their parameters; the next OK reads all
    // rows anew. Save comes after the loop, so a refusal returns without reaching it.
    for (Row& row : m_rows) {
        const QString refusal = confirm(row);
        if (!refusal.isEmpty()) {
            ShowErrorMsg(refusal, this);
            row.control->setFocus();
            return;
        }
    }
    // This covers all constants of the engine, also those not among the names this dialog was
    // opened for.
    for (int i = 0; i < m_engine.GetParamCount(); ++i)
        if (TReportParameter* p = m_engine.GetParameter(i); p->Andmetyyp == rptConst)
            p->SetValue(p->Default);
    m_settings->Save();
    TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

void TFRepParamsDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

void InstallReportParamsDialog()
{
    // The dialog lives for one call; the entries survive it in the engine's parameters. Closing it
    // other than by accepting makes the runner return false.
    TReportParamEng::SetDialogRunner([](TReportParamEng& engine, const QStringList& names) {
        TFRepParamsDlgWnd dlg(engine, names);
        return dlg.exec() == QDialog::Accepted;
    });
}
