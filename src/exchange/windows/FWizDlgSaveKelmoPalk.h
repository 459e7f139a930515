#pragma once
// "Salvesta Kelmo Palgaprogrammi importfail": the month's working time of a batch of contracts as the payroll
// program's XML file. The save page names the batch, refuses a batch with an employee lacking a payroll table
// number and proposes a file name; the file is written in a progress dialog that "Katkesta" stops.

#include "views/wizards/FBaseWizDlgBatchJob.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QToolButton;

class TFWizDlgSaveKelmoPalkWnd : public TFBaseWizDlgBatchJobWnd {
    Q_OBJECT
public:
    // The save dialog: title, filter and the proposed name; the chosen name, or empty when given up.
    using TFileDialog = std::function<QString(const QString& title, const QString& filter, const QString& proposed)>;

    TFWizDlgSaveKelmoPalkWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent = nullptr);

    QLabel* LabInfoKuu() const { return m_labInfoKuu; }
    QLabel* LabMainObj() const { return m_labMainObj; }
    QLabel* LabYksus() const { return m_labYksus; }
    QLineEdit* CEOutFile() const { return m_ceOutFile; }
    QToolButton* CEOutFileButton() const { return m_ceOutFileButton; }
    QPlainTextEdit* MLog() const { return m_mLog; }
    // Whether the list of employees without a table number covers the save page.
    bool MLogShown() const;
    // The batch's contracts as the save page last fetched them.
    Ref<IBOList> Toolepingud() const { return m_lepingud; }

    // The standard name in the folder of the current output file (without one, the folder used last while it
    // exists, else the home folder): the batch object's code (or name, or "WEX"), "_", year and month, ".xml".
    void UpdateOutFileName();
    // Whether the file may be written: its folder exists, and an existing file may be replaced.
    bool OutFilenameIsOK(const QString& fileName);
    // Chooses the output file in the save dialog.
    void CEOutFileButtonClick();
    void SetSaveFileDialog(TFileDialog dialog) { m_fileDialog = std::move(dialog); }

    // The save page entered: labels, the table-number check, the file name.
    void DoEnterSavePage() override;
    // "Salvesta": checks the file name and writes the file; false keeps the page.
    bool CanFinish() override;
    bool SaveEnabled() const override { return m_saveEnabled; }

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;

private:
    void setSaveEnabled(bool enabled);
    QString ProposedFolder() const;

    QLabel* m_labInfoKuu = nullptr;
    QLabel* m_labMainObj = nullptr;
    QLabel* m_labYksus = nullptr;
    QLineEdit* m_ceOutFile = nullptr;
    QToolButton* m_ceOutFileButton = nullptr;
    QPlainTextEdit* m_mLog = nullptr;
    QStackedLayout* m_pages = nullptr;
    Ref<IBOList> m_lepingud;
    TFileDialog m_fileDialog;
    // The folder of the last file written, as remembered (with its final "/").
    QString m_lastDir;
    bool m_saveEnabled = false;
};

// The folder part of a file name, with its final "/" (empty for a bare name).
QString KaustaOsa(const QString& fileName);
// A code or name as a file name: what a file name cannot hold (on Linux or the payroll side's Windows)
// becomes "_".
QString FailiNimeks(const QString& text);
