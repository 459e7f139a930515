#pragma once
// Business-object interfaces and shared scalar types; every persistent thing of WEX is a business object.

#include "opf/AppError.h"
#include "opf/RefCounted.h"
#include "opf/TDateTime.h"

#include <QString>
#include <QUuid>

#include <vector>

using TBOID = qint32;  // the UID of the row; 0 = none / not stored yet
using TBOIDArray = std::vector<TBOID>;

enum TBOState : quint8 { boUnknown, boNew, boID, boData, boChanged, boLoading };
enum TBOErrorKind : quint8 { bekRequired, bekMessage, bekDuplicate };

class IBOBase;
class IBOErrorList;
class TBOBase;
struct BOClassInfo;

using TIBOArray = std::vector<Ref<IBOBase>>;

// The type GUID of a mapped business-object type: {21DBC50A-E118-4FC5-BEA1-XX00000000NN},
// XX 00 for the core types, 10 for the system (extension) types, NN the type number.
QUuid boTypeGuid(bool extension, quint8 number);
// "{21DBC50A-E118-4FC5-BEA1-00000000000A}": registry form, upper case, with braces.
QString guidToString(const QUuid& guid);

class IBOErrorInfo : public virtual RefCounted {
    WEX_INTERFACE(IBOErrorInfo, "{8CC6F883-482A-4EE4-B547-B94D71CF5898}")
public:
    virtual QString GetMessage() = 0;
    virtual Ref<IBOBase> GetBO() = 0;
    virtual int GetErrorCode() = 0;
    virtual TBOErrorKind GetErrorKind() = 0;
    virtual QString GetPropName() = 0;
};

class IBOErrorList : public virtual RefCounted {
    WEX_INTERFACE(IBOErrorList, "{3C0352C7-810F-42E4-AF58-062FEB006CC4}")
public:
    virtual int GetCount() = 0;
    virtual Ref<IBOErrorInfo> GetItem(int index) = 0;
    virtual QString GetMessagesAsText() = 0;
    virtual void Add(IBOErrorInfo* info) = 0;
    virtual void Clear() = 0;
};

class IBOBase : public virtual RefCounted {
    WEX_INTERFACE(IBOBase, "{7D76CD6C-66D8-42F1-905C-B0BA2E000000}")
public:
    virtual QUuid GetBOGUID() = 0;
    virtual TBOID GetID() = 0;
    virtual TBOState GetState() = 0;
    virtual TDateTime GetTimestamp() = 0;
    // Display text of a property or a dotted path through referenced objects; Format applies to dates.
    virtual QString PropAsText(const QString& propName, const QString& format = QString()) = 0;
    virtual QString AsString(const QString& propPath) = 0;
    virtual QString Description() = 0;
    virtual QString BOName() = 0;
    virtual bool IsValid(IBOErrorList* errors) = 0;
    virtual void Assign(IBOBase* source) = 0;
    virtual void Clone(IBOBase* source) = 0;
    virtual void Delete() = 0;
    virtual void Refresh() = 0;
    virtual void Save() = 0;
    virtual void Validate() = 0;
};

// What the data manager, the mappers and the caches need beyond IBOBase.
class IBOPersistent : public virtual IBOBase {
    WEX_INTERFACE(IBOPersistent, "{C4EC19E7-CF34-42A5-A3DA-401B13270984}")
public:
    virtual const BOClassInfo& BOClass() = 0;
    virtual TBOBase* BOObject() = 0;
    virtual int GetRefCount() = 0;
    virtual void SetID(TBOID id) = 0;
    virtual void SetTimestamp(TDateTime value) = 0;
};

class IBORegister : public virtual IBOBase {
    WEX_INTERFACE(IBORegister, "{8D2349F5-6E5E-4690-9A66-BA08B1B4D884}")
public:
    virtual QString GetName() = 0;
    virtual void SetName(const QString& value) = 0;
};

class IBORegisterExt : public virtual IBORegister {
    WEX_INTERFACE(IBORegisterExt, "{90548B18-EFBC-446F-AE2A-AB995EA88397}")
public:
    virtual QString GetExternalID() = 0;
    virtual void SetExternalID(const QString& value) = 0;
};

// --- exceptions

// An error about one business object (which may be none).
class EBOError : public EAppError {
public:
    explicit EBOError(const QString& message) : EAppError(message) {}
    // The message gets the object's state and ID appended when an object is given.
    static EBOError CreateBOErr(IBOBase* bo, const QString& message);

    Ref<IBOBase> bo() const { return m_bo; }

protected:
    EBOError(IBOBase* bo, const QString& fullMessage) : EAppError(fullMessage), m_bo(bo) {}
    static QString withObject(IBOBase* bo, const QString& message);

    Ref<IBOBase> m_bo;
};

class EBOValidateError : public EBOError {
public:
    explicit EBOValidateError(const QString& message) : EBOError(message) {}
    static EBOValidateError CreateBOErrList(IBOErrorList* errors);
    static EBOValidateError CreateBOPropErr(IBOBase* bo, const QString& propName, const QString& message);

    Ref<IBOErrorList> errors() const { return m_errors; }
    QString propName() const { return m_propName; }

private:
    EBOValidateError(IBOBase* bo, const QString& fullMessage) : EBOError(bo, fullMessage) {}
    Ref<IBOErrorList> m_errors;
    QString m_propName;
};

// A failure of the persistence layer; kind 2 with the server's error code for database errors, whose message is
// what the user reads and whose engine text is what the server said.
class EBOMngrError : public EAppError {
public:
    explicit EBOMngrError(const QString& message, int kind = 0, int code = 0, const QString& engineText = {})
        : EAppError(message), m_kind(kind), m_code(code), m_engineText(engineText)
    {
    }
    int kind() const { return m_kind; }
    int code() const { return m_code; }
    QString engineText() const { return m_engineText; }

private:
    int m_kind;
    int m_code;
    QString m_engineText;
};
