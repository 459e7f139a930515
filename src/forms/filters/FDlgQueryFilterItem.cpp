/*
 * Composes one filter condition through a cascade: the main object decides the properties, the
 * property decides the operations and the value editor, and the operation decides which editors
 * are enabled. A step refills the next combo with its signals blocked and then calls the next
 * handler itself, so handlers run once, on finished lists. The opener must set both callbacks
 * before the dialog is shown, because the lists are filled from them at that moment. OK depends on
 * CanConfirm, and after acceptance CollectData hands the result over, giving away the
 * sub-condition.
 */
#include "forms/filters/FDlgQueryFilterItem.h"

#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/uAppUtils.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// These three share the duration mask; the other masked properties take theirs from
// FilterValueMask. A property added here also needs its case in setupValueEditor and in
// FilterValueOfText, or it gets an editor with no mask of its own and no value.
bool isDurationProp(TQFIProperty p) { return p == fipKestus || p == fipNormHPaev || p == fipTooH; }

// The value editors and the properties they serve.
bool usesCount(TQFIProperty p) { return p == fipToodeArv || p == fipYleHPer; }
bool usesMask(TQFIProperty p)
{
    return isDurationProp(p) || p == fipKoormus || p == fipIsikukood || p == fipSumma || p == fipAlgKell
           || p == fipLopKell || p == fipUkseKaart;
}
bool usesValueList(TQFIProperty p) { return p == fipNormHLiik || p == fipYleHAlgKuu || p == fipPaevaLiik; }

template <class E>
E selectedOf(const QComboBox* box)
{
    // Entries carry the enumerator as item data, since the lists are filtered and an entry's index
    // says nothing about its value.
    return box->currentIndex() < 0 ? E(0) : static_cast<E>(box->currentData().toInt());
}

}  // namespace

TFDlgQueryFilterItemWnd::TFDlgQueryFilterItemWnd(TFilterObjSet mainObjects, bool allowNamed, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_mainObjects(mainObjects), m_allowNamed(allowNamed)
{
    setWindowTitle(QStringLiteral("Tingimuse koostamine"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    m_pnlName = new QWidget(ClientArea());
    m_pnlName->setObjectName(QStringLiteral("PnlItmName"));
    auto* nameRow = new QHBoxLayout(m_pnlName);
    nameRow->setContentsMargins(0, 0, 0, 0);
    m_labName = new QLabel(QStringLiteral("&Nimi"), m_pnlName);
    m_labName->setObjectName(QStringLiteral("LabNimi"));
    m_name = new QLineEdit(m_pnlName);
    m_name->setObjectName(QStringLiteral("EItmName"));
    m_labName->setBuddy(m_name);
    nameRow->addWidget(m_labName);
    nameRow->addWidget(m_name, 1);
    layout->addWidget(m_pnlName);

    const auto combo = [this, layout](const char* name) {
        auto* box = new QComboBox(ClientArea());
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    };
    m_mainObj = combo("CBMainObj");
    m_prop = combo("CBGIProp");
    m_op = combo("CBOperation");

    // The four value editors share one place; one of them shows at a time, or none.
    auto* valueRow = new QHBoxLayout;
    m_object = new TPickerEdit(ClientArea());
    m_object->setObjectName(QStringLiteral("CEObject"));
    // The picker asks this dialog on each click, so one edit serves whichever object property is
    // selected then.
    m_object->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return CEObjectButtonClick(text, bo); });
    m_count = new QSpinBox(ClientArea());
    m_count->setObjectName(QStringLiteral("SECount"));
    m_count->setRange(0, 9999);
    m_count->setFixedWidth(100);
    m_kestus = new TMaskEdit(TMaskEdit::mkDuration, ClientArea());
    m_kestus->setObjectName(QStringLiteral("EKestus"));
    m_kestus->setFixedWidth(100);
    m_values = new QComboBox(ClientArea());
    m_values->setObjectName(QStringLiteral("CBValues"));
    m_values->setMaxVisibleItems(12);
    valueRow->addWidget(m_object, 1);
    valueRow->addWidget(m_count, 0, Qt::AlignLeft);
    valueRow->addWidget(m_kestus, 0, Qt::AlignLeft);
    valueRow->addWidget(m_values, 1);
    layout->addLayout(valueRow);
    layout->addStretch(1);
    m_count->hide();
    m_kestus->hide();
    m_values->hide();

    {
        const QSignalBlocker block(m_mainObj);
        for (int obj = fioUnknown; obj <= fioLisatasu; ++obj)
            if (m_mainObjects.contains(static_cast<TFilterItemObj>(obj)))
                m_mainObj->addItem(FilterItemObjText[obj], obj);
        // A combo box selects the first entry added to it by itself; with several objects the
        // selection is taken back so that the user has to choose. A single object stays selected,
        // which the hidden combo relies on.
        m_mainObj->setCurrentIndex(m_mainObj->count() == 1 ? 0 : -1);
    }
    // One object to choose from is no choice: the rows below move up.
    m_mainObj->setVisible(m_mainObj->count() != 1);
    m_pnlName->setVisible(m_allowNamed);
    m_name->clear();
    m_object->Clear();
    m_kestus->clear();

    connect(m_mainObj, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { CBMainObjChange(); }); });
    connect(m_prop, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { CBQFItemPropertyChange(); }); });
    // The two handlers above call the opener's callbacks and run guarded; this one only reads
    // selections and switches editors.
    connect(m_op, &QComboBox::currentIndexChanged, this, [this] { CBOperationChange(); });

    setMinimumWidth(380);
    resize(380, minimumSizeHint().height());
}

