/*
 * Shows the last locked month and the first open month, and lets the permitted user shift the line
 * between them one month at a time. The state is one date, m_avatud; the locked month is derived
 * from it as the month before. Ava and Lukusta work out the month to change and the new open
 * month, muuda makes the lock call, and update sets labels and buttons from the result.
 * ShowAvaLukustaKuuDlg checks the right before it builds the dialog.
 */
#include "views/wizards/FDlgAvaLukustaKuu.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "opf/uAppUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Keelatud = QStringLiteral("Kuude avamine ja lukustamine on lubatud ainult kasutajale \"DOROROZO\"!");

// With no current user the pointer is null and the answer is false.
bool lubatud() { return CurrentSysUser && CurrentSysUser->IsDOROROZO(); }

QString kuuTekst(TDateTime kuu)
{
    int y = 0, m = 0, d = 0;
    decodeDate(kuu, y, m, d);
    return QStringLiteral("%1 %2").arg(y).arg(LongMonthName(m));
}

// Going through QDate carries the year: January 2024 with n = -1 gives December 2023.
TDateTime kuuNihe(TDateTime kuu, int n) { return fromQDate(toQDate(kuu).addMonths(n)); }

}  // namespace

TFDlgAvaLukustaKuuWnd::TFDlgAvaLukustaKuuWnd(QWidget* parent) : TFBaseBtnDlgWnd(parent)
{
    setWindowTitle(WizardText(QStringLiteral("Töökuu avamine / lukustamine")));
    m_lubatud = lubatud();
    auto* grid = new QGridLayout(ClientArea());
    QFont bold = font();
    bold.setBold(true);
    m_labLukus = new QLabel(ClientArea());
    m_labLukus->setObjectName(QStringLiteral("LabLukusKuu"));
    m_labLukus->setFont(bold);
    m_labAvatud = new QLabel(ClientArea());
    m_labAvatud->setObjectName(QStringLiteral("LabAvatudKuu"));
    m_labAvatud->setFont(bold);
    m_btnAva = new QPushButton(WizardText(QStringLiteral("Ava")), ClientArea());
    m_btnAva->setObjectName(QStringLiteral("BtnAva"));
    m_btnLukusta = new QPushButton(WizardText(QStringLiteral("Lukusta")), ClientArea());
    m_btnLukusta->setObjectName(QStringLiteral("BtnLukusta"));
    auto* joon = new QFrame(ClientArea());
    joon->setFrameShape(QFrame::HLine);
    joon->setLineWidth(2);
    joon->setStyleSheet(QStringLiteral("color: red; border-top: 1px solid red; border-bottom: 1px solid red;"));
    joon->setFixedHeight(4);
    grid->addWidget(new QLabel(WizardText(QStringLiteral("Lukustatud kuud")), ClientArea()), 0, 0);
    grid->addWidget(m_labLukus, 1, 0);
    grid->addWidget(m_btnAva, 1, 1);
    grid->addWidget(joon, 2, 0, 1, 2);
    grid->addWidget(new QLabel(WizardText(QStringLiteral("Avatud kuud")), ClientArea()), 3, 0);
    grid->addWidget(m_labAvatud, 4, 0);
    grid->addWidget(m_btnLukusta, 4, 1);
    grid->setColumnStretch(0, 1);
    connect(m_btnAva, &QPushButton::clicked, this, &TFDlgAvaLukustaKuuWnd::Ava);
    connect(m_btnLukusta, &QPushButton::clicked, this, &TFDlgAvaLukustaKuuWnd::Lukusta);

    const TDateTime avatud = sysOptions().GetKuuCalcParameetrid(FormToday())->GetAvatudKuu();
    // No month stored: the current month is open and there is nothing locked to open.
    m_kuudOlemas = !isEmptyDate(avatud);
    m_avatud = m_kuudOlemas ? MakeBOMDate(avatud) : MakeBOMDate(FormToday());
    // This is the class's own update, not QWidget's repaint. The labels need their text before
    // sizeHint is taken for the fixed size.
    update();
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void TFDlgAvaLukustaKuuWnd::update()
{
    m_labLukus->setText(m_kuudOlemas ? kuuTekst(kuuNihe(m_avatud, -1)) : QString());
    m_labAvatud->setText(kuuTekst(m_avatud));
    // Opening needs an earlier locked month as well as the right; locking needs just the right,
    // since the current month can be locked with no month stored.
    m_btnAva->setEnabled(m_lubatud && m_kuudOlemas);
    m_btnLukusta->setEnabled(m_lubatud);
}

void TFDlgAvaLukustaKuuWnd::muuda(TDateTime kuu, bool lukus, TDateTime uusAvatud)
{
    // Ava and Lukusta are public and can be called without the buttons, so the right is checked
    // here too.
    if (!m_lubatud) {
        ShowErrorMsg(Keelatud, this);
        return;
    }
    // Both buttons stay off during the call; the update at the end sets them again, after success
    // and after an EAppError alike.
    m_btnAva->setEnabled(false);
    m_btnLukusta->setEnabled(false);
    int y = 0, m = 0, d = 0;
    decodeDate(kuu, y, m, d);
    try {
        SetKuuLukusOlek(static_cast<quint16>(y), static_cast<quint16>(m), lukus);
        m_avatud = uusAvatud;
        m_kuudOlemas = true;
        m_muudetud = true;
    } catch (const EAppError& e) {
        ShowErrorMsg(e.userText(), this);
    }
    update();
}

void TFDlgAvaLukustaKuuWnd::Ava()
{
    if (!m_kuudOlemas)
        return;
    // With March open, February is unlocked and becomes the open month.
    const TDateTime uus = kuuNihe(m_avatud, -1);
    muuda(uus, false, uus);
}

// With March open, March is locked and April becomes the open month.
void TFDlgAvaLukustaKuuWnd::Lukusta() { muuda(m_avatud, true, kuuNihe(m_avatud, 1)); }

bool ShowAvaLukustaKuuDlg(QWidget* parent)
{
    if (!lubatud()) {
        ShowErrorMsg(Keelatud, parent);
        return false;
    }
    TFDlgAvaLukustaKuuWnd dlg(parent);
    dlg.exec();
    // The result of exec is not used: a press takes effect at once, so closing the dialog does not
    // take it back.
    return dlg.Muudetud();
}
