#pragma once
// Databases kept between benchmark runs (WEX_BENCH_CACHE) are kept under the make of the structure they were
// built with, so that a changed creation script builds them anew instead of copying one that lacks its tables.

#include "store/DBCreate.h"

#include <QHash>
#include <QString>

namespace wexbench {

inline QString structureTag()
{
    return QString::number(qHash(wexdb::structureScript()), 16);
}

}  // namespace wexbench
