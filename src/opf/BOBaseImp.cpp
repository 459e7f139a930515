/*
 * Implements the life cycle of a business object: empty, known by ID, loaded, changed and saved,
 * together with its validation, access to properties by name and the error classes. SetID stores a
 * bare reference, and BeforeGetProperty turns it into loaded data on first need through the
 * persistence service. Setters mark loaded data as changed, which is what lets Save write it. Save
 * validates first, and validation either throws or gathers entries in an error list that ends up
 * inside one exception. Property lookups go through the static class tables, whose getters and
 * setters act on the object itself.
 */
#include "opf/BOBaseImp.h"

#include "opf/BOList.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/OwnerLink.h"
#include "opf/PropCodec.h"
#include "opf/RegisterNameLength.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace {

const QStringList& stateNames()
{
    // The names stand in the order of TBOState, because Description uses the state as an index
    // into this list.
    static const QStringList names = {QStringLiteral("boUnknown"), QStringLiteral("boNew"), QStringLiteral("boID"),
                                      QStringLiteral("boData"), QStringLiteral("boChanged"), QStringLiteral("boLoading")};
    return names;
}

QString unknownKindMessage(const QString& className, const QString& path, const PropInfo& p)
{
    return QStringLiteral("Objekti \"%1\" välja \"%2\" lugemisel tundmatu andmetüüp!\r\n(%3: %4 [%5])")
        .arg(className, path, p.name, p.typeName, propKindName(p.kind));
}

}  // namespace

// --- type information

const BOClassInfo& TBOBase::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOBase"), nullptr,
        PropertyTable(nullptr, {
            prop::integer("ID", &TBOBase::GetID),
            prop::enumeration("State", QStringLiteral("TBOState"), stateNames(), &TBOBase::GetState),
            prop::dateTime("Timestamp", &TBOBase::GetTimestamp),
        }),
        {}};
    return info;
}

const BOClassInfo& TBORegister::staticClass()
{
    // The table is linked to the parent's by pointer, which stays good because both are
    // function-local statics that live until the program ends.
    static const BOClassInfo info{
        QStringLiteral("TBORegister"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("Name", &TBORegister::GetName, &TBORegister::SetName),
        }),
        {}};
    return info;
}

// --- state machine

TBOBase::~TBOBase()
{
    // A list or item that the caller still holds outlives its owner: it must stop pointing here.
    for (TOwnerLink* link = std::exchange(m_ownerLinks, nullptr); link;) {
        // Each link is cut from its owner and from the chain in one pass; the next pointer is read
        // and cleared together, so no detached link still refers to a neighbour.
        link->m_owner = nullptr;
        link = std::exchange(link->m_next, nullptr);
    }
}

void TBOBase::initialize()
{
    if (m_state != boNew)
        SetEmpty();
}

void TBOBase::SetEmpty()
{
    // The common fields are reset before DoSetEmpty, where a derived class clears its own, as
    // TBORegister does with its name.
    m_state = boNew;
    m_id = 0;
    m_timestamp = EmptyDate;
    m_rowVersion = 0;
    DoSetEmpty();
}

void TBOBase::SetID(TBOID id)
{
    // SetEmpty must come first: it zeroes the ID and sets boNew, so it would wipe both values
    // assigned below.
    SetEmpty();
    m_id = id;
    m_state = boID;
}

void TBOBase::SetIDState(TBOID id, TBOState state)
{
    // Unlike SetID, this leaves the other fields as they are.
    m_id = id;
    m_state = state;
}

void TBOBase::Load(TBOID id)
{
    // Two cases load: a reference that has an ID, where the argument is not used, and a new object
    // given a nonzero ID. A call in boData or boChanged returns at once, so edits are not
    // overwritten.
    const bool reference = m_state == boID && m_id != 0;
    const bool newWithId = m_state == boNew && id != 0;
    if (!reference && !newWithId)
        return;
    if (m_id == 0)
        m_id = id;
    // While the state is boLoading, BeforeGetProperty starts no second load and AfterSetProperty
    // does not mark the object as changed.
    m_state = boLoading;
    try {
        opfService().LoadBO(this);
    } catch (...) {
        // Left in boLoading the object would never save its edits again.
        m_state = boID;
        throw;
    }
    m_state = boData;
}

