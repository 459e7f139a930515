#pragma once
// The employee and contract find dialogs: names, codes, contract number, unit, department, position,
// project, workload and a date (a contract valid then, or with the box ticked: none valid then) searched
// over the view of employees with their contracts.

#include "forms/base/FBaseFindDlg.h"
#include "opf/TDateTime.h"

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class TDateEdit;
class TFieldBinder;
class TPickerEdit;

class TFDlgFindToolineWnd : public TFBaseFindDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgFindToolineWnd(QWidget* parent = nullptr);
    ~TFDlgFindToolineWnd() override;

    QLineEdit* EEesnimi() const { return m_eesnimi; }
    QLineEdit* EPerenimi() const { return m_perenimi; }
    QLineEdit* EIsikukood() const { return m_isikukood; }
    QLineEdit* EKood() const { return m_kood; }
    QLineEdit* ELepNr() const { return m_lepNr; }
    // The object fields' texts (they open their pick lists with a typed letter).
    QLineEdit* CEAllyksus() const;
    QLineEdit* CEOsakond() const;
    QLineEdit* CBAmet() const;
    QLineEdit* CEProjekt() const;
    QDoubleSpinBox* SEKoormus() const { return m_koormus; }
    TDateEdit* DEKuupaev() const { return m_kuupaev; }
    QCheckBox* ChBPuudubLepKuup() const { return m_puudub; }

    Ref<IBOBase> Allyksus() const { return object(okAllyksus); }
    Ref<IBOBase> Osakond() const { return object(okOsakond); }
    Ref<IBOBase> Amet() const { return object(okAmet); }
    Ref<IBOBase> Projekt() const { return object(okProjekt); }
    void SetAllyksus(const Ref<IBOBase>& bo) { setObject(okAllyksus, bo); }
    void SetOsakond(const Ref<IBOBase>& bo) { setObject(okOsakond, bo); }
    void SetAmet(const Ref<IBOBase>& bo) { setObject(okAmet, bo); }
    void SetProjekt(const Ref<IBOBase>& bo) { setObject(okProjekt, bo); }
    // The date criterion; EmptyDate for none.
    TDateTime Kuupaev() const;
    void SetKuupaev(TDateTime date);

    QString GetFilter() const override;
    // The conditions on the view's columns (alias VTL), joined by AND; empty without any.
    virtual QString Criteria() const;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    enum TObjectKind { okAllyksus, okOsakond, okAmet, okProjekt, okCount };

    QUuid GetBOGUID() const override;
    QString GetColumns() const override;
    QString GetOrderBy() const override;
    Ref<IEditableBOList> CreateBOList() const override;
    // The view's column that gives the listed objects' IDs.
    virtual QString IDColumn() const;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    Ref<IBOBase> object(int kind) const;
    void setObject(int kind, const Ref<IBOBase>& bo);
    Ref<IBOList> pickSource(int kind) const;

    std::unique_ptr<TFieldBinder> m_fields;
    QLineEdit* m_eesnimi = nullptr;
    QLineEdit* m_perenimi = nullptr;
    QLineEdit* m_isikukood = nullptr;
    QLineEdit* m_kood = nullptr;
    QLineEdit* m_lepNr = nullptr;
    TPickerEdit* m_objects[okCount] = {};
    QDoubleSpinBox* m_koormus = nullptr;
    TDateEdit* m_kuupaev = nullptr;
    QCheckBox* m_puudub = nullptr;
    QList<QPair<QLabel*, int>> m_englishLabels;  // label, contract column
    QLabel* m_labKuupaev = nullptr;
};

class TFDlgFindToolepingWnd : public TFDlgFindToolineWnd {
    Q_OBJECT
public:
    explicit TFDlgFindToolepingWnd(QWidget* parent = nullptr);

    // The month in which the user's contract filter is applied to the hits.
    void SetKuu(quint16 year, quint16 month);
    QString Criteria() const override;
    QString GetColumns() const override;

protected:
    QUuid GetBOGUID() const override;
    QString IDColumn() const override;
    QString GetOrderBy() const override;
    void PrefilterBOList(IEditableBOList* list) override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    quint16 m_year = 0;
    quint16 m_month = 0;
};

// The preset of the find dialogs: the text itself when it holds a field name and "=", else the user's search
// field ("Perenimi" when none is set), "=" and the trimmed text (after its "=").
QString FindPresetText(const QString& text);
// The found (or picked) employee or contract; none when nothing was found or the user cancelled.
Ref<IBOBase> FindTooline(const QString& text = {});
// The contract filter of the user is applied in the given month (the current month for 0).
Ref<IBOBase> FindTooleping(const QString& text = {}, quint16 year = 0, quint16 month = 0);
