#pragma once
// The CSV page's preview: a row per line of the file and a column per field of the widest line, captioned with
// the importer field each feeds; the lines above the first data row grey, the focused column's data cells in
// the tooltip colour, forced values in place of the file's texts.

#include <QAbstractTableModel>
#include <QRgb>

class IImporditavStuff;
class TCSVImportLayout;

class TCSVPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr QRgb HeaderRowColour = 0xC0C0C0;

    explicit TCSVPreviewModel(const TCSVImportLayout& layout, QObject* parent = nullptr);

    void SetImporter(IImporditavStuff* importer) { m_importer = importer; }
    // The layout changed as a whole (new lines or separator).
    void Reload();
    // Captions, first data row, forced values or focus changed; the rows and columns are the same.
    void Refresh();
    int FocusedColumn() const { return m_focused; }
    void SetFocusedColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TCSVImportLayout& m_layout;
    IImporditavStuff* m_importer = nullptr;
    int m_focused = 0;
};
