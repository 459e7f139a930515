/*
 * Builds the page of default values for working time: the hours method, the overtime period with
 * its first month, and the standard hours method. The fields are bound by name to system settings,
 * and CfgInfoIsValid adds a check of the typed period to the base class's own.
 */
#include "shell/windows/FOptTooajad.h"

#include "domain/BOTooHMeetod.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "forms/base/FieldBinder.h"

#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>

TFTooajadOptWnd::TFTooajadOptWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FTooajadOptWnd"));
    TFieldBinder& f = Fields();
    f.SystemSettings();
    Group(QStringLiteral(" Vaikimisi parameetrid "), QStringLiteral("GBVaikimisi"));
    CETooHLiik = f.Picker(QStringLiteral("CETooHLiik"), QStringLiteral("&Töötundide meetod"), QStringLiteral("DefaultTooHLiik"),
                          IBOTooHMeetod::iid());
    SEYleHPer = f.Spin(QStringLiteral("SEYleHPer"), QStringLiteral("Ületundide &periood"), QStringLiteral("DefaultYleHPer"), 1, 12);
    CETooHLiik->SetNextFocus(SEYleHPer);
    // Combo positions run from 0 to 11 but the setting holds month numbers, so the values are
    // given explicitly: January is stored as 1, not 0.
    CBYHPAlgKuu = f.Combo(QStringLiteral("CBYHPAlgKuu"), QStringLiteral("&Algkuu"), QStringLiteral("DefaultYHPAlgKuu"),
                          SysNames().LongMonthNames)
                      .Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CBNHLiik = f.Combo(QStringLiteral("CBNHLiik"), QStringLiteral("&Norm.h. meetod"), QStringLiteral("DefaultNormHLiik"),
                       NormtundideLiikCaptions())
                   .Hint(QStringLiteral("Normtundide meetod"));
    PageLayout()->addStretch(1);
}

bool TFTooajadOptWnd::CfgInfoIsValid()
{
    // The spin keeps its value within 1..12; the text typed into it must read as one.
    const int v = SEYleHPer->text().trimmed().toInt();
    // Empty or non-numeric text turns into 0 and so fails the lower bound, while " 6 " is trimmed
    // and passes.
    return TFBaseSetingsWnd::CfgInfoIsValid() && v >= 1 && v <= 12;
}
