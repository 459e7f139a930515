#pragma once
// The import wizard's row list: every collected row, valid or not, with a check box bound to the row's ignore
// mark. A row is ticked only while its object passes the importer's rules; an invalid row is marked, says why
// in its tooltip and can be mended in the register's own editor (collect-only: nothing is stored there); a
// valid row with a note (a doubtful personal code) is marked too. The filter shows all rows (the invalid ones
// first), the correct ones, or the invalid ones with those with a note; a header click sorts by the cell texts,
// a second click reverses.

#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FBaseImpSetup.h"
#include "forms/base/BOColumns.h"
#include "forms/base/FBaseData.h"

#include <QAbstractTableModel>
#include <QCollator>

#include <optional>

#include <vector>

class QAction;
class QComboBox;
class QTreeView;
class TBOListProxy;

// The rows of an importer's two lists: the invalid rows, then the valid ones, each with its cell texts.
class TImpRidadeMudel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Rida {
        bool vigane = false;  // a row of the importer's invalid list
        int index = 0;        // its index in that list
        Ref<IBOBase> bo;
        bool kehtiv = false;  // its object passes the importer's rules (as last checked)
        QString vead;         // why it does not (a valid row: what to look at), one finding a line
        QString koht;         // "Rida <n> (<person or record>)" as the importer filed it
    };
    // A click on a row's check box: the window decides what becomes of the tick.
    using TTickHandler = std::function<void(int row, bool ticked)>;

    explicit TImpRidadeMudel(QObject* parent = nullptr);

    // The rows of the importer (none: no rows), their texts by the columns.
    void Lae(IImporditavStuff* importer);
    TBOColumns& Veerud() { return m_veerud; }
    // The columns changed: the headers and every row's texts are read again.
    void VeerudMuutusid();
    void SetTickHandler(TTickHandler handler) { m_onTick = std::move(handler); }

    int Arv() const { return static_cast<int>(m_read.size()); }
    // The cell's text, read from the object the first time it is asked for.
    QString Tekst(int row, int column) const;
    // Puts the rows in the order of the column's texts, without regard to case; equal texts keep their order.
    void Sordi(int column, Qt::SortOrder order);
    Rida& Rea(int row) { return m_read[size_t(m_jarjestus[size_t(row)])]; }
    bool Ignoreeritud(int row) const;
    void SetIgnoreeritud(int row, bool value);
    // The row's texts read again and its cells shown anew.
    void ReaMuutus(int row);
    // The row's reasons shown anew.
    void VeadMuutusid(int row);
    // Every check box shown anew.
    void MargidMuutusid();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Every text and sort key read anew when next asked for.
    void unustaTekstid();
    // The column's texts as sort keys, case folded, by the rows' places in m_read (made at the first sort by it).
    const std::vector<QCollatorSortKey>& sortKeys(int column) const;
    QString tekst(int rida, int column) const;

    Ref<IImporditavStuff> m_importer;
    TBOColumns m_veerud{TBOColumns::TextKind::Display};
    std::vector<Rida> m_read;
    // The rows' places in m_read in the shown order.
    std::vector<int> m_jarjestus;
    // By column, then by row; a list of many rows shows few of them, and sorts by one column.
    mutable std::vector<std::vector<std::optional<QString>>> m_tekstid;
    mutable std::vector<std::optional<std::vector<QCollatorSortKey>>> m_sortKeys;
    mutable QCollator m_collator;
    TTickHandler m_onTick;
};

class TFImpFinalSelectionWnd : public TFBaseImpSetupWnd {
    Q_OBJECT
public:
    enum TFilter { flKoik = 0, flKorrektsed = 1, flEbakorrektsed = 2 };

    explicit TFImpFinalSelectionWnd(QWidget* host = nullptr);

    // Builds the window inside the host page with the kind's editor (none: rows cannot be mended) and columns,
    // and fills it from the importer.
    static TFImpFinalSelectionWnd* CreateChild(QWidget* host, const TDataWndClass& editorClass, const QString& columns,
                                               IImporditavStuff* importer);

    // Keeps the importer and fills the list anew under the current filter.
    void SetImportData(IImporditavStuff* importer) override;
    // The rows are collected already: never collects.
    bool CollectData() override { return false; }
    // The row list has no source file: raises.
    void SetSourceFile(const QString& fileName) override;
    void SetColumnMap(const QString& columns);
    void SetEditorWndClass(const TDataWndClass& editorClass) { m_editorClass = editorClass; }

    QComboBox* CBFilter() const { return m_cbFilter; }
    QTreeView* VTList() const { return m_vtList; }
    QAction* ActMuudaKirjet() const { return m_actMuuda; }
    QAction* ActValiKoik() const { return m_actValiKoik; }
    QAction* ActTyhistaKoik() const { return m_actTyhista; }
    int GetFilter() const;
    // The model row of a row of the list.
    int ModelRow(int viewRow) const;
    TImpRidadeMudel& Mudel() const { return *m_mudel; }

    // What a click on a row's check box does (ticking checks the row's object first).
    void TickRow(int modelRow, bool ticked);
    // The ticked rows that pass with a note (a doubtful personal code), as the rows to look at after the import.
    TVahelejaetud ImporditavadMarkusega(const QString& objektid) const;

public slots:
    void ActMuudaKirjetExecute();
    void ActMuudaKirjetUpdate(QAction* action);
    void ActValiKoikExecute();
    void ActTyhistaKoikExecute();

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void filterChanged();
    void sortBy(int column);
    // Opens the row's object in the kind's editor; after OK checks it again. A row being ticked becomes ticked
    // when it passes; otherwise a row that no longer passes is unticked.
    void muuda(int modelRow, bool tickimisel);
    // Checks the row's object by the importer's rules: true when it passes; its findings kept on the row.
    bool kontrolli(int modelRow);

    TImpRidadeMudel* m_mudel = nullptr;
    TBOListProxy* m_proxy = nullptr;
    QComboBox* m_cbFilter = nullptr;
    QTreeView* m_vtList = nullptr;
    QAction* m_actMuuda = nullptr;
    QAction* m_actValiKoik = nullptr;
    QAction* m_actTyhista = nullptr;
    Ref<IBOErrorList> m_vead;
    TDataWndClass m_editorClass;
    QStringList m_propNames;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
