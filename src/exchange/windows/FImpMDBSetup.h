#pragma once
// The import wizard's page for the files the source layer opens as databases (Access .mdb and .accdb,
// spreadsheets .xls and .xlsx, dBase .dbf, text tables .txt): a table or a typed SELECT previewed, its columns
// mapped to the importer's fields (first by their names, then through the column header's list of fields),
// and every row collected into the importer.

#include "exchange/sources/ImportSource.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FBaseImpSetup.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolButton;
class TFDlgEditSQLWnd;
class TSourceTableModel;

class TFImpMDBSetupWnd : public TFBaseImpSetupWnd {
    Q_OBJECT
public:
    explicit TFImpMDBSetupWnd(QWidget* host = nullptr);
    ~TFImpMDBSetupWnd() override;

    // Opens the source by the file's extension; a dBase or text file also names the table previewed at once.
    void SetSourceFile(const QString& fileName) override;
    // Keeps the importer and its field names; an open result is mapped anew by its column names.
    void SetImportData(IImporditavStuff* importer) override;
    // Every row of the open result into the importer, when every field has its column.
    bool CollectData() override;

    QLineEdit* CEQuery() const { return m_ceQuery; }
    QAction* ActTabelid() const { return m_actTabelid; }
    QAction* ActParing() const { return m_actParing; }
    QToolButton* BtnTabelid() const { return m_btnTabelid; }
    QToolButton* BtnParing() const { return m_btnParing; }
    QMenu* PopMTabelid() const { return m_popTabelid; }
    QTableView* GDBView() const { return m_gdbView; }
    QLabel* LabTyhi() const { return m_labTyhi; }
    QMenu* PopMVali() const { return m_popVali; }
    const TDBFieldsArray& Fields() const { return m_fields; }
    const sources::SourceTable& Result() const;
    // The source's driver, database and table as SetSourceFile chose them.
    const QString& Driver() const { return m_driver; }
    const QString& Database() const { return m_database; }
    const QString& TableName() const { return m_tableName; }

    // The table from the menu: previewed, "SELECT * FROM [<name>]" in the edit.
    void PreviewTable(const QString& name);
    // A query from the dialog: refused unless it begins with SELECT, else shown and previewed.
    bool SetQuery(const QString& sql);
    // The query dialog over the source's tables, with the current query; what it gives goes to SetQuery.
    void EditQuery();
    // The column feeds the field; when another column feeds it the user is asked first.
    void MapColumn(int column, int field);
    // The field list under a column's header.
    void PopupFieldsAt(int column, const QPoint& globalPos);
    // The names of a table's columns, for the query dialog.
    QStringList TableFields(const QString& table);

    // The source's options (the helper's path and patience); tests set their own.
    void SetSourceOptions(const sources::SourceOptions& options) { m_options = options; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DoSetFormLanguage(TUILanguage language) override;

private:
    // Runs the read into the grid: "Päringu käivitamine ebaõnnestus..." and an empty grid when it fails.
    void preview(const std::function<sources::SourceTable()>& read);
    void clearPreview();
    void mapByNames();
    void showCaptions();
    void fillTableMenu();

    sources::SourceOptions m_options;
    std::unique_ptr<sources::ImportSource> m_source;
    QString m_driver;
    QString m_database;
    QString m_tableName;
    QStringList m_fieldNames;
    TDBFieldsArray m_fields;
    bool m_open = false;

    QLineEdit* m_ceQuery = nullptr;
    QAction* m_actTabelid = nullptr;
    QAction* m_actParing = nullptr;
    QToolButton* m_btnTabelid = nullptr;
    QToolButton* m_btnParing = nullptr;
    QMenu* m_popTabelid = nullptr;
    QMenu* m_popVali = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_labTyhi = nullptr;
    QTableView* m_gdbView = nullptr;
    TSourceTableModel* m_model = nullptr;
};