void TBOBase::BeforeGetProperty()
{
    // Data is fetched on first read: SetID(7) touches no database, and the first getter that calls
    // this loads row 7. Later calls find boData and do nothing.
    if (m_state == boID)
        Load(m_id);
}

void TBOBase::AfterSetProperty()
{
    // A new object stays boNew, which Save accepts as well, and values set during loading leave no
    // mark.
    if (m_state == boData)
        m_state = boChanged;
}

void TBOBase::SetStrProp(QString& field, const QString& value)
{
    BeforeSetProperty();
    // The comparison uses the trimmed value, so input that differs just in what TrimControls
    // removes does not make the object changed.
    const QString v = TrimControls(value);
    if (v != field) {
        field = v;
        AfterSetProperty();
    }
}

void TBOBase::SetDateProp(TDateTime& field, TDateTime value)
{
    BeforeSetProperty();
    // The time of day is dropped before comparing. Zero and -700000 both count as no date and
    // become EmptyDate ahead of the range check; a date that fails it throws before the field is
    // touched.
    TDateTime v = dateOf(value);
    if (v == 0 || v == -700000)
        v = EmptyDate;
    // Nothing outside years 1..9999 is kept: it could neither be stored nor read back.
    if (!isDateInRange(v))
        throw EBOError(dateOutOfRangeMessage());
    if (v != field) {
        field = v;
        AfterSetProperty();
    }
}

bool TBOBase::sameObject(IBOBase* a, IBOBase* b)
{
    // As the original compares references: IsSameBO, so that none over none still counts as a change;
    // unsaved objects (ID 0) are the same only when they are the very same object.
    if (a && a == b)
        return true;
    if (!a || !b || a->GetID() == 0 || b->GetID() == 0)
        return false;
    return IsSameBO(a, b);
}

void TBOBase::Delete()
{
    opfService().DeleteBO(this);
}

void TBOBase::Refresh()
{
    // DoRefresh runs while the old data is still there. SetID then empties the object and leaves a
    // reference, so the next read loads the row again; the ID survives SetEmpty because it is
    // passed by value.
    DoRefresh();
    SetID(m_id);
}

void TBOBase::Save()
{
    // A bare reference or unchanged data has nothing to write, so saving it opens no transaction
    // and runs no validation.
    if (m_state != boNew && m_state != boChanged)
        return;
    // The checks of validation, the key and the row in one transaction: none can see a state the others
    // did not.
    const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
    Validate();
    opfService().SaveBO(this);
    // If Validate or SaveBO throws, this is not reached and the work object is destroyed
    // uncommitted.
    work->commit();
}

void TBOBase::Validate()
{
    DoValidate();
}

// The base version asks Validate and ignores the list. A class whose DoValidate calls
// ValidateWithErrorList must override IsValid, as TBORegister does; otherwise the two would call
// each other without end.
bool TBOBase::IsValid(IBOErrorList*)
{
    try {
        Validate();
        return true;
    } catch (...) {
        return false;
    }
}

void TBOBase::Assign(IBOBase*)
{
    throw EBOError(QStringLiteral("Method %1.Assign is not implemented").arg(BOClass().name));
}

void TBOBase::Clone(IBOBase*)
{
    throw EBOError(QStringLiteral("Method %1.Clone is not implemented").arg(BOClass().name));
}

QString TBOBase::Description()
{
    return QStringLiteral("%1: %2 State: %3").arg(BOClass().name).arg(m_id).arg(stateNames().value(m_state));
}

QString TBOBase::BOName()
{
    return BOClass().name;
}

Ref<IBOErrorInfo> TBOBase::CreateErrInf(const QString& text, TBOErrorKind kind, int code)
{
    return makeRef<TBOErrorInfo>(this, kind, text, code);
}

