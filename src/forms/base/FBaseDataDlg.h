#pragma once
// The dialogs around a data window: the data dialog with its toolbar of database operations (the base
// of the register lists) and the Save/Cancel dialog in which every register object is edited.

#include "forms/base/FBaseData.h"
#include "forms/base/FBaseDlg.h"

class QToolBar;

class TFBaseDataDlgWnd : public TFBaseDlgWnd {
    Q_OBJECT
public:
    // The data window is created embedded below the toolbar; firstBO (may be none) is shown when the
    // dialog is shown. Without a data window class the area below the toolbar is the subclass's.
    TFBaseDataDlgWnd(const TDataWndClass& dataWndClass, const Ref<IBOBase>& firstBO, QWidget* parent = nullptr);

    TFBaseDataWnd* DataWnd() const { return m_dataWnd; }
    QWidget* ClientHost() const { return m_host; }
    QList<QAction*> ActLDBOps() const { return m_actions; }
    QAction* Action(const QString& name) const;
    QString GetIniSectionName() const override;

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;
    // Asks about unsaved changes; false keeps the dialog open.
    bool FormCloseQuery() override;

private:
    QToolBar* m_toolbar = nullptr;
    QWidget* m_host = nullptr;
    TFBaseDataWnd* m_dataWnd = nullptr;
    QList<QAction*> m_actions;
    Ref<IBOBase> m_firstBO;
};

class TFBaseEditBODlgWnd : public TFBaseBtnDlgWnd {
    Q_OBJECT
public:
    using TCollectHandler =
        std::function<void(TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept)>;

    TFBaseEditBODlgWnd(const TDataWndClass& editorClass, TFBaseDataWnd::TDataWndEvent afterShow = {},
                       TFBaseDataWnd::TGetBOEvent ownerCallback = {}, QWidget* parent = nullptr);

    TFBaseDataWnd* Editor() const { return m_editor; }
    QAction* ActBtnSave() const { return m_actSave; }

    // Shows the object in the editor for editing, modally; true when it was saved.
    bool EditBO(const Ref<IBOBase>& bo);
    // The same, but Save only copies the controls into the object (no database, no validation) and
    // lets the handler accept or refuse; true when accepted. A cancel puts back the object's values from
    // before the dialog (TBOSnapshot).
    bool CollectData(const Ref<IBOBase>& bo, TCollectHandler handler);
    // What EditBO and CollectData do before their modal loop; for callers that show the dialog themselves.
    void PrepareEdit(const Ref<IBOBase>& bo);

    QString GetIniSectionName() const override;

public slots:
    void ActBtnSaveExecute();
    void ActBtnSaveUpdate(QAction* action);

protected:
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;
    bool FormCloseQuery() override;

private:
    void collect();

    TFBaseDataWnd* m_editor = nullptr;
    QAction* m_actSave = nullptr;
    Ref<IBOBase> m_bo;
    TFBaseDataWnd::TDataWndEvent m_afterShow;
    bool m_collecting = false;
    TCollectHandler m_collectHandler;
    bool m_closing = false;
};
