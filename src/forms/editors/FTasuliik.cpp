/*
 * Provides the pay type form, which adds to the register editor one check box bound to OnYletunnid
 * and a minimum window size.
 */
#include "forms/editors/FTasuliik.h"

#include "domain/BORegistrid.h"
#include "forms/base/FieldBinder.h"

TFTasuliikWnd::TFTasuliikWnd(QWidget* host, const QUuid& type) : TFRegisterExtWnd(host, type)
{
    ChBYletunnid = Fields().Check(QStringLiteral("ChBYletunnid"), QStringLiteral("Ei lähe perioodi ületundide arvestusse"),
                                  QStringLiteral("OnYletunnid"));
    setMinimumSize(320, 115);
}

QUuid TFTasuliikWnd::GetBOGUID() const { return IBOTasuliik::iid(); }
