#pragma once
// A framework header that reaches a program type: the layer check must refuse it.
#include "domain/BORegistrid.h"
