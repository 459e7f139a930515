#pragma once
// The planned items of many contract months' saved plan copies, read as a set: a grid's planned hours and the
// norms of contracts whose norm is their planned hours ask every month's plan for them, and each plan would
// read its copy in statements of its own.

#include "opf/BOBase.h"

#include <vector>

class IKuuGraafikTooleping;

// Hands the approved plan of each month that has a copy of its own saved its planned items with their
// activities, in a fixed number of statements whatever the number of months; months whose plan state is not
// known yet, whose plan has no copy or has read it are left as they are.
void LaeSalvestatudPlaanid(const std::vector<Ref<IKuuGraafikTooleping>>& kuud);
