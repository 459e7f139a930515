/*
 * Runs one modal search from preset to result. InitDefaults, if used, must come before Select,
 * because it records the field that Select extends with typed-ahead keys and DoAfterShow focuses.
 * Once accepted, Select loads a list with the subclass's filter and order and boils it down to one
 * object or an empty reference.
 */
#include "forms/base/FBaseFindDlg.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/TypeAhead.h"
#include "opf/cBOList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

TFBaseFindDlgWnd::TFBaseFindDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Otsi..."));
    ActBtnOK()->setText(QStringLiteral("Otsi"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
}

// A search can always run; subclasses may ask for a field first.
void TFBaseFindDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

Ref<IEditableBOList> TFBaseFindDlgWnd::CreateBOList() const
{
    // Read whole: the hits are shown in a list at once.
    return Ref<IEditableBOList>(makeRef<TBaseBOList>(GetBOGUID(), false).get());
}

Ref<IBOBase> TFBaseFindDlgWnd::Select()
{
    // The keys typed on after the one that opened the dialog belong to its preset field.
    if (const QString more = TTypeAhead::Take(); !more.isEmpty())
        if (auto* edit = qobject_cast<QLineEdit*>(m_firstControl)) {
            // Appended before exec(), so a preset "A" followed by the keys "nd" already reads
            // "And" when the dialog appears.
            edit->setText(edit->text() + more);
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
        }
    if (exec() != QDialog::Accepted)
        return {};
    const Ref<IEditableBOList> list = CreateBOList();
    {
        // The inner block ends the wait cursor before a message or pick list opens, and the guard
        // restores it even if loading throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        list->Load(GetFilter(), GetOrderBy(), true);
        // Runs before the count, so the hook's changes decide which of the three outcomes follows.
        PrefilterBOList(list.get());
    }
    switch (list->GetCount()) {
    case 0: ShowInfoMsg(QStringLiteral("Tingimusele vastavat kirjet ei leitud!"), this); return {};
    case 1: return list->GetItem(0);
    default: {
        Ref<IBOBase> picked;
        SelectBOFromList(GetColumns(), Ref<IBOList>(list.get()), picked);
        return picked;
    }
    }
}

// The first matching label ends the search, even if it has no buddy and the result is null.
QWidget* TFBaseFindDlgWnd::GetControlByLabel(const QString& caption) const
{
    for (QLabel* label : findChildren<QLabel*>()) {
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        if (text.compare(caption, Qt::CaseInsensitive) == 0)
            return label->buddy();
    }
    return nullptr;
}

// "Nimi=Mets,Kood" puts "Mets" into Nimi, clears Kood and leaves Kood as the field to focus, since
// the last line edit found wins. Only the first "=" splits a pair, and a value cannot contain a
// comma.
void TFBaseFindDlgWnd::InitDefaults(const QString& text)
{
    for (const QString& pair : text.split(QLatin1Char(','))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString label = eq < 0 ? pair : pair.left(eq);
        if (label.isEmpty())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(GetControlByLabel(label))) {
            edit->setText(eq < 0 ? QString() : pair.mid(eq + 1));
            m_firstControl = edit;
        }
    }
}

void TFBaseFindDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    if (auto* edit = qobject_cast<QLineEdit*>(m_firstControl); edit && edit->isEnabled()) {
        edit->setFocus();
        // With nothing selected, the next key extends the preset text instead of replacing it.
        edit->deselect();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
}

void TFBaseFindDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish) {
        ActBtnOK()->setText(QStringLiteral("Find"));
        ActBtnClose()->setText(QStringLiteral("Cancel"));
    }
}
