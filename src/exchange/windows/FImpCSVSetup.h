#pragma once
// The import wizard's page for delimited text files (.csv, .tsv): the file previewed a line a row, split at the
// chosen separator, its columns mapped to the importer's fields (first by the header row found, then by hand),
// values forced over a column, and the rows from the first data row on collected into the importer.

#include "exchange/CSVImportLayout.h"
#include "exchange/windows/FBaseImpSetup.h"


class QComboBox;
class QMenu;
class QSpinBox;
class QTableView;
class TCSVPreviewModel;

class TFImpCSVSetupWnd : public TFBaseImpSetupWnd {
    Q_OBJECT
public:
    explicit TFImpCSVSetupWnd(QWidget* host = nullptr);
    ~TFImpCSVSetupWnd() override;

    // Opens the file for reading and keeps it open while the page lives; an earlier file is closed.
    void SetSourceFile(const QString& fileName) override;
    // A new importer reads the file's lines and lays them out anew; the same importer again changes nothing.
    void SetImportData(IImporditavStuff* importer) override;
    // Every line from the first data row on into the importer, in the cancellable progress dialog.
    bool CollectData() override;

    QSpinBox* SEFirstRow() const { return m_seFirstRow; }
    QComboBox* CBSeparator() const { return m_cbSeparator; }
    QComboBox* CBFieldKind() const { return m_cbFieldKind; }
    QTableView* VTPreview() const { return m_vtPreview; }
    QMenu* PopMValiVeerg() const { return m_popup; }
    const TCSVImportLayout& Layout() const { return m_layout; }

    int FocusedColumn() const;
    void SetFocusedColumn(int column);
    // The focused column feeds the field (-1: "Ignoreeri seda veergu").
    void MapFocusedColumn(int field);
    // "Sisesta veeru väärtus...": a date from the calendar for a date field, else a typed text.
    void EnterColumnValue();
    // "Taasta veeru originaalväärtused".
    void RestoreColumnValues();

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void separatorChanged();
    void firstRowChanged(int row);
    // The spin, the field combo and the captions after the layout changed.
    void showLayout();
    void showFocusedField();
    void popupAt(int column, const QPoint& globalPos);
    void fillPopup();

    // The file as read when it was chosen: the page lays out this text, whatever happens to the file later.
    QString m_fileName;
    QString m_text;
    bool m_hasFile = false;
    TCSVImportLayout m_layout;
    TCSVPreviewModel* m_model = nullptr;
    QSpinBox* m_seFirstRow = nullptr;
    QComboBox* m_cbSeparator = nullptr;
    QComboBox* m_cbFieldKind = nullptr;
    QTableView* m_vtPreview = nullptr;
    QMenu* m_popup = nullptr;
    bool m_showing = false;
};
