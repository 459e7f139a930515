#pragma once
// Driving register editors as a planner does: a register list's Add and Edit open the edit dialog, the
// step types and saves, and the dialog is closed with "Tühista" when the step left it open.

#include "forms/FBOListDlg.h"
#include "forms/FBaseDataDlg.h"
#include "forms/FDlgSelFromFilterList.h"

#include "FormsTestSupport.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace wextest {

// The shown rows of a register list, each row's cells joined by '|'.
inline QStringList listRows(TFBOListDlgWnd* dlg)
{
    QStringList texts;
    for (int row = 0; row < dlg->Proxy().rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < dlg->Proxy().columnCount(); ++col)
            cells << dlg->Proxy().index(row, col).data().toString();
        texts << cells.join(u'|');
    }
    return texts;
}

// Runs the step on the edit dialog that open() brings up (its editor as E), then closes what is left open.
template <class E>
void inEditDialog(QObject* context, const std::function<void()>& open,
                  const std::function<void(TFBaseEditBODlgWnd*, E*)>& step)
{
    bool ran = false;
    whenModal<TFBaseEditBODlgWnd>(context, [&](TFBaseEditBODlgWnd* dlg) {
        ran = true;
        auto* editor = qobject_cast<E*>(dlg->Editor());
        EXPECT_TRUE(editor) << dlg->Editor()->metaObject()->className();
        if (editor)
            step(dlg, editor);
        if (dlg->isVisible())
            dlg->BtnClose()->click();
    });
    open();
    EXPECT_TRUE(ran);
}

// The list's Add, with the step in the edit dialog.
template <class E>
void addInList(TFBOListDlgWnd* list, const std::function<void(TFBaseEditBODlgWnd*, E*)>& step)
{
    inEditDialog<E>(
        list,
        [list] {
            list->UpdateActions();
            list->Action(QStringLiteral("ActDBAdd"))->trigger();
        },
        step);
}

// The list's Edit on the row whose first cell is the text.
template <class E>
void editInList(TFBOListDlgWnd* list, const QString& firstCell, const std::function<void(TFBaseEditBODlgWnd*, E*)>& step)
{
    const QModelIndexList hits = list->Proxy().match(list->Proxy().index(0, 0), Qt::DisplayRole, firstCell, 1, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << firstCell.toStdString();
    list->VTList()->selectionModel()->setCurrentIndex(hits.first(),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    inEditDialog<E>(
        list,
        [list] {
            list->UpdateActions();
            list->Action(QStringLiteral("ActDBEdit"))->trigger();
        },
        step);
}

// Salvesta, which the dialog's rule must allow.
inline void save(TFBaseEditBODlgWnd* dlg)
{
    EXPECT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
    dlg->ActBtnSave()->trigger();
}

// Answers the pick dialog that open() brings up with the only row the filter text leaves.
inline void pickByFilter(QObject* context, const QString& filter, const std::function<void()>& open)
{
    bool ran = false;
    whenModal<TFDlgSelFromFilterListWnd>(context, [&](TFDlgSelFromFilterListWnd* dlg) {
        ran = true;
        dlg->ListWnd()->SetFilterText(filter);
        EXPECT_TRUE(pressOk(dlg)) << filter.toStdString();
    });
    open();
    EXPECT_TRUE(ran);
}

}  // namespace wextest
