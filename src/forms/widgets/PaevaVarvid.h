#pragma once
// Colours that stored data and the user's preferences give: a stored Windows colour as a colour, and the
// colour a date is written in wherever dates are listed (public holiday, else pre-holiday day, else weekend).

#include "opf/TDateTime.h"

#include <QColor>

// A stored Windows colour value (0x00BBGGRR or a system colour) as a colour; clNone and clDefault give an
// invalid colour.
QColor WinColorToQColor(qint32 color);

// The user's colour of the date: a public holiday's, else a shortened pre-holiday day's, else a weekend's;
// invalid for an ordinary day (the list's own). Public holidays need the working-time calendar; without one
// only weekends are told apart.
QColor PaevaVarv(TDateTime kuupaev);

// The colour of a date's number in a month preview of the year and month: silver outside the month, else
// PaevaVarv. The regime editor's preview and the wizards' preview page both colour their days by it.
QColor EelvaatePaevaVarv(TDateTime kuupaev, int aasta, int kuu);
