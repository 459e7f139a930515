#pragma once
// The fields of an editor or a settings page, each declared once: its label (with the mnemonic), hint,
// widget, the property it shows and collects, how it is cleared, when it is read-only and whether Save
// needs it filled. The data window's hooks (clear, show, collect, read-only, the save check and what Save
// needs) run over the declared fields, so an editor writes no hook per field; it adds only its couplings
// and checks. Widgets carry the given object names.
//
//   TFRegisterExtWnd::TFRegisterExtWnd(QWidget* host, const QUuid& type) : TFRegisterWnd(host, type)
//   {
//       EKood = Fields().Text("EKood", "&Kood", "ExternalID").MaxLength(TFieldBinder::CodeLength);
//   }
//
// Text, Check, Date, Clock (minutes of the day, or a time property), Mask (durations in minutes, clock
// times, amounts), Decimal (a load, a rate), HoursMinutes (a length as hours and minutes with their
// units), Picker (an object property), Combo and Choice (the item index, or the value the item stands
// for), Colour (a stored colour) and Spin (a whole number) show and collect the named published property;
// OnShow / OnCollect / OnClear replace that for a field whose value is no single property (a field without
// a property shows and collects nothing by itself), and Widget()
// binds a widget the editor made itself. Fields go as rows into the editor's form (Group() starts a titled
// box, SetForm() another form); Unplaced() leaves the placing to the editor. List() places a list with its
// actions (TActionList: buttons, popup menu, right click, double click).
//
// Required() marks the field's label (bold) and keeps Save disabled while the field is empty; Missing()
// names the first such field for Save's tooltip. Read-only fields look read-only (see TWexStyle). Masks,
// clocks and dates are checked before the object is collected; after a refused save the field of the
// refused property takes the focus (ShowFieldErrors builds the one-message form). A hook the editor
// overrides calls the base hook to keep the declared fields working.
//
// A settings page binds its fields to the settings objects: the user's preferences, or after
// SystemSettings() the system settings, which only the administrator writes (SetSystemReadOnly).

#include "forms/widgets/ActionList.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/widgets/ColourPickerButton.h"
#include "forms/widgets/DateEdit.h"
#include "forms/widgets/DecimalEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/BOBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QBoxLayout;
class QButtonGroup;
class QFormLayout;
class QGroupBox;
class QRadioButton;
class QVBoxLayout;

// Radio buttons of which one is chosen: the chosen one's index is the value (-1: none).
class TRadioChoice : public QWidget {
    Q_OBJECT
public:
    TRadioChoice(const QStringList& captions, Qt::Orientation orientation, QWidget* parent = nullptr);
    int Index() const;
    // -1 chooses none.
    void SetIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const;

signals:
    void indexChanged(int index);

private:
    QButtonGroup* m_group;
};

// Where a field's value lives: the edited object (the user's preferences on a settings page), or the
// system settings.
enum class TFieldSource { Object, System };

// What the binder keeps of one field.
struct TBoundField {
    QString name;
    QString caption;   // the label without its mnemonic, for messages
    QString property;  // empty: shown and collected by the editor's own steps
    QLabel* label = nullptr;
    QWidget* widget = nullptr;
    // The form and the widget of its row there (the widget itself, or the row it shares with others).
    QFormLayout* form = nullptr;
    QWidget* row = nullptr;
    bool required = false;
    TFieldSource source = TFieldSource::Object;
    // The values the items of a combo or a choice stand for (empty: the item index is the value).
    QList<qint64> values;
    bool alwaysReadOnly = false;
    bool showOnly = false;
    std::function<bool()> readOnlyIf;
    // The objects the field belongs to (unset: every object); for others it neither shows nor collects.
    std::function<bool(IBOBase*)> appliesTo;
    std::function<void(IBOBase*)> show;
    std::function<void(IBOBase*)> collect;
    std::function<void()> clear;
    std::function<void(bool)> setReadOnly;
    std::function<bool()> filled;
    // Whether the value can be saved; false after the field has said why (and taken the focus).
    std::function<bool()> check;
};

// Shows on the label whether the field is required (a bold caption).
void MarkRequired(TBoundField& field);

// The declaration of one field, chained: Fields().Text(...).Hint(...).Required().
template <class W>
class TField {
public:
    explicit TField(TBoundField* field) : m_field(field) {}

