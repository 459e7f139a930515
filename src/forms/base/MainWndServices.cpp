/*
 * Keeps one process-wide pointer to the main window's services and, while none is installed, hands
 * out a default object whose year and month are taken afresh from FormToday on each call.
 */
#include "forms/base/MainWndServices.h"

#include "forms/base/FormEnv.h"

namespace {

TMainWndServices*& installed()
{
    static TMainWndServices* services = nullptr;
    return services;
}

}  // namespace

int TMainWndServices::GetAasta()
{
    int year = 0, month = 0, day = 0;
    decodeDate(FormToday(), year, month, day);
    return year;
}

int TMainWndServices::GetKuu()
{
    int year = 0, month = 0, day = 0;
    decodeDate(FormToday(), year, month, day);
    return month;
}

TMainWndServices& MainWnd()
{
    static TMainWndServices defaults;
    return installed() ? *installed() : defaults;
}

void SetMainWnd(TMainWndServices* services) { installed() = services; }