TFDlgQueryFilterItemWnd::~TFDlgQueryFilterItemWnd() = default;

TFilterPropSet TFDlgQueryFilterItemWnd::allowedProperties(TFilterItemObj obj) const
{
    // Calling an unset std::function would throw, so a missing callback gives the empty set and
    // the combo stays empty.
    return m_props ? m_props(obj) : TFilterPropSet();
}

TFilterOpSet TFDlgQueryFilterItemWnd::allowedOperations(TFilterItemObj obj, TQFIProperty prop) const
{
    return m_ops ? m_ops(obj, prop) : TFilterOpSet();
}

TFilterItemObj TFDlgQueryFilterItemWnd::GetMainObject() const { return selectedOf<TFilterItemObj>(m_mainObj); }
TQFIProperty TFDlgQueryFilterItemWnd::GetMainProperty() const { return selectedOf<TQFIProperty>(m_prop); }
TQFIOperation TFDlgQueryFilterItemWnd::GetFIOperation() const { return selectedOf<TQFIOperation>(m_op); }

void TFDlgQueryFilterItemWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    if (m_mainObj->isVisible() && m_mainObj->isEnabled())
        m_mainObj->setFocus();
    // The constructor can't fill the property list, as the callbacks are set after it. Running the
    // cascade here also drops a property, operation or sub-condition chosen before the dialog was
    // shown.
    CBMainObjChange();
    m_object->Clear();
    m_kestus->clear();
}

void TFDlgQueryFilterItemWnd::CBMainObjChange()
{
    const TFilterItemObj obj = GetMainObject();
    const TFilterPropSet props = allowedProperties(obj);
    {
        // Without the blocker, clearing and refilling would run the property handler on half-built
        // lists; it is called once below instead.
        const QSignalBlocker block(m_prop);
        m_prop->clear();
        // The bounds follow the enumeration's order: a property declared after fipUkseKaart is not
        // offered until the upper bound moves.
        for (int p = fipTooliik; p <= fipUkseKaart; ++p) {
            const auto prop = static_cast<TQFIProperty>(p);
            if (!props.contains(prop))
                continue;
            QString text = FilterItemPropText[p];
            // On a contract the two activity properties are worded as having no schedule or having
            // one; other objects keep the general texts.
            if (obj == fioTooleping && prop == fipKoikTood)
                text = QStringLiteral("ei ole graafikut");
            else if (obj == fioTooleping && prop == fipLeidubToo)
                text = QStringLiteral("on graafik");
            m_prop->addItem(text, p);
        }
        m_prop->setCurrentIndex(m_prop->count() == 1 ? 0 : -1);
    }
    CBQFItemPropertyChange();
    m_object->Clear();
}

