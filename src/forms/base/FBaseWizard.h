#pragma once
// The wizard base for one month and an optional filter object (unit, department, team, job title,
// project, regime or saved filter): a QWizard whose save page always comes last.

#include "forms/base/EnglishTexts.h"
#include "forms/base/FBaseDlg.h"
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
    // The id of the page (-1 when not in the wizard) and the id of the page after an id in order (-1 after the last).
    int IdOf(const QWizardPage* page) const;
    int IdAfter(int id) const;
    // Moves the page to the place in page order (before the first page shows; the save page stays last).
    void MovePage(QWizardPage* page, int index);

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
    // Whether "Salvesta" can be pressed on the save page; SaveEnabledChanged tells the wizard it changed.
    virtual bool SaveEnabled() const { return true; }
    void SaveEnabledChanged();

protected:
    // The page flow of a subclass, asked by the wizard control. The page after the current one (-1: none):
    // by default the next in order.
    virtual int NextPageId(int currentId) const;
    // Whether Next (or Salvesta) may leave the page; the page calls CantLeavePage when it may not.
    virtual bool ValidatePage(int /*id*/) { return true; }
    // The page is about to show after Next (not after Back).
    virtual void EnterPage(int /*id*/) {}
    // The page that follows in order, as the control would go without the subclass.
    int DefaultNextId() const;
    // The year and month the wizard works on from now on.
    void SetAastaJaKuu(int aasta, int kuu)
    {
        m_aasta = aasta;
        m_kuu = kuu;
    }
    // The English forms of the pages' texts: an English user's wizard shows them (also on pages that
    // write their texts as they are entered).
    void SetEnglishTexts(const TEnglishTexts* texts) { m_english = texts; }
    void DoSetFormLanguage(TUILanguage language) override;

private:
    friend class TWizardCtrl;
    void moveSavePageLast();
    void setHelpButton(bool shown);
    // "Viimane samm": Next until the save page, or until a page refuses.
    void toLastStep();

    int m_aasta;
    int m_kuu;
    Ref<IBOBase> m_filterBO;
    QWizard* m_wizard = nullptr;
    QWizardPage* m_wpEsileht = nullptr;
    QWizardPage* m_wpSave = nullptr;
    const TEnglishTexts* m_english = nullptr;
    bool m_inEnglish = false;
};
