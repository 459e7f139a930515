/*
 * Makes the hosted window in the client area of a button dialog and sizes the dialog to it.
 */
#include "forms/base/FDlgHost.h"

#include <QVBoxLayout>

TFDlgHostDlgWnd::TFDlgHostDlgWnd(const TChildWndClass& childClass, const QString& caption, QWidget* parent)
    : TFBaseBtnDlgWnd(parent)
{
    SetRemembersBounds(true);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_child = childClass(ClientArea());
    SetSizeAccordingTo(m_child);
}

QString TFDlgHostDlgWnd::GetIniSectionName() const
{
    // Reads m_child, so the name can be asked only after construction.
    return TFBaseBtnDlgWnd::GetIniSectionName() + QLatin1Char('\\') + QString::fromLatin1(m_child->metaObject()->className());
}
