#pragma once
// The editor of a typical day: its name, its shift with activities and the extra pays that every use of the
// day brings (shown only to users who may see extra pays). The extra pays are kept in the day and stored
// with it.

#include "forms/editors/FNamedObject.h"

class IBOTyypPaev;
class QTabWidget;
class TFBaseBOChildListWnd;

class TFTyyppaevWnd : public TFNamedObjectWnd {
    Q_OBJECT
public:
    explicit TFTyyppaevWnd(QWidget* host = nullptr, const QUuid& type = {});

    // The check of the extra-pay dialog: the extra pay's rules, their messages joined.
    static void DoValidateTyyppaevaLisatasu(TFBaseDataWnd* editor, IBOBase* bo, QString& message, bool& ok);

    QTabWidget* PCChilds = nullptr;
    QWidget* TSVahetus = nullptr;
    QWidget* TSLisatasud = nullptr;
    TFBaseBOChildListWnd* LisatasudWnd = nullptr;

public slots:
    // The extra-pay list's actions, taken over from the list: the extra pays stay in the day until it is saved.
    void ActAddChildExecute();
    void ActAddChildUpdate(QAction* action);
    void ActEdiChildExecute();
    void ActEdiChildUpdate(QAction* action);
    void ActDelChildExecute();
    void ActDelChildUpdate(QAction* action);

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;

private:
    IBOTyypPaev* paev() const;
    bool lisatasuOigus() const;
    // The list read again from the day (the row of select chosen) and the tab's count.
    void refreshLisatasud(IBOBase* select = nullptr);
    void updateTabCaption();
    bool editLisatasu(IBOBase* lisatasu);

    bool m_readOnly = true;
    bool m_naitaLisatasud = false;
};
