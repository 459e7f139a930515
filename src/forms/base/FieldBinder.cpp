/*
 * Ties editor widgets to named properties of business objects. A factory method such as Text or
 * Combo makes the widget, has add register and place it, and then fills the field's show, collect,
 * clear, filled and check steps, which convert between the widget and a PropValue. Show and
 * Collect later walk the fields in the order they were added, with either one object or a user and
 * a system object. Placement depends on shared state: m_form is the form that takes the next row,
 * and m_unplaced holds back just the next field or list. Check lets editors complete what was
 * typed, so it belongs before Collect.
 */
#include "forms/base/FieldBinder.h"

#include "forms/base/FBaseData.h"
#include "opf/BOBaseImp.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Property reads and writes of the factory-made steps pass through here, so an object without
// IBOPersistent raises an error at its first field instead of showing blanks.
TBOBase& objectOf(IBOBase* bo)
{
    auto* persistent = supports<IBOPersistent>(bo);
    if (!persistent)
        throw EBOError(QStringLiteral("Objektil puuduvad avaldatud omadused!"));
    return *persistent->BOObject();
}

PropValue readProp(IBOBase* bo, const QString& name) { return objectOf(bo).getProperty(name); }
void writeProp(IBOBase* bo, const QString& name, const PropValue& value) { objectOf(bo).setProperty(name, value); }

// An object reference or an unset value gives an empty text. A double takes Qt's default form with
// at most six significant digits, so 12.50 becomes "12.5".
QString asText(const PropValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d);
    return {};
}

// A double loses its fraction towards zero (7.9 gives 7, -7.9 gives -7); a text or an object
// counts as 0.
qint64 asInt(const PropValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return static_cast<qint64>(*d);
    return 0;
}

double asDouble(const PropValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    return 0;
}

Ref<IBOBase> asObject(const PropValue& v)
{
    const auto* r = std::get_if<Ref<IBOBase>>(&v);
    return r ? *r : Ref<IBOBase>();
}

// Minutes of the day of a clock property: a time (day fraction) or a count of minutes.
int clockMinutes(const PropValue& v)
{
    if (const auto* d = std::get_if<double>(&v)) {
        // -1 means no time at all, which must stay apart from 0, midnight.
        if (isEmptyDate(*d))
            return -1;
        // The day part is dropped: 45000.75 leaves 0.75, which is 1080 minutes or 18:00. Rounding
        // is needed because a fraction such as 500/1440 may come back slightly below the whole
        // minute, and the modulo turns a fraction that rounds up to 1440 into 0.
        const double fraction = *d - std::floor(*d);
        return static_cast<int>(std::lround(fraction * 1440)) % 1440;
    }
    return static_cast<int>(asInt(v));
}

// The label's text without its mnemonic marker.
QString captionOf(const QString& label)
{
    QString caption = label;
    // A doubled ampersand stands for a real one, so it is parked as a control character while the
    // single markers are removed: "&Palk && lisad" becomes "Palk & lisad".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption.trimmed();
}

void setReadOnlyProperty(QWidget* w, bool readOnly)
{
    // Editors with a readOnly property, such as a line edit, still let their text be selected and
    // copied; the others, such as a check box or combo box, can only be disabled.
    if (w->metaObject()->indexOfProperty("readOnly") >= 0)
        w->setProperty("readOnly", readOnly);
    else
        w->setEnabled(!readOnly);
}

// The item of a value among the items' values (the index itself when they stand for their index).
int itemOf(const TBoundField& field, qint64 value)
{
    // With the values 10, 20, 30 the value 20 gives item 1, and 25 gives -1, which selects
    // nothing.
    return field.values.isEmpty() ? static_cast<int>(value) : static_cast<int>(field.values.indexOf(value));
}

qint64 valueOf(const TBoundField& field, int item)
{
    // An item beyond the end of the values gives 0, the default of QList::value.
    return field.values.isEmpty() ? item : field.values.value(item);
}

// A field without a property is shown and collected by the editor's own steps (OnShow, OnCollect).
TBoundField* ownSteps(TBoundField* f)
{
    // Has to run after the factory has set its steps. Only show and collect are dropped, and the
    // loops skip them while they are null; clear, filled and check go on working on the widget.
    if (f->property.isEmpty()) {
        f->show = nullptr;
        f->collect = nullptr;
    }
    return f;
}

}  // namespace

