/*
 * Lets a long job poll for cancelling and pump events at a limited rate.
 */
#include "opf/Progressor.h"

#include "opf/StopRequest.h"

#include <QCoreApplication>
#include <QThread>

void TBaseProgressor::SetInfoMsg(const QString&)
{
}

void TBaseProgressor::ProccessMessages()
{
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    QThread::msleep(1);
    // Reset only after pumping, so a first call nested in an event handler still finds 0 and pumps
    // too.
    m_countdown = PumpInterval;
}

bool TBaseProgressor::GetIsCancelled() const
{
    return m_cancelled || stoprequest::Requested();
}
