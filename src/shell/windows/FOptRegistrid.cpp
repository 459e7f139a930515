/*
 * Builds a page with a single two-way choice, personal code or payroll number, bound by name to
 * the system setting IsikukoodiksOnExtID.
 */
#include "shell/windows/FOptRegistrid.h"

#include "forms/base/FieldBinder.h"

#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFOptRegistridWnd::TFOptRegistridWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptRegistridWnd"));
    TFieldBinder& f = Fields();
    f.SystemSettings();
    Group(QStringLiteral(" Töötaja "), QStringLiteral("GBTootaja"));
    f.Form()->addRow(new QLabel(QStringLiteral("Töötaja identifitseerimiseks kasuta"), this));
    TRadioChoice* valik = f.Choice(QStringLiteral("RBIsikukoodiks"), {}, QStringLiteral("IsikukoodiksOnExtID"),
                                   {QStringLiteral("isikukoodi"), QStringLiteral("tabelinumbrit")});
    // The buttons are numbered in the order of the captions above, so 0 is the personal code and 1
    // the payroll number.
    RBIsikukood = valik->Button(0);
    RBIsikukood->setObjectName(QStringLiteral("RBIsikukood"));
    RBTabNr = valik->Button(1);
    RBTabNr->setObjectName(QStringLiteral("RBTabNr"));
    PageLayout()->addStretch(1);
}