// --- radio choice

TRadioChoice::TRadioChoice(const QStringList& captions, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    QBoxLayout* box = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                  : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    box->setContentsMargins(0, 0, 0, 0);
    // The button id is the position of its caption, so Index gives that position directly, or -1
    // when no button is checked.
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions.at(i), this);
        m_group->addButton(button, i);
        box->addWidget(button);
    }
    if (orientation == Qt::Horizontal)
        box->addStretch(1);
    // idClicked comes from the user's click and not from setChecked, so SetIndex raises no
    // indexChanged while an object is being shown.
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioChoice::indexChanged);
}

int TRadioChoice::Index() const { return m_group->checkedId(); }

void TRadioChoice::SetIndex(int index)
{
    // A value of no item chooses none.
    m_group->setExclusive(false);
    // An exclusive group will not let its checked button be unchecked by itself. With exclusivity
    // left on, SetIndex(-1) would leave the old choice standing.
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
    m_group->setExclusive(true);
}

// Null for an index without a button.
QRadioButton* TRadioChoice::Button(int index) const { return static_cast<QRadioButton*>(m_group->button(index)); }

int TRadioChoice::Count() const { return static_cast<int>(m_group->buttons().size()); }

void MarkRequired(TBoundField& field)
{
    // A check box has no separate label, so being required does not show on it. For the others the
    // bold is set both ways, and a second call after the flag changed corrects the caption.
    if (!field.label)
        return;
    QFont font = field.label->font();
    font.setBold(field.required);
    field.label->setFont(font);
}

TFieldBinder::TFieldBinder(QWidget* owner) : m_owner(owner) {}

TFieldBinder::~TFieldBinder() = default;

QVBoxLayout* TFieldBinder::MainLayout()
{
    // Made at the first use, so a layout the owner has by then is kept and this one is nested in
    // it.
    if (!m_main) {
        m_main = new QVBoxLayout;
        // Adopted, not only placed: a layout without its widget gets no spacing from the style, and a field
        // would touch its label.
        if (auto* box = qobject_cast<QBoxLayout*>(m_owner->layout()))
            box->addLayout(m_main);
        else if (QLayout* existing = m_owner->layout())
            existing->addItem(m_main);
        else
            m_owner->setLayout(m_main);
    }
    return m_main;
}

QFormLayout* TFieldBinder::Form()
{
    // Group and Page replace m_form, and later fields follow into their form. The plain form under
    // the main layout is made only when a field comes before the first of them.
    if (!m_form) {
        m_form = new QFormLayout;
        m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        MainLayout()->addLayout(m_form);
    }
    return m_form;
}

namespace {

QFormLayout* newForm(QWidget* on)
{
    auto* form = new QFormLayout(on);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return form;
}

}  // namespace

// Besides making the box, this redirects the fields added from now on into it, until the next
// Group or Page. Without a layout in "in" the box goes below what the main layout already holds.
QGroupBox* TFieldBinder::Group(const QString& title, const QString& name, QBoxLayout* in)
{
    auto* box = new QGroupBox(title, m_owner);
    box->setObjectName(name);
    m_form = newForm(box);
    (in ? in : MainLayout())->addWidget(box);
    return box;
}

// The form becomes the page's own layout, so the page must not have a layout yet. Fields added
// next land on this page although their parent at creation is the owner.
QFormLayout* TFieldBinder::Page(QWidget* page)
{
    m_form = newForm(page);
    return m_form;
}

// The widgets get no TBoundField here, so this call alone does not make Show, Collect, Clear or
// the read-only state reach them.
QLabel* TFieldBinder::Row(const QString& label, const QList<QWidget*>& widgets)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    auto* caption = new QLabel(label, m_owner);
    if (!widgets.isEmpty())
        caption->setBuddy(widgets.first());
    Form()->addRow(caption, row);
    return caption;
}

