#pragma once
// The base of the search dialogs: the user fills the search fields, the dialog loads the matching
// objects, and no hit, one hit or several lead to a message, the object itself or the pick list.

#include "forms/base/FBaseDlg.h"
#include "opf/BOList.h"

class TFBaseFindDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFBaseFindDlgWnd(QWidget* parent = nullptr);

    // Shows the dialog; the found (or picked) object, or none.
    Ref<IBOBase> Select();
    // "Label=value" pairs, comma-separated: each value goes into the field of the label with that
    // caption (hotkey marker and case ignored), which is then focused with the caret at the end.
    void InitDefaults(const QString& text);
    // The field of the first label with that caption, or none.
    QWidget* GetControlByLabel(const QString& caption) const;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    virtual QUuid GetBOGUID() const = 0;
    // The column spec of the pick list.
    virtual QString GetColumns() const = 0;
    // The filter in bracketed-property syntax.
    virtual QString GetFilter() const = 0;
    virtual QString GetOrderBy() const { return {}; }
    virtual Ref<IEditableBOList> CreateBOList() const;
    virtual void PrefilterBOList(IEditableBOList*) {}

    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QWidget* m_firstControl = nullptr;
};