    TField& Hint(const QString& hint)
    {
        m_field->widget->setToolTip(hint);
        if (m_field->label)
            m_field->label->setToolTip(hint);
        return *this;
    }
    // Save stays disabled while the field is empty (blanks count as empty); the label shows the mark.
    TField& Required(bool value = true)
    {
        m_field->required = value;
        MarkRequired(*m_field);
        return *this;
    }
    // The values the items stand for, item by item (a combo or a choice).
    TField& Values(const QList<qint64>& values)
    {
        m_field->values = values;
        return *this;
    }
    // The most characters a text field takes (its column's length: the database never refuses a long text).
    TField& MaxLength(int length)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(m_field->widget))
            edit->setMaxLength(length);
        return *this;
    }
    // Always read-only: the field only shows.
    TField& ReadOnly()
    {
        m_field->alwaysReadOnly = true;
        return *this;
    }
    // Read-only also while the rule holds (asked whenever the window changes state or shows an object).
    TField& ReadOnlyIf(std::function<bool()> rule)
    {
        m_field->readOnlyIf = std::move(rule);
        return *this;
    }
    // Shown from the object but never written back.
    TField& ShowOnly()
    {
        m_field->showOnly = true;
        return *this;
    }
    // The field belongs only to the objects the rule accepts: for others its row is hidden (FitRows) and
    // it neither shows nor collects.
    TField& For(std::function<bool(IBOBase*)> rule)
    {
        m_field->appliesTo = std::move(rule);
        return *this;
    }
    TField& OnShow(std::function<void(IBOBase*)> show)
    {
        m_field->show = std::move(show);
        return *this;
    }
    TField& OnCollect(std::function<void(IBOBase*)> collect)
    {
        m_field->collect = std::move(collect);
        return *this;
    }
    TField& OnClear(std::function<void()> clear)
    {
        m_field->clear = std::move(clear);
        return *this;
    }
    // The name messages give a field without a label of its own (a tab's only field): never the widget's.
    TField& Caption(const QString& caption)
    {
        m_field->caption = caption;
        return *this;
    }
    // When the field counts as filled for Required.
    TField& Filled(std::function<bool()> rule)
    {
        m_field->filled = std::move(rule);
        return *this;
    }

    W* widget() const { return static_cast<W*>(m_field->widget); }
    QLabel* label() const { return m_field->label; }
    operator W*() const { return widget(); }
    W* operator->() const { return widget(); }

private:
    TBoundField* m_field;
};

class TFieldBinder {
public:

    // Column lengths of the registers' texts.
    static constexpr int NameLength = 100;
    static constexpr int CodeLength = 40;

    // The fields of the window (the editor): their widgets are its children.
    explicit TFieldBinder(QWidget* owner);
    ~TFieldBinder();
    TFieldBinder(const TFieldBinder&) = delete;
    TFieldBinder& operator=(const TFieldBinder&) = delete;

    // --- where the fields go
    // The form the next fields go into; made on the owner with the first field when none is given.
    void SetForm(QFormLayout* form) { m_form = form; }
    QFormLayout* Form();
    // A titled box below what is there (in the given column, else the owner's); the next fields go into
    // its form.
    QGroupBox* Group(const QString& title, const QString& name = {}, QBoxLayout* in = nullptr);
    // A form on a widget of the owner (a page of a tab widget); the next fields go into it.
    QFormLayout* Page(QWidget* page);
    // The owner's column of forms and boxes (made with the first field or group).
    QVBoxLayout* MainLayout();
    // A row of several widgets under one label (the label's buddy is the first of them).
    QLabel* Row(const QString& label, const QList<QWidget*>& widgets);
    // Unplaced fields side by side in one row: the first field's label heads the row, the others stand
    // after it with their own labels.
    QWidget* Row(const QStringList& fields);
    // Enables or disables a field together with its label.
    void SetEnabled(const QString& field, bool enabled);
    // Shows the rows of the fields that belong to the object and hides the others; the window (and the
    // dialog holding it) shrinks by the hidden rows, so they leave no gap.
    void FitRows(IBOBase* bo);