// Joins fields that already exist into one line; a name not added yet is skipped silently. The
// first field found gives the form its label, and the labels of the others stand inside the line
// before their editors.
QWidget* TFieldBinder::Row(const QStringList& fields)
{
    auto* row = new QWidget(m_owner);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    QLabel* head = nullptr;
    QList<TBoundField*> members;
    for (const QString& name : fields) {
        TBoundField* f = find(name);
        if (!f)
            continue;
        members << f;
        if (!head) {
            head = f->label;
        } else {
            box->addSpacing(12);
            if (f->label)
                box->addWidget(f->label);
        }
        box->addWidget(f->widget);
    }
    box->addStretch(1);
    Form()->addRow(head, row);
    // The form knows only the joint widget, not the editors inside it, so FitRows needs that
    // widget as each member's row. An appliesTo on one member therefore shows or hides the whole
    // line.
    for (TBoundField* f : members) {
        f->form = m_form;
        f->row = row;
    }
    return row;
}

// For an editor without a readOnly property, the read-only setter from add uses this same enabled
// flag, so whichever of the two runs last decides.
void TFieldBinder::SetEnabled(const QString& field, bool enabled)
{
    if (TBoundField* f = find(field)) {
        f->widget->setEnabled(enabled);
        if (f->label)
            f->label->setEnabled(enabled);
    }
}

// Shows or hides the rows by their appliesTo and then gives the height difference back to the
// owner and its window. Fields without an appliesTo or a form are left alone.
void TFieldBinder::FitRows(IBOBase* bo)
{
    const int before = m_owner->sizeHint().height();
    for (const auto& f : m_fields)
        if (f->appliesTo && f->form)
            f->form->setRowVisible(f->row, f->appliesTo(bo));
    // Redoes the layout at once instead of at the next event; the size hint read below must
    // already count the changed rows.
    if (QLayout* layout = m_owner->layout())
        layout->activate();
    // Positive when rows went away, negative when they came back. With a hint falling from 400 to
    // 340 the delta is 60, and a window 500 high becomes 440; the way back gives -60 and 500
    // again.
    const int delta = before - m_owner->sizeHint().height();
    if (delta == 0)
        return;
    m_owner->setMinimumHeight(std::max(0, m_owner->minimumHeight() - delta));
    // The minimum goes down before the resize, as the old minimum would stop the window from
    // shrinking. An owner that is itself the window gets only its new minimum height here.
    if (QWidget* w = m_owner->window(); w != m_owner) {
        w->setMinimumHeight(std::max(0, w->minimumHeight() - delta));
        w->resize(w->width(), std::max(w->minimumHeight(), w->height() - delta));
    }
}

// Names are compared with case, and the first of two equal names wins.
TBoundField* TFieldBinder::find(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->name == name)
            return f.get();
    return nullptr;
}

// The common part of the factories: names the widget, makes its label, records the field and
// places it. The steps that depend on the kind of editor are set by the caller on the returned
// pointer.
TBoundField* TFieldBinder::add(const QString& name, const QString& label, const QString& property, QWidget* widget)
{
    auto field = std::make_unique<TBoundField>();
    field->name = name;
    field->caption = captionOf(label);
    field->property = property;
    field->widget = widget;
    // Taken from the binder's state at this moment; it later decides whether the field works with
    // the user or the system object.
    field->source = m_source;
    widget->setObjectName(name);
    // A check box draws its own caption; its field keeps the caption text only for messages.
    if (!label.isEmpty() && !qobject_cast<QCheckBox*>(widget)) {
        field->label = new QLabel(label, m_owner);
        field->label->setObjectName(QStringLiteral("Lab") + name);
        field->label->setBuddy(widget);
    }
    field->setReadOnly = [widget](bool readOnly) { setReadOnlyProperty(widget, readOnly); };
    // The flag counts for one field only. A field held back here gets its form and row when Row
    // takes it in.
    if (m_unplaced)
        m_unplaced = false;
    else
        place(*field);
    // Each field has its own heap block, so the pointer returned here and captured by steps such
    // as Combo's stays valid when the list grows.
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

void TFieldBinder::place(TBoundField& field)
{
    // The empty text keeps a field without a label in the column of the editors; addRow with the
    // widget alone would stretch it over both columns.
    if (field.label)
        Form()->addRow(field.label, field.widget);
    else
        Form()->addRow(QString(), field.widget);
    field.form = m_form;
    field.row = field.widget;
}

// Takes in a widget made elsewhere. Its object name must be set beforehand, as it becomes the
// field's name. The steps do nothing until the caller replaces them, and without a filled step
// FirstMissing passes over the field even when it is required.
TBoundField* TFieldBinder::addWidget(QWidget* widget, const QString& label, bool placed)
{
    if (!placed)
        m_unplaced = true;
    TBoundField* field = add(widget->objectName(), label, QString(), widget);
    field->show = [](IBOBase*) {};
    field->collect = [](IBOBase*) {};
    field->clear = [] {};
    return field;
}

TField<QLineEdit> TFieldBinder::Text(const QString& name, const QString& label, const QString& property)
{
    auto* edit = new QLineEdit(m_owner);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) {
        edit->setText(asText(readProp(bo, property)));
        // Puts the caret at the start so that a text longer than the edit shows its beginning.
        edit->setCursorPosition(0);
    };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->text())); };
    f->clear = [edit] { edit->clear(); };
    // Blanks alone count as not filled, though collect writes the text untrimmed.
    f->filled = [edit] { return !edit->text().trimmed().isEmpty(); };
    return TField<QLineEdit>(ownSteps(f));
}

