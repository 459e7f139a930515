/*
 * Builds a page of system settings for the remote-support server and port and one import choice,
 * each bound by its property name. After the base's own validation it adds one rule: for DOROROZO
 * the page is not valid while the server is empty.
 */
#include "shell/windows/FOptKelmo.h"

#include "domain/RunGlobals.h"
#include "forms/base/FieldBinder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFOptKelmoWnd::TFOptKelmoWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptKelmoWnd"));
    TFieldBinder& f = Fields();
    f.SystemSettings();
    Group(QStringLiteral(" Kaughooldus "), QStringLiteral("GBKaughooldus"));
    EServer = f.Text(QStringLiteral("EServer"), QStringLiteral("&Server"), QStringLiteral("KaughooldusAddr"));
    EPort = f.Text(QStringLiteral("EPort"), QStringLiteral("&Port"), QStringLiteral("KaughooldusPort"));
    EPort->setMaximumWidth(80);
    Group(QStringLiteral(" Import "), QStringLiteral("GBImport"));
    ChBImpPuudubATP = f.Check(QStringLiteral("ChBImpPuudubATP"),
                              QStringLiteral("Impordi puudumised ainult graafikus olevatele tööpäevadele"),
                              QStringLiteral("ImpPuudumisedAinultTooP"));
    PageLayout()->addStretch(1);
}

bool TFOptKelmoWnd::CfgInfoIsValid()
{
    if (!TFBaseSetingsWnd::CfgInfoIsValid())
        return false;
    // Blanks count as empty: a server of two spaces trims to nothing and is refused.
    if (!CurrentUserIsDOROROZO() || !EServer->text().trimmed().isEmpty())
        return true;
    SayFieldEmpty(QStringLiteral("Server"), EServer);
    return false;
}
