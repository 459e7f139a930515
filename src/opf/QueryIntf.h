#pragma once
// The typed query list as the data manager and the mappers see it; the query model builds on it.

#include "opf/BOList.h"

class IQueryBOList : public virtual IBOList {
    WEX_INTERFACE(IQueryBOList, "{F72534C1-7C31-431D-B468-09F8A23D4BCC}")
};
