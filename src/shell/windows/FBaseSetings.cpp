#include "shell/windows/FBaseSetings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TFBaseSetingsWnd::TFBaseSetingsWnd(QWidget* host) : TFBaseChildWnd(host) {}

QVBoxLayout* TFBaseSetingsWnd::PageLayout()
{
    if (!m_layout) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(8, 8, 8, 8);
    }
    return m_layout;
}

QFormLayout* TFBaseSetingsWnd::Group(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    PageLayout()->addWidget(box);
    return new QFormLayout(box);
}

QVBoxLayout* TFBaseSetingsWnd::GroupColumn(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    PageLayout()->addWidget(box);
    return new QVBoxLayout(box);
}
