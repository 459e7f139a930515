#pragma once
// The bases of the import wizards: the first page names the source file, which must exist before Next (a
// wizard whose source is no file says so), and Finish imports ("&Impordi"). The data wizards' shared first
// page: the subclass's rows, then "&Sisend" with the file edit and its file dialog.

#include "forms/base/FBaseWizard.h"

#include <QStringList>

#include <functional>

class QFormLayout;
class QLineEdit;
class QToolButton;

class TFBaseImportWizDlgWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    explicit TFBaseImportWizDlgWnd(QWidget* parent = nullptr);

    // The source file the first page names.
    virtual QString GetSourceFileName() const = 0;
    // The focus on the current page's first field that takes it (done on every page change).
    void FocusFirstField();

protected:
    // Whether the source must be an existing file to leave the first page (an ODBC source is not).
    virtual bool NeedsSourceFile() const { return true; }
    // The first page is left only with an existing file ("Palun vali fail milles olevaid andmeid soovid
    // importida!"); a subclass checking more calls this first.
    bool ValidatePage(int id) override;
    void DoSetFormLanguage(TUILanguage language) override;
};

class TFBaseImpDataWizDlgWnd : public TFBaseImportWizDlgWnd {
    Q_OBJECT
public:
    // The open-file dialog: title, filters (";;" between them), the filter shown first and the folder it starts
    // in; the chosen file out, empty when given up.
    using TFileDialog = std::function<QString(const QString& title, const QString& filters, const QString& selected,
                                              const QString& folder)>;

    explicit TFBaseImpDataWizDlgWnd(QWidget* parent = nullptr);

    QString GetSourceFileName() const override;
    QLineEdit* ESisendFail() const { return m_eSisendFail; }
    QToolButton* BtnSisendFail() const { return m_btnSisendFail; }

    // The import formats the data wizards read, the filter of every one of them ("Kõik importformaadid") shown
    // first: the file dialog's filters unless a wizard sets others.
    static const QStringList& ImportFileFilters();
    static constexpr int AllImportFormats = 5;
    // The file dialog's filters (Qt's form, "Name (*.a *.b)") and the one shown first (0-based).
    void SetFileFilter(const QStringList& filters, int selected);
    const QStringList& FileFilters() const { return m_filters; }
    int FileFilterIndex() const { return m_filterIndex; }
    void SetFileDialog(TFileDialog dialog) { m_fileDialog = std::move(dialog); }
    // The file button: the dialog in FileDialogFolder, its choice into the file edit.
    void BtnSisendFailClick();

protected:
    // The first page's form: a subclass inserts its rows before "&Sisend" (InsertFirstPageRow).
    QFormLayout* FirstPageForm() const { return m_form; }
    void InsertFirstPageRow(int row, QWidget* label, QWidget* field);
    // Where the file dialog starts: by default the folder of the file named.
    virtual QString FileDialogFolder() const;

private:
    QFormLayout* m_form = nullptr;
    QLineEdit* m_eSisendFail = nullptr;
    QToolButton* m_btnSisendFail = nullptr;
    QStringList m_filters;
    int m_filterIndex = 0;
    TFileDialog m_fileDialog;
};
