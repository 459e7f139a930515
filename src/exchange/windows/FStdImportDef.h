#pragma once
// The editor of a standard import's definition: its name and kind of objects, the driver that reads the source
// with the driver's own settings (the first row as column names for spreadsheets, the schema.ini lines for text
// files, the data source for ODBC), and the query that selects the rows.

#include "domain/BOImport.h"
#include "forms/base/FBaseData.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TSqlEdit;

class TFStdImportDefWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // Asked by the data-source button: true and the chosen data source's name, false when none was chosen.
    using TDsnChooser = std::function<bool(QWidget* parent, QString& dsn)>;

    explicit TFStdImportDefWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    // The chosen kind, 0 when none.
    TImpordiLiik GetObjektiLiik() const;

    // The chooser of the data-source button (by default the pick dialog over unixODBC's data sources).
    void SetDsnChooser(TDsnChooser chooser) { m_dsnChooser = std::move(chooser); }
    // What the data-source button does.
    void BtnDNSClick();

    QLineEdit* EName = nullptr;
    QComboBox* CBObjekt = nullptr;
    QTabWidget* PageControl = nullptr;
    QComboBox* CBDriver = nullptr;
    QCheckBox* ChBFRowCaption = nullptr;
    QLabel* LabSchema = nullptr;
    QPlainTextEdit* MSchema = nullptr;
    QLineEdit* CEDNS = nullptr;
    QToolButton* BtnDNS = nullptr;
    TSqlEdit* ESQL = nullptr;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    // The driver's own controls follow the driver text.
    void CBDriverChange();

    TDsnChooser m_dsnChooser;
    // DataDir of the definition shown: the data source of an ODBC definition, else the file it last read.
    bool m_dataDirIsDsn = false;
};

// The register of the standard imports by name, edited in TFStdImportDefWnd.
void ShowStdImportListDlg(QWidget* parent = nullptr);