TField<QCheckBox> TFieldBinder::Check(const QString& name, const QString& caption, const QString& property)
{
    auto* box = new QCheckBox(caption, m_owner);
    TBoundField* f = add(name, caption, property, box);
    // A value other than 0 shows as checked, but collect writes back only 0 or 1, so a stored 2
    // becomes 1.
    f->show = [box, property](IBOBase* bo) { box->setChecked(asInt(readProp(bo, property)) != 0); };
    f->collect = [box, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(box->isChecked() ? 1 : 0))); };
    f->clear = [box] { box->setChecked(false); };
    f->filled = [] { return true; };
    return TField<QCheckBox>(ownSteps(f));
}

TField<TDateEdit> TFieldBinder::Date(const QString& name, const QString& label, const QString& property)
{
    auto* edit = new TDateEdit(m_owner);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) { edit->SetDate(asDouble(readProp(bo, property))); };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->Date())); };
    f->clear = [edit] { edit->Clear(); };
    f->filled = [edit] { return !edit->IsEmpty(); };
    // What was typed goes through the date's own checks, which say why they refuse it.
    f->check = [edit] {
        if (edit->Commit())
            return true;
        // Brings the user back to the refused date; the false result then stops Check at this
        // field.
        edit->setFocus();
        return false;
    };
    return TField<TDateEdit>(ownSteps(f));
}

TField<TClockEdit> TFieldBinder::Clock(const QString& name, const QString& label, const QString& property)
{
    auto* edit = new TClockEdit(m_owner);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) { edit->SetMinutes(clockMinutes(readProp(bo, property))); };
    f->collect = [edit, property](IBOBase* bo) {
        // The value the property holds now tells how it keeps time. For a double, 8:30 is written
        // as 510/1440 without a day part and an empty edit as EmptyDate; otherwise 510 is written,
        // and an empty edit gives 0, the same as midnight.
        const PropValue now = readProp(bo, property);
        const int minutes = edit->Minutes();
        if (std::holds_alternative<double>(now))
            writeProp(bo, property, PropValue(minutes < 0 ? EmptyDate : minutes / 1440.0));
        else
            writeProp(bo, property, PropValue(qint64(std::max(minutes, 0))));
    };
    f->clear = [edit] { edit->clear(); };
    f->filled = [edit] { return edit->HasTime(); };
    f->check = [edit] {
        // Completing comes first, so a partly typed time is judged in its finished form. An empty
        // edit passes, since a missing required value is for FirstMissing to report.
        edit->Complete();
        if (edit->text().trimmed().isEmpty() || edit->HasTime())
            return true;
        TFBaseDataWnd::ShowValidateError(QStringLiteral("\"%1\" ei ole kellaaeg!").arg(edit->text().trimmed()), edit);
        return false;
    };
    return TField<TClockEdit>(ownSteps(f));
}

