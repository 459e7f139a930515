#pragma once
// The ways the program opens register lists, edit dialogs and pick lists; each shows its dialog modally.

#include "forms/base/BOListModel.h"
#include "forms/base/FBaseData.h"
#include "forms/base/FBaseDataDlg.h"

// A register list over every object of the type (in the given order), edited through the editor class.
void ShowBOListDlg(const QUuid& type, const QString& spec, const TDataWndClass& editorClass,
                   TBOListModel::TCellTextFunc cellText = {}, const QString& orderBy = {});
// A register list over the given list.
void ShowEditBOListDlg(const Ref<IBOList>& list, const QString& spec, const TDataWndClass& editorClass);
// The edit dialog in collect mode: true on OK, the object then holds the user's input; nothing is saved.
bool CollectDataDlg(const Ref<IBOBase>& bo, const TDataWndClass& editorClass,
                    TFBaseDataWnd::TDataWndEvent afterShow = {}, TFBaseEditBODlgWnd::TCollectHandler handler = {});
// The edit dialog: true when the object was saved.
bool EditBO(const Ref<IBOBase>& bo, const TDataWndClass& editorClass, TFBaseDataWnd::TGetBOEvent ownerCallback = {});
// A new object of the type with the editor's defaults, edited; true and the saved object in bo, or false
// and none (the new object reverted).
bool AddNewBO(const QUuid& type, const TDataWndClass& editorClass, Ref<IBOBase>& bo,
              TFBaseDataWnd::TGetBOEvent ownerCallback = {});
// The pick dialog "Vali...": true and the chosen object in bo, or false and none.
bool SelectBOFromList(const QString& spec, const Ref<IBOList>& list, Ref<IBOBase>& bo);
