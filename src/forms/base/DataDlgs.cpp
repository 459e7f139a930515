/*
 * Builds the register, edit and pick dialogs on the stack, runs them to their end and hands back
 * what the user decided. A dialog lives only as long as the call, so results leave through the
 * return value or the bo parameter.
 */
#include "forms/base/DataDlgs.h"

#include "forms/base/FBOListDlg.h"
#include "forms/pickers/FSelectListDlg.h"
#include "opf/OPFGlobal.h"

void ShowBOListDlg(const QUuid& type, const QString& spec, const TDataWndClass& editorClass,
                   TBOListModel::TCellTextFunc cellText, const QString& orderBy)
{
    TFBOListDlgWnd dlg(type, editorClass, spec, orderBy);
    dlg.SetCellTextProc(std::move(cellText));
    dlg.exec();
}

void ShowEditBOListDlg(const Ref<IBOList>& list, const QString& spec, const TDataWndClass& editorClass)
{
    TFBOListDlgWnd dlg(list, editorClass, spec);
    dlg.exec();
}

bool CollectDataDlg(const Ref<IBOBase>& bo, const TDataWndClass& editorClass, TFBaseDataWnd::TDataWndEvent afterShow,
                    TFBaseEditBODlgWnd::TCollectHandler handler)
{
    TFBaseEditBODlgWnd dlg(editorClass, std::move(afterShow));
    return dlg.CollectData(bo, std::move(handler));
}

bool EditBO(const Ref<IBOBase>& bo, const TDataWndClass& editorClass, TFBaseDataWnd::TGetBOEvent ownerCallback)
{
    TFBaseEditBODlgWnd dlg(editorClass, {}, std::move(ownerCallback));
    return dlg.EditBO(bo);
}

bool AddNewBO(const QUuid& type, const TDataWndClass& editorClass, Ref<IBOBase>& bo,
              TFBaseDataWnd::TGetBOEvent ownerCallback)
{
    bo = opfService().CreateNewBO(type);
    TFBaseEditBODlgWnd dlg(editorClass, {}, std::move(ownerCallback));
    // The defaults go in through the dialog's own editor before EditBO shows the object, so the
    // user sees them and can change them.
    dlg.Editor()->SetupDefaultBOValues(bo.get());
    if (dlg.EditBO(bo))
        return true;
    // The revert needs the object, so it comes before the reset that leaves the caller with an
    // empty reference.
    bo->Refresh();
    bo.reset();
    return false;
}

bool SelectBOFromList(const QString& spec, const Ref<IBOList>& list, Ref<IBOBase>& bo)
{
    TFSelectListDlgWnd dlg(list, spec);
    bo = dlg.Select();
    return static_cast<bool>(bo);
}
