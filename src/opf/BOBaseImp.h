#pragma once
// TBOBase: the state machine every business object shares (lazy load, change mark, save, delete), the
// named register base and the validation-error objects.
//
// A change here reaches every business object of the program: it comes with a test.

#include "opf/BOBase.h"
#include "opf/BOField.h"
#include "opf/BOProperty.h"
#include "opf/OwnerLink.h"

#include <cmath>
#include <type_traits>
#include <vector>

class IOPFFilterBuilder;

// Declares the class's type information; the .cpp defines staticClass().
#define WEX_BO_CLASS(Class)                                          \
public:                                                              \
    static const BOClassInfo& staticClass();                         \
    const BOClassInfo& BOClass() override { return staticClass(); }

// A business object created by its class directly (the data manager makes its own the same way).
template <class T, class... A>
Ref<T> newBO(A&&... args)
{
    Ref<T> bo(new T(std::forward<A>(args)...));
    bo->initialize();
    return bo;
}

// The factory of a concrete class for its BOClassInfo.
template <class T>
std::function<Ref<TBOBase>()> boFactory()
{
    return [] { return Ref<TBOBase>(newBO<T>().get()); };
}

class TBOBase : public virtual IBOPersistent {
    WEX_BO_CLASS(TBOBase)
public:
    // IBOBase
    TBOID GetID() override { return m_id; }
    TBOState GetState() override { return m_state; }
    TDateTime GetTimestamp() override { return m_timestamp; }
    QString PropAsText(const QString& propName, const QString& format = QString()) override;
    QString AsString(const QString& propPath) override;
    QString Description() override;
    QString BOName() override;
    bool IsValid(IBOErrorList* errors) override;
    void Assign(IBOBase* source) override;
    void Clone(IBOBase* source) override;
    void Delete() override;
    void Refresh() override;
    void Save() override;
    void Validate() override;

    // IBOPersistent
    TBOBase* BOObject() override { return this; }
    int GetRefCount() override { return refCount(); }
    void SetID(TBOID id) override;
    void SetTimestamp(TDateTime value) override { m_timestamp = value; }

    // Second phase of construction (virtual calls are safe here): empties a fresh object to boNew.
    void initialize();
    // Loads through the data manager: only in boID with an ID, or boNew with a non-zero argument.
    void Load(TBOID id);
    // State boNew, ID 0, no timestamp, subclass fields reset.
    void SetEmpty();
    // Sets both fields with no other effect (loaders).
    void SetIDState(TBOID id, TBOState state);

    // The published property's value / a write through its setter, by name (EBOError when unknown).
    PropValue getProperty(const QString& name);
    void setProperty(const QString& name, const PropValue& value);

    // Read access without loading, for the class's own getters (ID, State, Timestamp).
    TBOID id() const { return m_id; }
    TBOState state() const { return m_state; }
    // The version of the row the object was read from (the number of the transaction that wrote it), for the
    // mappers: a save of a row another workstation wrote since is refused. 0 when unknown (no check).
    qint64 rowVersion() const { return m_rowVersion; }
    void setRowVersion(qint64 version) { m_rowVersion = version; }

    // A child list of this object changed: the same mark as a property change.
    void AfterSetPropertyFromList() { AfterSetProperty(); }

protected:
    TBOBase() = default;
    // Clears the owner links that still point here (lists and items that outlive this object).
    ~TBOBase() override;

    virtual void DoRefresh() {}
    virtual void DoSetEmpty() = 0;
    virtual void DoValidate() = 0;

    // Every getter runs this first: loads an object that is only a reference (boID).
    void BeforeGetProperty();
    // Every setter runs this first: a reference (boID) is loaded before a value is set, or its next read would
    // load the row over the new value and a save would skip it.
    void BeforeSetProperty() { BeforeGetProperty(); }
    // Every setter runs this after a real change: a loaded object becomes boChanged.
    void AfterSetProperty();
    // Trimmed; stored (and marked) only when it differs.
    void SetStrProp(QString& field, const QString& value);
    // Time part dropped; 0 and -700000 become the empty date; EBOError for a date outside years 1..9999.
    void SetDateProp(TDateTime& field, TDateTime value);
    // Plain fields: stored and marked only when the value differs. A floating-point value that is no finite
    // number is refused (EBOError): it would never compare equal and could reach an SQL text.
    template <class T>
    bool SetProp(T& field, const T& value)
    {
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value))
                throw EBOError(notANumberMessage(QStringLiteral("Väärtus")));
        BeforeSetProperty();
        if (field == value)
            return false;
        field = value;
        AfterSetProperty();
        return true;
    }
    // References are compared as business objects (type and ID; unsaved objects by identity); setting
    // none over none counts as a change. The field is a Ref<I>, or a TOwnerRef<I> for the owner.
    template <class Field, class I>
    bool SetRefProp(Field& field, I* value)
    {
        BeforeSetProperty();
        if (sameObject(field.get(), value))
            return false;
        field = value;
        AfterSetProperty();
        return true;
    }

    Ref<IBOErrorInfo> CreateErrInf(const QString& text, TBOErrorKind kind, int code = 0);
    // DoValidate of the classes that collect their findings: IsValid into a new list, raised when not empty.
    void ValidateWithErrorList();
    // Raises EBOValidateError: bekRequired with "\"<text>\" ei tohi olla väärtustamata", others with text.
    void ValidationError(const QString& text, TBOErrorKind kind);
    // Whether another stored object of this type matches the filter.
    bool CheckForDublicate(const QString& filter);
    IOPFFilterBuilder* GetFilterBuilder();

private:
    friend class TOwnerLink;
    static bool sameObject(IBOBase* a, IBOBase* b);
    QString propertyText(const QString& path, const QString& format, bool display);

    TBOID m_id = 0;
    TBOState m_state = boUnknown;
    TDateTime m_timestamp = EmptyDate;
    qint64 m_rowVersion = 0;
    // The links that point here, chained through the links themselves (most objects have none or one or two:
    // a list of their own would cost more than they do). Not owning; each link removes itself when it goes first.
    TOwnerLink* m_ownerLinks = nullptr;
};

// A named record: Name is required and unique within its type (case-insensitively).
class TBORegister : public TBOBase, public virtual IBORegister {
    WEX_BO_CLASS(TBORegister)
public:
    // Kept as given (not trimmed); an equal name is no change.
    WEX_FIELD(QString, Name, m_name, SetProp)
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override;

private:
    QString m_name;
};

class TBOErrorInfo : public IBOErrorInfo {
public:
    TBOErrorInfo(IBOBase* bo, TBOErrorKind kind, const QString& text, int code = 0);
    QString GetMessage() override;
    Ref<IBOBase> GetBO() override { return m_bo; }
    int GetErrorCode() override { return m_code; }
    TBOErrorKind GetErrorKind() override { return m_kind; }
    QString GetPropName() override { return m_text; }

private:
    Ref<IBOBase> m_bo;
    TBOErrorKind m_kind;
    QString m_text;
    int m_code;
};

class TBOErrorList : public IBOErrorList {
public:
    int GetCount() override { return static_cast<int>(m_items.size()); }
    Ref<IBOErrorInfo> GetItem(int index) override;
    QString GetMessagesAsText() override;
    void Add(IBOErrorInfo* info) override { m_items.emplace_back(info); }
    void Clear() override { m_items.clear(); }

private:
    std::vector<Ref<IBOErrorInfo>> m_items;
};
