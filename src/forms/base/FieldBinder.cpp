#include "forms/base/FieldBinder.h"

#include "forms/base/FBaseData.h"
#include "opf/BOBaseImp.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

TBOBase& objectOf(IBOBase* bo)
{
    auto* persistent = supports<IBOPersistent>(bo);
    if (!persistent)
        throw EBOError(QStringLiteral("Objektil puuduvad avaldatud omadused!"));
    return *persistent->BOObject();
}

PropValue readProp(IBOBase* bo, const QString& name) { return objectOf(bo).getProperty(name); }
void writeProp(IBOBase* bo, const QString& name, const PropValue& value) { objectOf(bo).setProperty(name, value); }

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
        if (isEmptyDate(*d))
            return -1;
        const double fraction = *d - std::floor(*d);
        return static_cast<int>(std::lround(fraction * 1440)) % 1440;
    }
    return static_cast<int>(asInt(v));
}

// The label's text without its mnemonic marker.
QString captionOf(const QString& label)
{
    QString caption = label;
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption.trimmed();
}

void setReadOnlyProperty(QWidget* w, bool readOnly)
{
    if (w->metaObject()->indexOfProperty("readOnly") >= 0)
        w->setProperty("readOnly", readOnly);
    else
        w->setEnabled(!readOnly);
}

}  // namespace

TFieldBinder::TFieldBinder(QWidget* owner) : m_owner(owner) {}

TFieldBinder::~TFieldBinder() = default;

QVBoxLayout* TFieldBinder::MainLayout()
{
    if (!m_main) {
        m_main = new QVBoxLayout;
        if (QLayout* existing = m_owner->layout())
            existing->addItem(m_main);
        else
            m_owner->setLayout(m_main);
    }
    return m_main;
}

QFormLayout* TFieldBinder::Form()
{
    if (!m_form) {
        m_form = new QFormLayout;
        m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        MainLayout()->addLayout(m_form);
    }
    return m_form;
}

QGroupBox* TFieldBinder::Group(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, m_owner);
    box->setObjectName(name);
    m_form = new QFormLayout(box);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    MainLayout()->addWidget(box);
    return box;
}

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

TBoundField* TFieldBinder::add(const QString& name, const QString& label, const QString& property, QWidget* widget)
{
    auto field = std::make_unique<TBoundField>();
    field->name = name;
    field->caption = captionOf(label);
    field->property = property;
    field->widget = widget;
    widget->setObjectName(name);
    if (!label.isEmpty() && !qobject_cast<QCheckBox*>(widget)) {
        field->label = new QLabel(label, m_owner);
        field->label->setObjectName(QStringLiteral("Lab") + name);
        field->label->setBuddy(widget);
    }
    field->setReadOnly = [widget](bool readOnly) { setReadOnlyProperty(widget, readOnly); };
    if (m_unplaced)
        m_unplaced = false;
    else
        place(*field);
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

void TFieldBinder::place(TBoundField& field)
{
    if (field.label)
        Form()->addRow(field.label, field.widget);
    else
        Form()->addRow(QString(), field.widget);
}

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
        edit->setCursorPosition(0);
    };
    f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->text())); };
    f->clear = [edit] { edit->clear(); };
    f->filled = [edit] { return !edit->text().trimmed().isEmpty(); };
    return TField<QLineEdit>(f);
}

TField<QCheckBox> TFieldBinder::Check(const QString& name, const QString& caption, const QString& property)
{
    auto* box = new QCheckBox(caption, m_owner);
    TBoundField* f = add(name, caption, property, box);
    f->show = [box, property](IBOBase* bo) { box->setChecked(asInt(readProp(bo, property)) != 0); };
    f->collect = [box, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(box->isChecked() ? 1 : 0))); };
    f->clear = [box] { box->setChecked(false); };
    f->filled = [] { return true; };
    return TField<QCheckBox>(f);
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
        edit->setFocus();
        return false;
    };
    return TField<TDateEdit>(f);
}

TField<TClockEdit> TFieldBinder::Clock(const QString& name, const QString& label, const QString& property)
{
    auto* edit = new TClockEdit(m_owner);
    TBoundField* f = add(name, label, property, edit);
    f->show = [edit, property](IBOBase* bo) { edit->SetMinutes(clockMinutes(readProp(bo, property))); };
    f->collect = [edit, property](IBOBase* bo) {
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
        edit->Complete();
        if (edit->text().trimmed().isEmpty() || edit->HasTime())
            return true;
        TFBaseDataWnd::ShowValidateError(QStringLiteral("\"%1\" ei ole kellaaeg!").arg(edit->text().trimmed()), edit);
        return false;
    };
    return TField<TClockEdit>(f);
}

