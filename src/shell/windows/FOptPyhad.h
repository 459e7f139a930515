#pragma once
// Settings page "Pühad": the holidays of one year, filtered by kind; DOROROZO adds, changes and deletes
// them here, straight in the database (not through the dialog's "Salvesta").

#include "shell/windows/FBaseSetings.h"

#include "opf/BOList.h"

#include "domain/BOPyhad.h"

class QAction;
class QComboBox;
class QMenu;
class QSpinBox;
class QTreeWidget;

class TFOptPyhadWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptPyhadWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1215; }
    bool CfgInfoIsValid() override { return true; }
    void GetCfgInfo(IBOSysUser&, IBOSysOptions&) override {}
    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    // Reads the year's holidays again and shows those of the chosen kind.
    void RebuildList();
    // The holiday of the first selected row; none without one.
    Ref<IBOPyha> SelectedPyha() const;

    QSpinBox* SEAasta;
    QComboBox* CBFilter;
    QTreeWidget* VTPyhad;
    QMenu* PopMPyhad;
    QAction* ActLisa;
    QAction* ActMuuda;
    QAction* ActKustuta;

public slots:
    void ActLisaExecute();
    void ActLisaUpdate(QAction* action);
    void ActMuudaExecute();
    void ActMuudaUpdate(QAction* action);
    void ActKustutaExecute();
    void ActKustutaUpdate(QAction* action);

private:
    TBOID chosenKind() const;
    // Runs a database change; a refusal whose text matches the pattern shows the message instead. False
    // when the change failed (any other error is shown as raised).
    bool runRecognised(const std::function<void()>& change, const QString& pattern, const QString& message);

    Ref<IBOList> m_liigid;
    std::vector<Ref<IBOPyha>> m_rows;
};
