#pragma once
// The parameter dialog a report's parameter file declares: one labelled control per parameter, preset
// from the user's last entries; OK checks every entry (the dialog stays open on a refusal, the control
// focused) and stores the entries for the next run.

#include "forms/base/FBaseDlg.h"
#include "reports/RepParams.h"

#include <vector>

class QCheckBox;
class QGridLayout;

class TFRepParamsDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    // The dialog of the named parameters of the engine, in the engine's order.
    TFRepParamsDlgWnd(TReportParamEng& engine, const QStringList& names, QWidget* parent = nullptr);

    // The control and the label (or check box) of a parameter, none when it has none.
    QWidget* ControlOf(const QString& name) const;
    QWidget* LabelOf(const QString& name) const;

public slots:
    void ActBtnOKExecute() override;
    void ActBtnOKUpdate(QAction* action) override;

protected:
    // The title in English; the parameters' labels are the report's own.
    void DoSetFormLanguage(TUILanguage language) override;

private:
    struct Row {
        TReportParameter* param;
        QWidget* control = nullptr;
        QWidget* label = nullptr;     // QLabel, or the check box of ltCheck
        QWidget* yearControl = nullptr;  // rptMonth
        Ref<IBOList> objects;         // rptRegBO
    };
    void addRow(TReportParameter& p, QGridLayout* grid, int row);
    // Reads the row into its parameter and the settings; the refusal's text, or empty.
    QString confirm(Row& row);

    TReportParamEng& m_engine;
    Ref<IBOUsersReportParams> m_settings;
    std::vector<Row> m_rows;
};

// Shows the dialog(s) of TReportParamEng::AskUserParams.
void InstallReportParamsDialog();
