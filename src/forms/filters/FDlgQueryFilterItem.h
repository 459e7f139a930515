#pragma once
// The condition dialog "Tingimuse koostamine": one condition of a filter, its main object, property,
// operation and value, or the name of a parameter asked for when the filter is used. The value of the
// two activity properties is a condition on activities, composed in a nested dialog of the same kind.
// What is offered comes from the opener: the main objects and two callbacks.

#include "forms/base/FBaseDlg.h"
#include "forms/filters/FilterBuildTables.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TMaskEdit;
class TPickerEdit;

class TFDlgQueryFilterItemWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TFDlgQueryFilterItemWnd(TFilterObjSet mainObjects, bool allowNamed, QWidget* parent = nullptr);
    ~TFDlgQueryFilterItemWnd() override;

    void SetAllowedPropertiesFunc(TAllowedPropsFunc func) { m_props = std::move(func); }
    void SetAllowedOperationsFunc(TAllowedOpsFunc func) { m_ops = std::move(func); }

    // Fills the record from the dialog (after OK); the sub-condition goes to the record.
    void CollectData(TFilterItemInfo& item);
    bool CanUseNamedParameters() const { return m_allowNamed; }
    // The values of the selected entries, 0 when none is selected.
    TFilterItemObj GetMainObject() const;
    TQFIProperty GetMainProperty() const;
    TQFIOperation GetFIOperation() const;
    // The value the editor of the property holds; Null for none.
    TFilterValue GetValue() const;
    // Empty for foNULL, foNotNULL and the activity properties; else the typed name without blanks.
    QString GetParamName() const;
    // The condition on activities composed so far (none yet: nil).
    const TFilterItemInfo* SubCondition() const { return m_sub.get(); }
    // Whether everything a condition needs is there (what enables OK).
    bool CanConfirm() const;

    QWidget* PnlItmName() const { return m_pnlName; }
    QLineEdit* EItmName() const { return m_name; }
    QComboBox* CBMainObj() const { return m_mainObj; }
    QComboBox* CBGIProp() const { return m_prop; }
    QComboBox* CBOperation() const { return m_op; }
    TPickerEdit* CEObject() const { return m_object; }
    QSpinBox* SECount() const { return m_count; }
    TMaskEdit* EKestus() const { return m_kestus; }
    QComboBox* CBValues() const { return m_values; }

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    TFilterPropSet allowedProperties(TFilterItemObj obj) const;
    TFilterOpSet allowedOperations(TFilterItemObj obj, TQFIProperty prop) const;
    void CBMainObjChange();
    void CBQFItemPropertyChange();
    void CBOperationChange();
    // The ellipsis of CEObject: the nested dialog for a condition on activities, else the object picker.
    bool CEObjectButtonClick(const QString& text, Ref<IBOBase>& bo);
    void composeSubCondition();
    void setupValueEditor(TQFIProperty prop);

    TFilterObjSet m_mainObjects;
    bool m_allowNamed;
    TAllowedPropsFunc m_props;
    TAllowedOpsFunc m_ops;
    std::unique_ptr<TFilterItemInfo> m_sub;

    QWidget* m_pnlName = nullptr;
    QLabel* m_labName = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_mainObj = nullptr;
    QComboBox* m_prop = nullptr;
    QComboBox* m_op = nullptr;
    TPickerEdit* m_object = nullptr;
    QSpinBox* m_count = nullptr;
    TMaskEdit* m_kestus = nullptr;
    QComboBox* m_values = nullptr;
};
