#pragma once
// The planned items of many contract months' saved plan copies, read as a set: a grid's planned hours and the
// norms of contracts whose norm is their planned hours ask every month's plan for them, and each plan would
// read its copy in statements of its own.

#include "opf/BOBase.h"

#include <vector>

class IKuuGraafikTooleping;

// Hands the approved plan of each month its planned items with their activities (those of the copy it saved;
// none where it saved none), in a fixed number of statements whatever the number of months; months whose plan
// state is not known yet or whose plan has read its items are left as they are.
void LaeSalvestatudPlaanid(const std::vector<Ref<IKuuGraafikTooleping>>& kuud);