TField<TMaskEdit> TFieldBinder::Mask(const QString& name, const QString& label, const QString& property,
                                     TMaskEdit::TKind kind)
{
    auto* edit = new TMaskEdit(kind, m_owner);
    TBoundField* f = add(name, label, property, edit);
    if (kind == TMaskEdit::mkAmount) {
        f->show = [edit, property](IBOBase* bo) { edit->SetAmount(asDouble(readProp(bo, property))); };
        f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(edit->Amount())); };
    } else {
        f->show = [edit, property](IBOBase* bo) { edit->SetMinutes(static_cast<int>(asInt(readProp(bo, property)))); };
        f->collect = [edit, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(edit->Minutes()))); };
    }
    f->clear = [edit] { edit->clear(); };
    f->filled = [edit] { return !edit->text().trimmed().isEmpty(); };
    f->check = [edit, f] {
        if (edit->IsComplete())
            return true;
        TFBaseDataWnd::ShowValidateError(QStringLiteral("Välja \"%1\" väärtus \"%2\" ei sobi!").arg(f->caption, edit->text()),
                                         edit);
        return false;
    };
    return TField<TMaskEdit>(f);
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
    return TField<TPickerEdit>(f);
}

TField<QComboBox> TFieldBinder::Combo(const QString& name, const QString& label, const QString& property,
                                      const QStringList& items)
{
    auto* combo = new QComboBox(m_owner);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    TBoundField* f = add(name, label, property, combo);
    f->show = [combo, property](IBOBase* bo) { combo->setCurrentIndex(static_cast<int>(asInt(readProp(bo, property)))); };
    f->collect = [combo, property](IBOBase* bo) {
        if (combo->currentIndex() >= 0)  // no item chosen: the object keeps its value
            writeProp(bo, property, PropValue(qint64(combo->currentIndex())));
    };
    f->clear = [combo] { combo->setCurrentIndex(-1); };
    f->filled = [combo] { return combo->currentIndex() >= 0; };
    return TField<QComboBox>(f);
}

TField<QSpinBox> TFieldBinder::Spin(const QString& name, const QString& label, const QString& property, int min, int max)
{
    auto* spin = new QSpinBox(m_owner);
    spin->setRange(min, max);
    TBoundField* f = add(name, label, property, spin);
    f->show = [spin, property](IBOBase* bo) { spin->setValue(static_cast<int>(asInt(readProp(bo, property)))); };
    f->collect = [spin, property](IBOBase* bo) { writeProp(bo, property, PropValue(qint64(spin->value()))); };
    f->clear = [spin] { spin->setValue(spin->minimum()); };
    f->filled = [] { return true; };
    return TField<QSpinBox>(f);
}

bool TFieldBinder::readOnlyOf(const TBoundField& field) const
{
    return m_readOnly || field.alwaysReadOnly || (field.readOnlyIf && field.readOnlyIf());
}

void TFieldBinder::Clear()
{
    for (const auto& f : m_fields)
        if (f->clear)
            f->clear();
}

void TFieldBinder::Show(IBOBase* bo)
{
    if (!bo)
        return;
    for (const auto& f : m_fields) {
        if (f->show)
            f->show(bo);
        // A rule may read the object just shown (the fixed zone's name).
        if (f->readOnlyIf)
            f->setReadOnly(readOnlyOf(*f));
    }
}

void TFieldBinder::Collect(IBOBase* bo)
{
    if (!bo)
        return;
    for (const auto& f : m_fields)
        if (f->collect && !f->showOnly && !f->alwaysReadOnly)
            f->collect(bo);
}

void TFieldBinder::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const auto& f : m_fields)
        f->setReadOnly(readOnlyOf(*f));
}

bool TFieldBinder::RequiredFilled() const
{
    for (const auto& f : m_fields)
        if (f->required && f->filled && !f->filled())
            return false;
    return true;
}

bool TFieldBinder::Check()
{
    for (const auto& f : m_fields) {
        if (f->check && !readOnlyOf(*f) && !f->check())
            return false;
    }
    return true;
}

QWidget* TFieldBinder::ControlOf(const QString& property) const
{
    for (const auto& f : m_fields)
        if (!f->property.isEmpty() && f->property.compare(property, Qt::CaseInsensitive) == 0)
            return f->widget;
    return nullptr;
}

const TBoundField* TFieldBinder::Field(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->name == name)
            return f.get();
    return nullptr;
}
