#pragma once
// "Standard import": a stored definition and the file it is to read (for an ODBC definition its data source)
// on the first page; the last page runs the import through the standard import's run, in the progress
// dialog that "Katkesta" stops (nothing is stored then), and shows the source's rows and the valid ones.

#include "domain/BOStdImpDef.h"
#include "exchange/windows/FBaseImportWiz.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TPickerEdit;

class TFDlgWizStdImportWnd : public TFBaseImpDataWizDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgWizStdImportWnd(QWidget* parent = nullptr);

    // The wizard shown modally, its result.
    static int Execute(QWidget* parent);

    // The pick dialog over the definitions with the trimmed search text; a pick is held and shown.
    void SelectStdImport(const QString& text);
    Ref<IBOStandardImport> StdImport() const { return m_stdImport; }

    TPickerEdit* CEImport() const { return m_ceImport; }
    QProgressBar* PBar() const { return m_pBar; }
    QLabel* LabProgrInfo() const { return m_labProgrInfo; }
    QLabel* LabSrcRec() const { return m_labSrcRec; }
    QLabel* LabImpRec() const { return m_labImpRec; }
    // The result page: the rows stored, the rows left out and those to look at.
    QLabel* LabSaved() const { return m_labSaved; }
    QPlainTextEdit* MSkipped() const { return m_mSkipped; }
    bool Done() const { return m_done; }

protected:
    // A file is needed unless the definition reads an ODBC data source.
    bool NeedsSourceFile() const override;
    // The file first (when one is needed), then "Palun vali impordi tüüp!".
    bool ValidatePage(int id) override;
    // An empty file edit starts the dialog in the folder of the definition's last file.
    QString FileDialogFolder() const override;
    void DoEnterSavePage() override;
    // Finish is never offered: the last page runs the import on entering it.
    bool SaveEnabled() const override { return false; }

private:
    void StdImportPicked();
    void UpdateButtons();
    // The run; when the rows were stored the page shows the result until "Sulge".
    void RunImport();

    Ref<IBOStandardImport> m_stdImport;
    TPickerEdit* m_ceImport = nullptr;
    QProgressBar* m_pBar = nullptr;
    QLabel* m_labProgrInfo = nullptr;
    QLabel* m_labSrcRec = nullptr;
    QLabel* m_labImpRec = nullptr;
    QLabel* m_labSaved = nullptr;
    QPlainTextEdit* m_mSkipped = nullptr;
    QString m_startFolder;
    // The file edit shows an ODBC definition's data source.
    bool m_showsDataSource = false;
    bool m_running = false;
    // The rows were stored: the last page is the result, closed with "Sulge".
    bool m_done = false;
};