TField<TMaskEdit> TFieldBinder::Mask(const QString& name, const QString& label, const QString& property,
                                     TMaskEdit::TKind kind)
{
    auto* edit = new TMaskEdit(kind, m_owner);
    TBoundField* f = add(name, label, property, edit);
    // An amount travels as a double and the other kinds as whole minutes, so the kind must fit
    // what the property stores.
    if (kind == TMaskEdit::mkAmount) {
        f->show = [edit, property](IBOBase* bo) { edit->SetAmount(asDouble(readProp(bo, property))); };
        f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->Amount())); };
    } else {
        f->show = [edit, property](IBOBase* bo) { edit->SetMinutes(static_cast<int>(asInt(readProp(bo, property)))); };
        f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(edit->Minutes()))); };
    }
    f->clear = [edit] { edit->clear(); };
    f->filled = [edit] { return !edit->text().trimmed().isEmpty(); };
    // The caption is read through the field when the check runs, so a caption changed after
    // creation appears in the message.
    f->check = [edit, f] {
        if (edit->IsComplete())
            return true;
        TFBaseDataWnd::ShowValidateError(QStringLiteral("Välja \"%1\" väärtus \"%2\" ei sobi!").arg(f->caption, edit->text()),
                                         edit);
        return false;
    };
    return TField<TMaskEdit>(ownSteps(f));
}

TField<TPickerEdit> TFieldBinder::Picker(const QString& name, const QString& label, const QString& property,
                                         const QUuid& type, bool allowAdd)
{
    auto* edit = new TPickerEdit(m_owner);
    edit->SetPickType(type, allowAdd);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) { edit->SetObject(asObject(readProp(bo, property))); };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->Object())); };
    f->clear = [edit] { edit->Clear(); };
    f->filled = [edit] { return !edit->IsEmpty(); };
    return TField<TPickerEdit>(ownSteps(f));
}

TField<QComboBox> TFieldBinder::Combo(const QString& name, const QString& label, const QString& property,
                                      const QStringList& items)
{
    auto* combo = new QComboBox(m_owner);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one. Undoing that keeps a required
    // field unfilled until something is really chosen.
    combo->setCurrentIndex(-1);
    TBoundField* f = add(name, label, property, combo);
    // The field's values are looked up at each show, so the caller may set them after this method
    // returns. A value that is not among them selects nothing, and collect then leaves it
    // untouched in the object.
    f->show = [combo, property, f](IBOBase* bo) { combo->setCurrentIndex(itemOf(*f, asInt(readProp(bo, property)))); };
    f->collect = [combo, property, f](IBOBase* bo) {
        if (combo->currentIndex() >= 0)  // no item chosen: the object keeps its value
            writeProp(bo, property, PropValue(valueOf(*f, combo->currentIndex())));
    };
    f->clear = [combo] { combo->setCurrentIndex(-1); };
    f->filled = [combo] { return combo->currentIndex() >= 0; };
    return TField<QComboBox>(ownSteps(f));
}

TField<QSpinBox> TFieldBinder::Spin(const QString& name, const QString& label, const QString& property, int min, int max)
{
    auto* spin = new QSpinBox(m_owner);
    spin->setRange(min, max);
    TBoundField* f = add(name, label, property, spin);
    // The spin box clamps to its range: with 1 to 31 a stored 0 shows as 1, and a later Collect
    // writes that 1.
    f->show = [spin, property](IBOBase* bo) { spin->setValue(static_cast<int>(asInt(readProp(bo, property)))); };
    f->collect = [spin, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(spin->value()))); };
    f->clear = [spin] { spin->setValue(spin->minimum()); };
    f->filled = [] { return true; };
    return TField<QSpinBox>(ownSteps(f));
}

TField<TDecimalEdit> TFieldBinder::Decimal(const QString& name, const QString& label, const QString& property, double min,
                                           double max, int decimals, double step)
{
    auto* edit = new TDecimalEdit(m_owner);
    edit->setDecimals(decimals);
    edit->setRange(min, max);
    edit->setSingleStep(step);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) { edit->setValue(asDouble(readProp(bo, property))); };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->value())); };
    // Clears to 0 where the range reaches that low, otherwise to the minimum: a minimum of -5
    // gives 0, a minimum of 2 gives 2.
    f->clear = [edit] { edit->setValue(std::max(0.0, edit->minimum())); };
    // Zero counts as not filled, so a required field of this kind needs another number.
    f->filled = [edit] { return edit->value() != 0; };
    return TField<TDecimalEdit>(ownSteps(f));
}

