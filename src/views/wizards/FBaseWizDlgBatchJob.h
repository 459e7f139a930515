#pragma once
// The base of the batch wizards: its first page asks a year, a month and which contracts (a batch kind with
// its object); a page of its own lets the planner pick contracts by hand.

#include "forms/base/FBaseWizard.h"

class QComboBox;
class QSpinBox;
class QWizardPage;
class TFSelToolepingudFilterWnd;
class TPickerEdit;

enum TBatchKind : quint8 { bkNone, bkAllyksus, bkOsakond, bkTeam, bkReziim, bkAmet, bkCustom, bkAll };
// The caption of the kind in the kind list.
QString BatchKindCaption(TBatchKind kind);

class TFBaseWizDlgBatchJobWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    TFBaseWizDlgBatchJobWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    int GetAasta() const override;
    int GetKuu() const override;

    // Bit n allows kind n; the list is refilled and the object set again.
    void SetAllowedBatchKinds(quint8 kinds);
    void SetBatchKind(TBatchKind kind);
    TBatchKind GetBatchKind() const;
    // The object gives the kind (an object of no batch kind is dropped and the kind becomes "Kõik töötajad").
    void SetFilterBO(const Ref<IBOBase>& bo);
    Ref<IBOBase> GetBatchObj() const { return m_obj; }
    Ref<IBOList> GetToolepingud();

    QSpinBox* SEAasta() const { return m_aasta; }
    QComboBox* CBKuu() const { return m_kuu; }
    QComboBox* CBBatchKind() const { return m_kind; }
    TPickerEdit* CEBatchObj() const { return m_cebatchObj; }
    QWizardPage* WPSelTLeps() const { return m_wpSelTLeps; }
    TFSelToolepingudFilterWnd* SelTLeps() const { return m_selTLeps; }

protected:
    int NextPageId(int currentId) const override;
    bool ValidatePage(int id) override;
    void EnterPage(int id) override;
    // The long name of the wizard month.
    QString KuuNimi() const;

private:
    void kindChanged();
    bool pick(const QString& text, Ref<IBOBase>& bo);

    QSpinBox* m_aasta = nullptr;
    QComboBox* m_kuu = nullptr;
    QComboBox* m_kind = nullptr;
    TPickerEdit* m_cebatchObj = nullptr;
    QWizardPage* m_wpSelTLeps = nullptr;
    TFSelToolepingudFilterWnd* m_selTLeps = nullptr;
    Ref<IBOBase> m_obj;
    Ref<IBOList> m_valitud;
    quint8 m_allowed = 254;
};