void TFDlgQueryFilterItemWnd::CBQFItemPropertyChange()
{
    const TFilterItemObj obj = GetMainObject();
    const TQFIProperty prop = GetMainProperty();
    const TFilterOpSet ops = allowedOperations(obj, prop);
    {
        const QSignalBlocker block(m_op);
        m_op->clear();
        for (int op = foUnknown; op <= foOR; ++op)
            if (ops.contains(static_cast<TQFIOperation>(op)))
                m_op->addItem(FilterItemOpText[op], op);
        // Unlike the property, an operation is not preselected even when it is the only one; the
        // user has to pick it.
        m_op->setCurrentIndex(-1);
    }
    m_object->Clear();
    // A composed sub-condition belongs to the property it was made for, so even switching between
    // the two activity properties discards it.
    m_sub.reset();

    const bool count = usesCount(prop), mask = usesMask(prop), list = usesValueList(prop);
    m_count->setVisible(count);
    m_kestus->setVisible(mask);
    m_values->setVisible(list);
    // The object editor is the fallback, shown also while no property is chosen. fipGrPlaan shows
    // no editor, because the tables give it only the null tests.
    m_object->setVisible(!count && !mask && !list && prop != fipGrPlaan);

    // An activity property has neither an operation nor a parameter name of its own; its content
    // is the nested condition.
    const bool ownOperation = !isSubConditionProp(prop);
    m_op->setEnabled(ownOperation);
    m_labName->setEnabled(ownOperation);
    m_name->setEnabled(ownOperation);

    setupValueEditor(prop);
    // Cleared once the new mask is set, so text typed for the previous property is not read as a
    // value of this one.
    m_kestus->clear();
    // The operation combo was reset with its signals blocked, so the editors' enabled state has to
    // be refreshed by hand.
    CBOperationChange();
}

void TFDlgQueryFilterItemWnd::setupValueEditor(TQFIProperty prop)
{
    switch (prop) {
    case fipKestus:
    case fipNormHPaev:
    case fipTooH: m_kestus->SetMask(TMaskEdit::mkDuration); break;
    case fipKoormus:
    case fipIsikukood:
    case fipSumma:
    case fipAlgKell:
    case fipLopKell:
    case fipUkseKaart: m_kestus->SetMask(FilterValueMask(prop)); break;
    case fipNormHLiik:
    case fipYleHAlgKuu:
    case fipPaevaLiik: {
        const QSignalBlocker block(m_values);
        m_values->clear();
        if (prop == fipNormHLiik) {
            const QStringList& captions = NormtundideLiikCaptions();
            for (int i = 0; i < captions.size(); ++i)
                m_values->addItem(captions[i], i);
        } else if (prop == fipYleHAlgKuu) {
            for (int month = 1; month <= 12; ++month)
                m_values->addItem(LongMonthName(month), month);
        } else {
            // Day kinds start on Monday, the name table on Sunday.
            for (int kind = 0; kind < 7; ++kind)
                m_values->addItem(LongDayName(kind == 6 ? 1 : kind + 2), kind);
            // The weekdays take kinds 0 to 6: kind 0 reads name 2 (Monday), kind 5 name 7
            // (Saturday), and kind 6 wraps to name 1 (Sunday). The public holiday follows as kind
            // 7 and has no entry in the name table.
            m_values->addItem(QStringLiteral("RIIGIPÜHA"), 7);
        }
        // Undoes the automatic selection of the first entry; GetValue reads index -1 as no value.
        m_values->setCurrentIndex(-1);
        break;
    }
    default: break;
    }
}

void TFDlgQueryFilterItemWnd::CBOperationChange()
{
    const TQFIOperation op = GetFIOperation();
    // An object can only be compared for equality, so the picker waits for one of those
    // operations. An activity property has no operation to wait for and opens its nested dialog at
    // once.
    m_object->setEnabled(op == foEqual || op == foNotEq || isSubConditionProp(GetMainProperty()));
    m_kestus->setEnabled(op != foNULL && op != foNotNULL);
}

bool TFDlgQueryFilterItemWnd::CEObjectButtonClick(const QString& text, Ref<IBOBase>& bo)
{
    const TQFIProperty prop = GetMainProperty();
    // Returns false because no business object was picked: the result sits in m_sub, and
    // composeSubCondition has already written its text into the edit.
    if (isSubConditionProp(prop)) {
        composeSubCondition();
        return false;
    }
    if (prop == fipUnknown)
        return false;
    return SelectObjectDlg(GetPropBOGUID(prop), text, false, bo);
}