TField<THoursMinutesEdit> TFieldBinder::HoursMinutes(const QString& name, const QString& label, const QString& property,
                                                     int minHours, int maxHours)
{
    auto* edit = new THoursMinutesEdit(m_owner);
    edit->SetHourRange(minHours, maxHours);
    TBoundField* f = add(name, label, property, edit);
    if (f->label)
        f->label->setBuddy(edit->Hours());  // the label's key goes to the hours
    f->show = [edit, property](IBOBase* bo) { edit->SetMinutes(static_cast<int>(asInt(readProp(bo, property)))); };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(edit->Minutes()))); };
    f->clear = [edit] { edit->SetMinutes(0); };
    f->filled = [edit] { return edit->Minutes() > 0; };
    return TField<THoursMinutesEdit>(ownSteps(f));
}

TField<TRadioChoice> TFieldBinder::Choice(const QString& name, const QString& label, const QString& property,
                                          const QStringList& captions, Qt::Orientation orientation)
{
    auto* choice = new TRadioChoice(captions, orientation, m_owner);
    TBoundField* f = add(name, label, property, choice);
    // The buttons are named after the field with their index added, so a field "Liik" has Liik0,
    // Liik1 and so on.
    for (int i = 0; i < choice->Count(); ++i)
        choice->Button(i)->setObjectName(name + QString::number(i));
    if (f->label)
        f->label->setBuddy(choice->Button(0));
    f->show = [choice, property, f](IBOBase* bo) { choice->SetIndex(itemOf(*f, asInt(readProp(bo, property)))); };
    f->collect = [choice, property, f](IBOBase* bo) {
        // With no button checked the object keeps its value, as with a combo box.
        if (choice->Index() >= 0)
            writeProp(bo, property, PropValue(valueOf(*f, choice->Index())));
    };
    f->clear = [choice] { choice->SetIndex(-1); };
    f->filled = [choice] { return choice->Index() >= 0; };
    return TField<TRadioChoice>(ownSteps(f));
}

TField<TColourPickerButton> TFieldBinder::Colour(const QString& name, const QString& label, const QString& property)
{
    auto* button = new TColourPickerButton(m_owner);
    TBoundField* f = add(name, label, property, button);
    f->show = [button, property](IBOBase* bo) { button->SetColour(static_cast<quint32>(asInt(readProp(bo, property)))); };
    // Goes through a signed 32-bit number, so a colour with its top bit set is stored as a
    // negative one: 0xFF000005 becomes -16777211. The cast in show brings back the same 32 bits.
    f->collect = [button, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(qint32(button->Colour())))); };
    // There is no empty colour; the button keeps the last one through Clear.
    f->clear = [] {};
    f->filled = [] { return true; };
    return TField<TColourPickerButton>(ownSteps(f));
}

// The list does not become a field, so Show, Collect, Clear and the read-only calls pass it by and
// its owner has to handle it.
TActionList* TFieldBinder::List(QAbstractItemView* view, const QString& label, Qt::Orientation buttons)
{
    auto* list = new TActionList(view, m_owner, buttons);
    if (m_unplaced) {
        m_unplaced = false;
    } else if (label.isEmpty()) {
        // An unlabelled list goes to the main layout even after a Group or Page, and its stretch
        // of 1 lets it take the spare height. A labelled one becomes a row of the current form.
        MainLayout()->addWidget(list->Part(), 1);
    } else {
        auto* caption = new QLabel(label, m_owner);
        caption->setObjectName(QStringLiteral("Lab") + view->objectName());
        caption->setBuddy(view);
        Form()->addRow(caption, list->Part());
    }
    return list;
}

void TFieldBinder::SetSystemReadOnly(bool readOnly)
{
    m_systemReadOnly = readOnly;
    for (const auto& f : m_fields)
        f->setReadOnly(readOnlyOf(*f));
}