void TBOBase::ValidationError(const QString& text, TBOErrorKind kind)
{
    // For bekRequired the text is a property name, which is put into the message and kept in the
    // exception; for the other kinds it is the finished message.
    switch (kind) {
    case bekRequired: {
        EBOValidateError e = EBOValidateError::CreateBOPropErr(nullptr, text, QStringLiteral("\"%1\" ei tohi olla väärtustamata").arg(text));
        throw e;
    }
    case bekMessage:
    case bekDuplicate:
        throw EBOValidateError(text);
    }
}

void TBOBase::ValidateWithErrorList()
{
    // The exception takes a reference to this list, so a catcher can still read the separate
    // entries after this method is left.
    Ref<IBOErrorList> errors = makeRef<TBOErrorList>();
    if (!IsValid(errors))
        throw EBOValidateError::CreateBOErrList(errors);
}

bool TBOBase::CheckForDublicate(const QString& filter)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetBOGUID(), true);
    list->Load(filter, QString(), false);
    // The object's own row is no duplicate: with ID 5, a result of row 5 alone gives false, rows 5
    // and 9 give true. An unsaved object has ID 0, so a stored row with any other ID counts.
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItem(i)->GetID() != m_id)
            return true;
    return false;
}

IOPFFilterBuilder* TBOBase::GetFilterBuilder()
{
    return opfService().GetFilterBuilder();
}

// --- properties by name

PropValue TBOBase::getProperty(const QString& name)
{
    const PropInfo* p = BOClass().properties.find(name);
    if (!p)
        throw EBOError(QStringLiteral("Tundmatu property \"%1\"").arg(name));
    return p->get(*this);
}

void TBOBase::setProperty(const QString& name, const PropValue& value)
{
    const PropInfo* p = BOClass().properties.find(name);
    if (!p)
        throw EBOError(QStringLiteral("Tundmatu property \"%1\"").arg(name));
    if (!p->set)
        throw EBOError(QStringLiteral("Property \"%1\" on ainult loetav").arg(name));
    p->set(*this, value);
}

QString TBOBase::AsString(const QString& propPath)
{
    return propertyText(propPath, QString(), false);
}

QString TBOBase::PropAsText(const QString& propName, const QString& format)
{
    return propertyText(propName, format, true);
}

// AsString (display = false) and PropAsText (display = true) differ in dates, the starting result and
// the messages about dotted paths.
QString TBOBase::propertyText(const QString& path, const QString& format, bool display)
{
    const BOClassInfo& cls = BOClass();
    // The whole path is tried as a property name before it is split at a dot. A value that the
    // codec cannot turn into text raises the unknown-kind error.
    if (const PropInfo* p = cls.properties.find(path)) {
        const PropValue v = p->get(*this);
        if (const std::optional<QString> text = display ? codec::toDisplayText(*p, v, format) : codec::toText(*p, v))
            return *text;
        throw EBOError(unknownKindMessage(cls.name, path, *p));
    }

    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        throw EBOError(QStringLiteral("Tundmatu property \"%1\"").arg(path));
    const QString first = path.left(dot);
    const PropInfo* p = cls.properties.find(first);
    if (!p) {
        if (display)
            throw EBOError(QStringLiteral("Tundmatu property \"%1\" parameetris \"%2\"").arg(first, path));
        throw EBOError(QStringLiteral("Tundmatu 1 leveli property \"%1\" parameetris \"%2\"").arg(first, path));
    }
    // Only a reference can be followed further. For a plain property, PropAsText throws, while
    // AsString gives the path back unchanged: "Name.X" yields "Name.X".
    if (p->kind != PropKind::Interface) {
        if (display)
            throw EBOError(QStringLiteral("Tundmatu property liik \"%1\": %2\" parameetris \"%3\"")
                               .arg(first, propKindName(p->kind), path));
        return path;
    }
    // The rest of the path goes to the referenced object, so "A.B.C" asks the object in A for
    // "B.C". That step uses AsString, so the format is not passed on; an empty reference gives an
    // empty text.
    const Ref<IBOBase> bo = codec::refOf(p->get(*this));
    return bo ? bo->AsString(path.mid(dot + 1)) : QString();
}

// --- TBORegister

QString TBORegister::Description()
{
    return GetName();
}

void TBORegister::DoSetEmpty()
{
    m_name.clear();
}

