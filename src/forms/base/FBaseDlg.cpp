#include "forms/base/FBaseDlg.h"

#include "forms/base/TabOrder.h"
#include "opf/OPFGlobal.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QPushButton* actionButton(QAction* action, QWidget* parent)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(QStringLiteral("ActBtn").size()));
    button->setMinimumSize(75, 25);
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
        // Only a tooltip the action was given (an action without one answers its text).
        const QString tip = action->toolTip();
        button->setToolTip(tip == QString(action->text()).remove(u'&') ? QString() : tip);
    });
    return button;
}

TFBaseDlgWnd::TFBaseDlgWnd(QWidget* parent) : TFBaseFormWnd(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

Ref<IBOBase> TFBaseDlgWnd::CreateEmptyBO(const QUuid& type) { return opfService().CreateNewBO(type); }

void TFBaseDlgWnd::showEvent(QShowEvent* e)
{
    // A caption changed by the language (English captions from the shared tables) may take a letter
    // that another caption has: the later one moves. The language is set first.
    if (!e->spontaneous())
        FinishConstruction();
    MakeMnemonicsUnique(this);
    ArrangeTabOrder(this);
    TFBaseFormWnd::showEvent(e);  // posts the after-show hook, which runs before the focus check below
    QMetaObject::invokeMethod(
        this, [this] { FocusFirstInputField(this); }, Qt::QueuedConnection);
}

void TFBaseDlgWnd::SetSizeAccordingTo(QWidget* control)
{
    QSize size = control->minimumSize().expandedTo(control->minimumSizeHint());
    // What the dialog has around the control (its button panel, its toolbar) comes on top: an explicit
    // minimum replaces the layout's, which would otherwise keep them.
    if (layout())
        size = size.expandedTo(layout()->totalMinimumSize());
    setMinimumSize(size);
}

// --- Close button

TFBaseBtnDlgWnd::TFBaseBtnDlgWnd(QWidget* parent) : TFBaseDlgWnd(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("PnlClient"));
    layout->addWidget(m_client, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_pnlBtn = new QWidget(this);
    m_pnlBtn->setObjectName(QStringLiteral("PnlBtn"));
    m_pnlBtn->setFixedHeight(41);
    auto* row = new QHBoxLayout(m_pnlBtn);
    row->setContentsMargins(8, 0, 8, 0);
    // The buttons act through their actions; the box only places them.
    m_buttons = new QDialogButtonBox(m_pnlBtn);
    m_buttons->setObjectName(QStringLiteral("BtnBox"));
    row->addWidget(m_buttons);
    layout->addWidget(m_pnlBtn);

    m_actClose = new QAction(QStringLiteral("Sulge"), this);
    m_actClose->setObjectName(QStringLiteral("ActBtnClose"));
    m_btnClose = actionButton(m_actClose, m_pnlBtn);
    m_buttons->addButton(m_btnClose, QDialogButtonBox::RejectRole);
    AddOwnActions({m_actClose});
}

QPushButton* TFBaseBtnDlgWnd::AddPanelButton(QAction* action, QDialogButtonBox::ButtonRole role)
{
    auto* button = actionButton(action, m_pnlBtn);
    m_buttons->addButton(button, role);
    return button;
}

void TFBaseBtnDlgWnd::ActBtnCloseExecute()
{
    m_closedByButton = true;
    reject();
}

void TFBaseBtnDlgWnd::ActBtnCloseUpdate(QAction* action) { action->setEnabled(true); }

void TFBaseBtnDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // The button keeps its meaning: where a dialog made it "Tühista", English says Cancel, not Close.
    m_actClose->setText(m_actClose->text() == QStringLiteral("Tühista") ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

// --- OK and Cancel

TFBaseBtn2DlgWnd::TFBaseBtn2DlgWnd(QWidget* parent) : TFBaseBtnDlgWnd(parent)
{
    m_actOK = new QAction(QStringLiteral("OK"), this);
    m_actOK->setObjectName(QStringLiteral("ActBtnOK"));
    m_actOK->setEnabled(false);
    m_btnOK = AddPanelButton(m_actOK);
    m_btnOK->setDefault(true);
    BtnClose()->setAutoDefault(false);
    AddOwnActions({m_actOK});
}

void TFBaseBtn2DlgWnd::ActBtnOKExecute()
{
    SetClosedByButton(true);
    accept();
}

void TFBaseBtn2DlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(false); }

// --- check-box list

TFBaseCheckListDlgWnd::TFBaseCheckListDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    m_list = new QListWidget(ClientArea());
    m_list->setObjectName(QStringLiteral("VTList"));
    layout->addWidget(m_list);
}

void TFBaseCheckListDlgWnd::AddItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TFBaseCheckListDlgWnd::GetCheckedCount() const
{
    int count = 0;
    for (int i = 0; i < m_list->count(); ++i)
        count += m_list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

void TFBaseCheckListDlgWnd::SetCheckedStateForAllItems(bool value)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
}
