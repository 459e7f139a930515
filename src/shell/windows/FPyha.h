#pragma once
// The holiday editor "Püha": name, kind, first and last year, the date rule (through its wizard) and
// whether the working day before is shortened.

#include "forms/base/FBaseData.h"
#include "opf/BOList.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TPickerEdit;

class TFPyhaWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFPyhaWnd(QWidget* host = nullptr, const QUuid& type = {});

    QLineEdit* ENimi;
    QComboBox* CBLiik;
    QSpinBox* SEAlgA;
    QSpinBox* SELopA;
    TPickerEdit* CEAlgo;
    QCheckBox* ChBLyhendab;

protected:
    void LoadHelperData() override;

private:
    Ref<IBOList> m_liigid;
};
