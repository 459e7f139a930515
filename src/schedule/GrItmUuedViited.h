#pragma once
// The objects a schedule item refers to that this database does not hold (a pasted item whose shift was
// renamed or retimed since the copy, or that was copied from another database; the clipboard gives such an
// item new unsaved objects carrying the copied values). The item's save resolves them in its unit of work:
// each is found among the stored objects by its values, or stored as a new copy carrying them.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "opf/BOBase.h"

#include <functional>
#include <vector>

class IBOGraafikuItm;

class TGrItmUuedViited {
public:
    explicit TGrItmUuedViited(IBOGraafikuItm* item) : m_item(item) {}
    TGrItmUuedViited(const TGrItmUuedViited&) = delete;
    TGrItmUuedViited& operator=(const TGrItmUuedViited&) = delete;

    // Inside the caller's unit of work. The shift, and each activity's work kind and pay type, take a stored
    // object of the same values, else a stored copy of theirs (under a free name when another object holds
    // theirs); a unit, department or project is taken by name, and one the database does not hold, like an
    // analytics code it does not hold, is refused (EBOValidateError) rather than stored unasked.
    void Lahenda();
    // When the unit of work failed: the item gets its own objects back (the copies' rows went with the
    // unit of work), so that it can be saved again.
    void Taasta();

private:
    IBOGraafikuItm* m_item;
    std::vector<std::function<void()>> m_taasta;
};
