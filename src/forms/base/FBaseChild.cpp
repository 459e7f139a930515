/*
 * Places a window inside a host widget's layout, or leaves it on its own when there is no host.
 * The host also decides the settings section, which is built from the classes around the window,
 * and may veto operations through a handler.
 */
#include "forms/base/FBaseChild.h"

#include "opf/OPFGlobal.h"

#include <QLayout>
#include <QVBoxLayout>

TFBaseChildWnd::TFBaseChildWnd(QWidget* host) : TFBaseFormWnd(host), m_host(host)
{
    if (!host)
        return;
    setWindowFlags(Qt::Widget);
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
    // A host already on screen shows the new child once it is fully constructed; a hidden host shows
    // it together with itself.
    if (host->isVisible())
        QMetaObject::invokeMethod(this, &QWidget::show, Qt::QueuedConnection);
}

QString TFBaseChildWnd::GetIniSectionName() const
{
    if (!m_host)
        return TFBaseFormWnd::GetIniSectionName();
    // The host chain from the outermost window down to the host, then the window itself.
    QStringList chain;
    // The walk stops after the first real window. A page in a dialog gives user\Dialog\Page\Class,
    // with any widgets between them included, so moving or renaming a host changes where settings
    // are looked up.
    for (const QWidget* w = m_host; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(QString::fromLatin1(w->metaObject()->className()));
    QString section = FormUserName() + QLatin1Char('\\');
    for (const QString& name : chain)
        section += name + QLatin1Char('\\');
    return section + QString::fromLatin1(metaObject()->className());
}

bool TFBaseChildWnd::CanPerformOperationWithBO(quint8 operation, const QUuid& type, IBOBase* bo) const
{
    bool allowed = true;
    // The handler takes the object before the type, the reverse of this method's own order.
    if (m_canPerform)
        m_canPerform(operation, bo, type, allowed);
    return allowed;
}

QString TFBaseChildWnd::MakeMinsToTimeStr(int minutes) { return MinsToTimeStr(minutes, FormTimeFormat()); }

QString TFBaseChildWnd::FormatMinutes(int minutes) { return MakeMinsToTimeStr(minutes); }

Ref<IBOBase> TFBaseChildWnd::CreateEmptyBO(const QUuid& type) { return opfService().CreateNewBO(type); }

void TFBaseChildWnd::SetEnabledState(const QList<QWidget*>& controls, bool enabled)
{
    for (QWidget* w : controls)
        if (w)
            w->setEnabled(enabled);
}

void TFBaseChildWnd::DoAfterCreate()
{
    TFBaseFormWnd::DoAfterCreate();
    // The larger hint wins in each direction: 300x200 and 320x150 give 320x200. A minimum set in
    // only one direction already counts as the subclass's own.
    if (m_host && minimumSize().isNull())
        setMinimumSize(sizeHint().expandedTo(minimumSizeHint()));
}
