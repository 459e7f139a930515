#include "opf/Progressor.h"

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
    m_countdown = PumpInterval;
}
