#pragma once
// A month preview of a composed schedule (a composition request), as the regime editor and the wizards'
// preview page show one: each date's shift a bar labelled with its mark, the dates in the user's day colours,
// and a hint that names the date, its holiday and the shift under the pointer with its work time and regime day.

#include "opf/RefCounted.h"

#include <functional>

class IBOGraafikuKoostamine;
class TGraafikuEelvaade;

// Where the owner keeps the request it shows, asked at every paint and hint; none shows an empty month.
using TKoostamiseAllikas = std::function<Ref<IBOGraafikuKoostamine>()>;

// Sets the preview's fonts as its owners show it (weekday names and week numbers in size 8, weekends in the
// user's weekend colour) and hooks its four events to the request. With eelmiseOoVahetus a date also counts an
// item when the previous date's shift runs past midnight into it (the regime editor's preview).
void SeoKoostamiseEelvaade(TGraafikuEelvaade* eelvaade, TKoostamiseAllikas graafik, bool eelmiseOoVahetus = false);
