#pragma once
// What the filter dialogs offer: the main objects of a condition, the properties of each object and the
// operations of each property, as sets over the engine's enumerations, and the tables of the saved filter,
// the schedule marking and the contract condition on activities.

#include "opf/EnumSet.h"
#include "schedule/uFilterTyps.h"

#include <QString>

class TMaskEdit;

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

using TFilterObjSet = TEnumSet<TFilterItemObj, quint8>;
using TFilterPropSet = TEnumSet<TQFIProperty, quint64>;
using TFilterOpSet = TEnumSet<TQFIOperation, quint16>;

// How a nested dialog asks its opener's tables; an unset one offers nothing.
using TAllowedPropsFunc = std::function<TFilterPropSet(TFilterItemObj obj)>;
using TAllowedOpsFunc = std::function<TFilterOpSet(TFilterItemObj obj, TQFIProperty prop)>;

// The operation sets the tables are written in.
namespace FilterOps {
inline const TFilterOpSet E{foEqual, foNotEq};
inline const TFilterOpSet EN{foEqual, foNotEq, foNULL, foNotNULL};
inline const TFilterOpSet EC{foEqual, foNotEq, foLT, foGT};
inline const TFilterOpSet N{foNULL, foNotNULL};
inline const TFilterOpSet ENS{foEqual, foNotEq, foNULL, foNotNULL, foStarting};
inline const TFilterOpSet ES{foEqual, foNotEq, foStarting};
// A property whose value is a condition on activities: offered, with no operation of its own.
inline const TFilterOpSet SubCondition{};
}  // namespace FilterOps

// The properties of one object with the operations they allow.
struct TFilterTableRow {
    TFilterItemObj obj;
    std::vector<TQFIProperty> props;
    TFilterOpSet ops;
};

// The objects' properties and their operations; what no row names is not offered.
class TFilterTable {
public:
    TFilterTable(std::initializer_list<TFilterTableRow> rows);

    TFilterPropSet Properties(TFilterItemObj obj) const;
    TFilterOpSet Operations(TFilterItemObj obj, TQFIProperty prop) const;

private:
    struct Entry {
        TFilterItemObj obj;
        TQFIProperty prop;
        TFilterOpSet ops;
    };
    std::vector<Entry> m_entries;
};

// The saved view filter's and the schedule marking's tables.
const TFilterTable& SavedFilterTable();
const TFilterTable& MarkingTable();
// The condition on a contract's activities (properties 13 and 14 of a contract condition).
const TFilterTable& ContractActivityTable();

// Whether the property's value is a condition on activities.
inline bool isSubConditionProp(TQFIProperty prop) { return prop == fipKoikTood || prop == fipLeidubToo; }
// Whether the property's value is a business object, chosen in the object picker.
bool isObjectValueProp(TQFIProperty prop);
// The mask of a value typed as text, where the condition dialog and the parameter dialog share it: the load,
// the personal code, the door card, the sum and the clock times (in the locale's decimal separator); empty
// for the other properties.
QString FilterValueMask(TQFIProperty prop);
// The value of the property typed in a masked field: the minutes of a duration (in the user's time format)
// or of a clock time, the load as a real, a code as text. An empty or unfinished text is no value (a typed
// 0 is one); the sum has none.
TFilterValue FilterValueOfText(TQFIProperty prop, const TMaskEdit* edit);
