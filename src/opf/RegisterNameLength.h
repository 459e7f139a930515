#pragma once
// The length a register's name may have: the name columns and the name check's index hold this many characters.

#include "opf/BOBaseImp.h"

// A longer name gets its message here, before the database would refuse the row.
void CheckRegisterNameLength(TBORegister& bo, IBOErrorList* errors);
