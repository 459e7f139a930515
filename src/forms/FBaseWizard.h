#pragma once
// The wizard base for one month and an optional filter object (unit, department, team, job title,
// project, regime or saved filter): a QWizard whose save page always comes last.

#include "forms/FBaseDlg.h"
#include "opf/BOList.h"
#include "opf/TDateTime.h"

class QLineEdit;
class QWizard;
class QWizardPage;

class TFBaseWizardDlgWnd : public TFBaseDlgWnd {
    Q_OBJECT
public:
    TFBaseWizardDlgWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    virtual int GetAasta() const { return m_aasta; }
    virtual int GetKuu() const { return m_kuu; }
    Ref<IBOBase> GetFilterBO() const { return m_filterBO; }
    TDateTime GetBOMDate() const;
    TDateTime GetEOMDate() const;
    // The contracts of the wizard month that the filter object selects by its type; none for none or
    // another type.
    Ref<IBOList> DoGetFiltriToolepingud(IBOBase* filterBO) const;

    QWizard* WizardObj() const { return m_wizard; }
    QWizardPage* WPEsileht() const { return m_wpEsileht; }
    QWizardPage* WPSave() const { return m_wpSave; }
    // Adds a page of the subclass; its place is before the save page whatever the order of calls.
    int AddPage(QWizardPage* page);

    // An information box giving why the current page cannot be left; the page stays.
    void CantLeavePage(const QString& message);
    // Minutes typed into a masked field: hours and minutes with the hours-and-minutes format; otherwise
    // a number whose integer part counts hours and whose fraction times 100 counts minutes (8.30 = 510).
    static int GetTimeAsMinutesFromCXE(const QLineEdit* edit);

    void setVisible(bool visible) override;
    // Asked when the save page is finished: false keeps the wizard open on it (after saying why).
    virtual bool CanFinish() { return true; }
    // Runs each time the save page is entered, before it shows.
    virtual void DoEnterSavePage() {}

private:
    void moveSavePageLast();
    void setHelpButton(bool shown);

    int m_aasta;
    int m_kuu;
    Ref<IBOBase> m_filterBO;
    QWizard* m_wizard = nullptr;
    QWizardPage* m_wpEsileht = nullptr;
    QWizardPage* m_wpSave = nullptr;
};