// The list must not be null. Both checks run, so one call can report two entries, and entries
// already in the list on arrival also make the result false.
bool TBORegister::IsValid(IBOErrorList* errors)
{
    // A name of blanks names nothing.
    if (GetName().trimmed().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekRequired));
    if (CheckForDublicate(GetFilterBuilder()->EqualNames(QStringLiteral("[Name]"), GetName())))
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekDuplicate));
    return errors->GetCount() == 0;
}

void CheckRegisterNameLength(TBORegister& bo, IBOErrorList* errors)
{
    // The length is in UTF-16 units, and a name of exactly NameLength passes. The result shows
    // just in the list, so the caller has to look there.
    const qsizetype length = bo.GetName().size();
    if (length > TOPFFireBirdFilterBuilder::NameLength)
        errors->Add(makeRef<TBOErrorInfo>(&bo, bekMessage,
                                          QStringLiteral("%1: nimi on liiga pikk (%2 märki, lubatud kuni %3)!")
                                              .arg(bo.BOName())
                                              .arg(length)
                                              .arg(TOPFFireBirdFilterBuilder::NameLength)));
}

void TBORegister::DoValidate()
{
    ValidateWithErrorList();
}

// --- errors

TBOErrorInfo::TBOErrorInfo(IBOBase* bo, TBOErrorKind kind, const QString& text, int code)
    : m_bo(bo), m_kind(kind), m_text(text), m_code(code)
{
}

// For bekRequired and bekDuplicate the stored text is a property name. The duplicate message reads
// that property when asked, so it shows the object's value at that moment.
QString TBOErrorInfo::GetMessage()
{
    switch (m_kind) {
    case bekRequired:
        return QStringLiteral("\"%1\" ei tohi olla väärtustamata").arg(m_text);
    case bekMessage:
        return m_text;
    case bekDuplicate:
        return QStringLiteral("Selline %1 juba on andmebaasis! (%2=%3)")
            .arg(m_bo ? m_bo->BOName() : QString(), m_text, m_bo ? m_bo->AsString(m_text) : QString());
    }
    return m_text;
}

Ref<IBOErrorInfo> TBOErrorList::GetItem(int index)
{
    // An index outside the list gives an empty reference, not an exception.
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)];
}

QString TBOErrorList::GetMessagesAsText()
{
    QString s;
    for (const auto& e : m_items)
        s += e->GetMessage() + QStringLiteral("\r\n");
    return s;
}

// --- exceptions

QString EBOError::withObject(IBOBase* bo, const QString& message)
{
    if (!bo)
        return message;
    return QStringLiteral("%1\r\n\r\nState: %2; ID: %3;").arg(message, bo->AsString(QStringLiteral("State")),
                                                              bo->AsString(QStringLiteral("ID")));
}

EBOError EBOError::CreateBOErr(IBOBase* bo, const QString& message)
{
    return EBOError(bo, withObject(bo, message));
}

EBOValidateError EBOValidateError::CreateBOErrList(IBOErrorList* errors)
{
    if (!errors)
        return EBOValidateError(nullptr, QStringLiteral("EBOValidateError.CreateBOErrList"));
    // The message text is fixed here; entries added to the list later appear in errors() but not
    // in the message.
    EBOValidateError e(nullptr, errors->GetMessagesAsText());
    e.m_errors = errors;
    return e;
}

EBOValidateError EBOValidateError::CreateBOPropErr(IBOBase* bo, const QString& propName, const QString& message)
{
    EBOValidateError e(bo, withObject(bo, message));
    e.m_propName = propName;
    return e;
}

QUuid boTypeGuid(bool extension, quint8 number)
{
    // The extension flag fills the first byte of the last group and the number its last byte: true
    // with 10 ends in BEA1-10000000000A.
    return QUuid(0x21DBC50A, 0xE118, 0x4FC5, 0xBE, 0xA1, extension ? 0x10 : 0x00, 0, 0, 0, 0, number);
}

QString guidToString(const QUuid& guid)
{
    // QUuid writes its hex digits in lower case, hence the conversion.
    return guid.toString(QUuid::WithBraces).toUpper();
}