    // --- fields (label "&Nimi": Alt+N focuses the field)
    TField<QLineEdit> Text(const QString& name, const QString& label, const QString& property);
    // The box carries its caption; the property is a Boolean.
    TField<QCheckBox> Check(const QString& name, const QString& caption, const QString& property);
    TField<TDateEdit> Date(const QString& name, const QString& label, const QString& property);
    TField<TClockEdit> Clock(const QString& name, const QString& label, const QString& property);
    TField<TMaskEdit> Mask(const QString& name, const QString& label, const QString& property, TMaskEdit::TKind kind);
    // An object of the type picked by SelectObjectDlg (the editor may set another picker on the widget).
    TField<TPickerEdit> Picker(const QString& name, const QString& label, const QString& property, const QUuid& type,
                               bool allowAdd = false);
    // The item index is the value.
    TField<QComboBox> Combo(const QString& name, const QString& label, const QString& property, const QStringList& items);
    TField<QSpinBox> Spin(const QString& name, const QString& label, const QString& property, int min, int max);
    // A decimal number (a Currency or floating property).
    TField<TDecimalEdit> Decimal(const QString& name, const QString& label, const QString& property, double min,
                                 double max, int decimals = 2, double step = 1);
    // Minutes as hours and minutes; hours typed from minHours to maxHours.
    TField<THoursMinutesEdit> HoursMinutes(const QString& name, const QString& label, const QString& property,
                                           int minHours, int maxHours);
    // Radio buttons (their captions with mnemonics), one of which is the value.
    TField<TRadioChoice> Choice(const QString& name, const QString& label, const QString& property,
                                const QStringList& captions, Qt::Orientation orientation = Qt::Vertical);
    // A stored colour (0x00BBGGRR) on a colour button.
    TField<TColourPickerButton> Colour(const QString& name, const QString& label, const QString& property);
    // The list of the window with its actions, placed as a row (under its label when given) or unplaced.
    // Its buttons stand above it (Qt::Horizontal) or beside it (Qt::Vertical).
    TActionList* List(QAbstractItemView* view, const QString& label = {}, Qt::Orientation buttons = Qt::Horizontal);
    // A widget the editor made (placed in the form unless Unplaced); it shows and collects by OnShow and
    // OnCollect; read-only by its "readOnly" property, or else disabled.
    template <class W>
    TField<W> Widget(W* widget, const QString& label = {}, bool placed = true)
    {
        return TField<W>(addWidget(widget, label, placed));
    }
    // The next field is made but not placed: the editor puts it (and its label) where it wants.
    TFieldBinder& Unplaced()
    {
        m_unplaced = true;
        return *this;
    }

    // --- settings pages: the next fields are of the system settings, or again of the user's preferences
    TFieldBinder& SystemSettings()
    {
        m_source = TFieldSource::System;
        return *this;
    }
    TFieldBinder& UserSettings()
    {
        m_source = TFieldSource::Object;
        return *this;
    }
    // The system settings' fields only show (for every user but the administrator).
    void SetSystemReadOnly(bool readOnly);

    // --- what the data window's hooks run
    void Clear();
    void Show(IBOBase* bo);
    void Collect(IBOBase* bo);
    // A settings page: each field from (into) the object of its source; the system settings are written
    // only when they are not read-only.
    void Show(IBOBase* user, IBOBase* system);
    void Collect(IBOBase* user, IBOBase* system);
    void SetReadOnly(bool readOnly);
    // Every required field is filled.
    bool RequiredFilled() const;
    // The caption of the first required field that is empty (empty when all are filled).
    QString Missing() const;
    // The first required field that is empty; none when all are filled.
    const TBoundField* FirstMissing() const;

    // Takes what was typed into the date fields and checks the masks: the first field that cannot be saved
    // shows why and takes the focus; false then.
    bool Check();

    // The control of a property (for the focus after a validation error); none when not bound.
    QWidget* ControlOf(const QString& property) const;
    const TBoundField* Field(const QString& name) const;
    int Count() const { return static_cast<int>(m_fields.size()); }

private:
    TBoundField* add(const QString& name, const QString& label, const QString& property, QWidget* widget);
    TBoundField* addWidget(QWidget* widget, const QString& label, bool placed);
    void place(TBoundField& field);
    bool readOnlyOf(const TBoundField& field) const;

    void showField(TBoundField& field, IBOBase* bo);
    TBoundField* find(const QString& name) const;

    QWidget* m_owner;
    TFieldSource m_source = TFieldSource::Object;
    bool m_systemReadOnly = false;
    QVBoxLayout* m_main = nullptr;
    QFormLayout* m_form = nullptr;
    bool m_unplaced = false;
    bool m_readOnly = true;
    std::vector<std::unique_ptr<TBoundField>> m_fields;
};