void TFDlgQueryFilterItemWnd::composeSubCondition()
{
    // Activities are the only main object here, so the nested dialog preselects it and hides that
    // combo. It starts empty each time; a condition composed earlier is not loaded into it.
    TFDlgQueryFilterItemWnd nested(TFilterObjSet{fioTegevus}, m_allowNamed, this);
    // A contract's activities have their own, smaller table. For other objects the opener's
    // callbacks are passed on and answer for activities too.
    const bool ofContract = GetMainObject() == fioTooleping;
    if (ofContract) {
        nested.SetAllowedPropertiesFunc([](TFilterItemObj obj) { return ContractActivityTable().Properties(obj); });
        nested.SetAllowedOperationsFunc(
            [](TFilterItemObj obj, TQFIProperty prop) { return ContractActivityTable().Operations(obj, prop); });
    } else {
        nested.SetAllowedPropertiesFunc(m_props);
        nested.SetAllowedOperationsFunc(m_ops);
    }
    // Cancel returns before m_sub is touched, so an earlier sub-condition and its text survive.
    if (nested.exec() != QDialog::Accepted)
        return;
    if (!m_sub)
        m_sub = std::make_unique<TFilterItemInfo>();
    nested.CollectData(*m_sub);
    // Has to follow CollectData, which fills the record the text is made from and writes a general
    // description that this one replaces.
    if (ofContract)
        m_sub->Description = GetTLOnTooHFIDesc(m_sub.get());
    m_object->Edit()->setText(m_sub->Description);
    // Shows the beginning of a long description instead of its end.
    m_object->Edit()->setCursorPosition(0);
}

TFilterValue TFDlgQueryFilterItemWnd::GetValue() const
{
    const TQFIProperty prop = GetMainProperty();
    if (isObjectValueProp(prop)) {
        // The stored object counts, not the visible text: text typed without a picked object gives
        // no value.
        if (const Ref<IBOBase> bo = m_object->Object())
            return bo;
        return {};
    }
    // The spin box has no empty state, so an untouched one gives 0 as a real value, and choosing
    // an operation is enough for OK.
    if (usesCount(prop))
        return static_cast<qint32>(m_count->value());
    if (usesMask(prop))
        return FilterValueOfText(prop, m_kestus);
    if (usesValueList(prop)) {
        // Nothing chosen is no value, for the norm method and the month as for the day kind.
        if (m_values->currentIndex() < 0)
            return {};
        return static_cast<qint32>(m_values->currentData().toInt());
    }
    return {};
}

QString TFDlgQueryFilterItemWnd::GetParamName() const
{
    const TQFIOperation op = GetFIOperation();
    // The name box may still hold text typed before it was disabled, so the conditions are checked
    // here instead of trusting the widget.
    if (op == foNULL || op == foNotNULL || isSubConditionProp(GetMainProperty()) || !m_allowNamed)
        return {};
    return m_name->text().trimmed();
}

bool TFDlgQueryFilterItemWnd::CanConfirm() const
{
    const TFilterItemObj obj = GetMainObject();
    const TQFIProperty prop = GetMainProperty();
    const TQFIOperation op = GetFIOperation();
    // With nothing selected the getters return 0, which passes only if the opener's sets contain
    // it.
    if (!m_mainObjects.contains(obj) || !allowedProperties(obj).contains(prop))
        return false;
    const bool sub = isSubConditionProp(prop);
    if (!sub && !allowedOperations(obj, prop).contains(op))
        return false;
    // One source of content is enough: a null test, a parameter name, a value or a composed
    // sub-condition. With fipLeidubToo selected, name and value are both empty, so OK stays
    // disabled until the nested dialog has been accepted and m_sub is set.
    return op == foNULL || op == foNotNULL || !GetParamName().isEmpty() || !isNullValue(GetValue())
           || (sub && m_sub);
}

void TFDlgQueryFilterItemWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(CanConfirm()); }

void TFDlgQueryFilterItemWnd::ActBtnOKExecute()
{
    // The slot is public and can be called without the button, so the state is checked again
    // before closing.
    if (CanConfirm())
        TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

void TFDlgQueryFilterItemWnd::CollectData(TFilterItemInfo& item)
{
    SetFilterItemEmpty(item);
    item.Obj = GetMainObject();
    item.Prop = GetMainProperty();
    item.Op = GetFIOperation();
    if (isSubConditionProp(item.Prop)) {
        // Ownership moves to the record. A second call would deliver an activity condition without
        // its sub-item, so collect once per accepted dialog.
        item.SubItem = std::move(m_sub);
    } else {
        item.Value = GetValue();
    }
    item.ParamName = GetParamName();
    // Comes last, as the description is made from the fields set above.
    item.Description = GetFilterItemDescription(item);
}
