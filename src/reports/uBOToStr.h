#pragma once
// The text forms of business objects that HTML report templates receive (PHP serialization in WIN1252, see
// PHPSerial.h): one function per type, each element in its fixed place, so that a template written for one
// version of the program reads the same keys in the next.

#include "opf/BOBase.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUuid>

class IBOGraafikuItm;
class IBOList;
class IBORegisterExt;
class IBOTasuliik;
class IBOTegevus;
class IBOTooLiik;
class IBOTooleping;
class IBOTooline;
class IBOVahetus;
class IBOVahetuseLiik;
class ISystemRole;
class ISystemUser;

QByteArray SysRoleToStr(ISystemRole* role);
QByteArray SysUserToStr(ISystemUser* user);
QByteArray RegisterExtToStr(IBORegisterExt* reg);
QByteArray VahetuseLiikToStr(IBOVahetuseLiik* liik);
QByteArray VahetusToStr(IBOVahetus* vahetus);
QByteArray TooliikToStr(IBOTooLiik* tooliik);
QByteArray TasuliikToStr(IBOTasuliik* tasuliik);
QByteArray TegevusToStr(IBOTegevus* tegevus);
QByteArray GraafikuItmToStr(IBOGraafikuItm* item);
QByteArray ToolineToStr(IBOTooline* tooline);
QByteArray ToolepingToStr(IBOTooleping* leping);

// The attribute names of a list's contracts, read in one statement: while an object of this class lives,
// ToolepingToStr takes a listed contract's attributes from it instead of reading each contract's own.
class TContractAttributeNames {
public:
    explicit TContractAttributeNames(IBOList* contracts);
    ~TContractAttributeNames();
    TContractAttributeNames(const TContractAttributeNames&) = delete;
    TContractAttributeNames& operator=(const TContractAttributeNames&) = delete;

    // Null when the contract is not in the list.
    const QStringList* NamesOf(TBOID contract) const;
    static const TContractAttributeNames* Active();

private:
    QHash<TBOID, QStringList> m_names;
    const TContractAttributeNames* m_previous = nullptr;
};

// The text form of any object of a list's type; none for a type without one.
using TBOSerializer = QByteArray (*)(IBOBase* bo);
// The form of a list type (the system user's included); null for other types.
TBOSerializer BOSerializerFor(const QUuid& typeGuid);
// An object's form by its type: "" for system types, "a:0:{}" for core types without a form.
QByteArray GetBOAsPHPArrayStr(IBOBase* bo);