bool TFieldBinder::readOnlyOf(const TBoundField& field) const
{
    // The system lock touches only fields of the system object. The other reasons are joined with
    // "or", so lifting one of them does not unlock a field that another still holds.
    if (field.source == TFieldSource::System && m_systemReadOnly)
        return true;
    return m_readOnly || field.alwaysReadOnly || (field.readOnlyIf && field.readOnlyIf());
}

void TFieldBinder::Clear()
{
    for (const auto& f : m_fields)
        if (f->clear)
            f->clear();
}

// A field that does not apply to the object is left as it was, with its earlier content and
// read-only state.
void TFieldBinder::showField(TBoundField& f, IBOBase* bo)
{
    if (f.appliesTo && !f.appliesTo(bo))
        return;
    if (f.show)
        f.show(bo);
    // A rule may read the object just shown (the fixed zone's name).
    if (f.readOnlyIf)
        f.setReadOnly(readOnlyOf(f));
}

// Here one object serves all fields whatever their source; the overload with two objects tells
// them apart.
void TFieldBinder::Show(IBOBase* bo)
{
    if (!bo)
        return;
    for (const auto& f : m_fields)
        showField(*f, bo);
}

void TFieldBinder::Collect(IBOBase* bo)
{
    if (!bo)
        return;
    // Fields that are only shown are never written back. A lock from SetReadOnly or readOnlyIf is
    // not looked at here, so such a field still writes what its editor holds.
    for (const auto& f : m_fields)
        if (f->collect && !f->showOnly && !f->alwaysReadOnly && (!f->appliesTo || f->appliesTo(bo)))
            f->collect(bo);
}

void TFieldBinder::Show(IBOBase* user, IBOBase* system)
{
    // A null object leaves out just the fields of its source; the other source is still shown.
    for (const auto& f : m_fields)
        if (IBOBase* bo = f->source == TFieldSource::System ? system : user)
            showField(*f, bo);
}

void TFieldBinder::Collect(IBOBase* user, IBOBase* system)
{
    for (const auto& f : m_fields) {
        IBOBase* bo = f->source == TFieldSource::System ? system : user;
        // Locked system fields are left out, so nothing is written to a system object that may not
        // be changed, while the user's fields are collected as usual.
        const bool shownOnly = f->showOnly || f->alwaysReadOnly || (f->source == TFieldSource::System && m_systemReadOnly);
        if (bo && f->collect && !shownOnly && (!f->appliesTo || f->appliesTo(bo)))
            f->collect(bo);
    }
}

void TFieldBinder::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Each field is worked out anew, so SetReadOnly(false) keeps those locked that have a reason
    // of their own.
    for (const auto& f : m_fields)
        f->setReadOnly(readOnlyOf(*f));
}

bool TFieldBinder::RequiredFilled() const { return Missing().isEmpty(); }

QString TFieldBinder::Missing() const
{
    const TBoundField* f = FirstMissing();
    if (!f)
        return {};
    // A field without a caption is reported by its name, so the result is empty only when nothing
    // is missing, provided that each field is named.
    return f->caption.isEmpty() ? f->name : f->caption;
}

const TBoundField* TFieldBinder::FirstMissing() const
{
    // Goes in the order the fields were added, and a field without a filled step counts as filled.
    for (const auto& f : m_fields)
        if (f->required && f->filled && !f->filled())
            return f.get();
    return nullptr;
}

bool TFieldBinder::Check()
{
    for (const auto& f : m_fields) {
        // Stops at the first refusal, so the user sees one message at a time. Read-only fields are
        // not asked, because the user could not correct them.
        if (f->check && !readOnlyOf(*f) && !f->check())
            return false;
    }
    return true;
}

QWidget* TFieldBinder::ControlOf(const QString& property) const
{
    // Property names match without regard to case, unlike field names. Fields without a property
    // are left out, so an empty name finds no control.
    for (const auto& f : m_fields)
        if (!f->property.isEmpty() && f->property.compare(property, Qt::CaseInsensitive) == 0)
            return f->widget;
    return nullptr;
}

// The same lookup as find, but the result cannot be used to change the field.
const TBoundField* TFieldBinder::Field(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->name == name)
            return f.get();
    return nullptr;
}
