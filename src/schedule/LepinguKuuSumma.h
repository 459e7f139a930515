#pragma once
// The month sums of a contract as the schedule views and reports show them, read off the contract's month
// schedule; their texts are LepinguSummaTekst's.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/TypGrView.h"

class IKuuGraafikTooleping;

// One month sum of the contract version's month. The period sums (the period's overtime and the balances at
// the month's start and end) are set only when the contract keeps period sums; the planned hours only in a
// month with an approved plan (then the plan's hours while the schedule differs from it, else the
// schedule's); the regime only when the month has one.
TLepinguSumma GetLepinguKuuSumma(IKuuGraafikTooleping* kuuGraafik, TLepinguSummaItem item);
