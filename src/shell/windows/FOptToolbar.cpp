/*
 * Binds the tool bar check boxes to settings of the user. The two kinds of month button exclude
 * each other: the previous and next buttons need the month to be changeable, the selection button
 * needs it not to be. allowChanged keeps this true on screen after a click, and the collect
 * handlers apply the same rule when saving.
 */
#include "shell/windows/FOptToolbar.h"

#include "domain/BOSysUserIntf.h"
#include "forms/base/FieldBinder.h"

#include <QCheckBox>
#include <QVBoxLayout>

TFOptToolbarWnd::TFOptToolbarWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptToolbarWnd"));
    TFieldBinder& f = Fields();
    Group(QStringLiteral(" Töökuu "), QStringLiteral("GBTookuu"));
    ChBAllowCngCurMonth = f.Check(QStringLiteral("ChBAllowCngCurMonth"), QStringLiteral("Luba muuta aktiivset töökuud"),
                                  QStringLiteral("TBarAllowMonthChange"));
    // Each month button only goes with its own choice of whether the month may change.
    ChBPNMonthBtns = f.Check(QStringLiteral("ChBPNMonthBtns"), QStringLiteral("Nupud eelmise ja järgmise kuu aktiveerimiseks"),
                             QStringLiteral("TBarChangeMonthBtns"))
                         .OnCollect([this](IBOBase* bo) {
                             // Saved as on only with the permission ticked as well, whatever state
                             // the box itself is in.
                             supports<IBOSysUser>(bo)->SetTBarChangeMonthBtns(ChBPNMonthBtns->isChecked()
                                                                              && ChBAllowCngCurMonth->isChecked());
                         });
    ChBSelMonthBtn = f.Check(QStringLiteral("ChBSelMonthBtn"), QStringLiteral("Nupp töökuu valimiseks"),
                             QStringLiteral("TBarSelectMonthBtn"))
                         .OnCollect([this](IBOBase* bo) {
                             // The opposite condition: with the month changeable this is saved as
                             // off even if the box is still ticked.
                             supports<IBOSysUser>(bo)->SetTBarSelectMonthBtn(ChBSelMonthBtn->isChecked()
                                                                             && !ChBAllowCngCurMonth->isChecked());
                         });
    f.SetForm(nullptr);
    ChBRegTootajad = f.Check(QStringLiteral("ChBRegTootajad"), QStringLiteral("Töötajate registri avamise nupp tööriistaribal"),
                             QStringLiteral("TBarToolisteRegister"));
    ChBTBFilterLabels = f.Check(QStringLiteral("ChBTBFilterLabels"), QStringLiteral("Näita filtri tööriistaribal selgitavaid silte"),
                                QStringLiteral("TBarFilterLabels"));
    PageLayout()->addStretch(1);
    // clicked comes only from the user's action, not from setChecked, so loading stored values
    // does not run the handler and untick boxes.
    connect(ChBAllowCngCurMonth, &QCheckBox::clicked, this, &TFOptToolbarWnd::allowChanged);
}

void TFOptToolbarWnd::allowChanged()
{
    const bool allow = ChBAllowCngCurMonth->isChecked();
    ChBPNMonthBtns->setEnabled(allow);
    ChBSelMonthBtn->setEnabled(!allow);
    // The box that just became disabled is also unticked. Turning the permission on, for instance,
    // frees the previous and next box and clears the selection box; turning it off again does not
    // bring that tick back.
    for (QCheckBox* b : {ChBPNMonthBtns, ChBSelMonthBtn})
        if (!b->isEnabled())
            b->setChecked(false);
}
