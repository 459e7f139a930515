#pragma once
// The read-only item models the month schedule grid reads every cell from. TxcWEXBaseDataSource holds the
// month, a private copy of the view setup and the cell styles; TDataSourceVahetus serves units, projects,
// teams, departments and saved filters in the shift, employee and date views: one row per contract (or per
// shift), with contract, shift, day and sum columns. Cells are worked out once per load and kept.

#include "domain/BOCalcParams.h"
#include "domain/IScheduleOwner.h"
#include "opf/BOList.h"
#include "opf/TDateTime.h"
#include "views/GrViewSetup.h"
#include "views/GridStyle.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

class IBOVahetus;

// One cell worked out: its style (none: the grid's own), number and text.
struct TCellInfo {
    TGridStyleRef style;
    qint32 number = 0;
    QString text;
};

class TxcWEXBaseDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Role {
        Value = Qt::UserRole + 1,  // the cell's value as it is (minutes, numbers, dates), for sums and sorting
        BandKind,                  // header: the column's TColumnBandKind
        ColumnTag,                 // header: the column's ordinal in its band, its day or its shift's ID
    };

    // The source of the class, filled for the month and setup; "aSource peab olema <> nil" without a setup.
    template <class T>
    static std::unique_ptr<T> Create(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup)
    {
        std::unique_ptr<T> source(new T());
        source->initialise(aasta, kuu, setup);
        return source;
    }

    virtual void SetCurrentMonth(quint16 aasta, quint16 kuu);
    virtual TColumnBandKind GetColumnBandKind(int column) = 0;
    // The schedule items of one cell by data index: a zero-based day in views 0 and 1, a shift in view 2.
    virtual Ref<IBOList> GetCellDataList(int record, int dataIndex);
    // The schedule items of one grid cell.
    virtual Ref<IBOList> GetGridCellDataList(int record, int column);
    virtual TGridStyleRef GetCellcxStyle(int record, int column);
    virtual void ReloadData() = 0;
    virtual void RefreshData(IBOTooleping* leping) = 0;
    // Nothing when the month and the setup are those held; otherwise takes the setup and loads.
    virtual void SetViewSetup(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup);

    virtual int GetRecordCount() = 0;
    virtual QVariant GetValue(int record, int column) = 0;
    // The grid edits nothing: each raises "Pole ette nähtud!".
    void AppendRecord();
    void InsertRecord(int record);
    void DeleteRecord(int record);
    void SetValue(int record, int column, const QVariant& value);

    TPeaObjektKind GetPeaObjekt() const { return m_setup->GetPeaObjekt(); }
    // The setup the source shows (its own copy).
    IGraafikViewSetup* GetViewSetup() const { return m_setup.get(); }
    quint16 GetAasta() const { return m_aasta; }
    quint16 GetKuu() const { return m_kuu; }
    quint16 GetPaevi() const { return m_paevi; }
    TDateTime GetEsimenePaev() const { return m_esimenePaev; }
    TDateTime GetViimanePaev() const { return m_viimanePaev; }
    // The month's calculation parameters (its lock state); none without settings.
    Ref<ICalcParameter> GetKuuCalcParameetrid() const { return m_kuuParameetrid; }

    // The process-wide styles of days outside the contract and of weekend days (none: no style).
    static void SetcxStyleTLEiKehti(TGridStyleRef style);
    static void SetcxStyleNadalavahetus(TGridStyleRef style);
    // The style of a system shift with ID 1 to 49, made from its kind's colour the first time it is asked
    // for and kept for the process; none for other shifts.
    static TGridStyleRef GetVahetuseStyle(IBOVahetus* vahetus);
    // The style of a day cell: a system shift's of the day, else the first item's shift's; without items the
    // contract-not-valid style where the contract does not hold; then the weekend style on Saturdays and
    // Sundays.
    static TGridStyleRef ValiLahtricxStyle(IBOTooleping* leping, IBOList* items, TDateTime kuupaev);
    // Appends the part after the user's item separator when the text is not empty.
    static void LisaTekst(QString& tekst, const QString& osa);
    // Minutes as text in the user's time format.
    static QString MakeMinsToTimeStr(int minutes);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // What data() answers, role by role; a painted cell asks for its seven roles at once, and gets the
    // index checked and the cell's style read once.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    TxcWEXBaseDataSource();

    // The second phase of Create: the private setup, the data, and the downtime shift's style.
    virtual void initialise(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup);
    virtual QString GetDisplayText(int record, int column) = 0;
    virtual QVariant GetHeader(int column, int role) = 0;
    // Alignment of a value column's text.
    virtual Qt::Alignment GetAlignment(int column);
    // data() for a valid index.
    QVariant celliAndmed(const QModelIndex& index, int role);
    // The background or text colour role of a cell of that style.
    static QVariant styleData(const TGridStyleRef& style, int role);
    // The tooltip of a cell: for each schedule item of it, the shift's name and clock times and each
    // activity with its type and times; of any other cell its whole text (which the column may cut).
    QString CellHint(int record, int column);

    // Tells the views that rows and columns may all have changed; scopes nest, the outermost one resets.
    class ResetScope {
    public:
        explicit ResetScope(TxcWEXBaseDataSource* source);
        ~ResetScope();
        ResetScope(const ResetScope&) = delete;
        ResetScope& operator=(const ResetScope&) = delete;

    private:
        TxcWEXBaseDataSource* m_source;
    };

    // The caption of a day column, "d ddd".
    QString PaevaPealkiri(int paev) const;

    Ref<TGrViewSetup> m_setup;
    quint16 m_aasta = 0;
    quint16 m_kuu = 0;
    quint16 m_paevi = 0;
    TDateTime m_esimenePaev = EmptyDate;
    TDateTime m_viimanePaev = EmptyDate;
    Ref<ICalcParameter> m_kuuParameetrid;

private:
    int m_resetDepth = 0;
};

// Units, projects, teams, departments and saved filters in the views vkVahetus, vkTooline and vkKuupaev.
// Columns of view 0: 22 contract columns, the days, then the 11 sums; view 1: 10 shift columns, the days,
// one sum; view 2: 22 contract columns, then one column per shift of the shift list.
class TDataSourceVahetus : public TxcWEXBaseDataSource {
    Q_OBJECT
public:
    void SetViewSetup(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup) override;
    TColumnBandKind GetColumnBandKind(int column) override;
    Ref<IBOList> GetCellDataList(int record, int dataIndex) override;
    TGridStyleRef GetCellcxStyle(int record, int column) override;
    // The main object's contracts for the month, cut to what the user may see, with their months read as
    // one set; the rows start anew.
    void ReloadData() override;
    // The rows of the contract's employee are worked out again (view 1, or no contract: everything).
    void RefreshData(IBOTooleping* leping) override;
    int GetRecordCount() override;
    QVariant GetValue(int record, int column) override;

    // A day cell of view 0, worked out once and kept; nil outside the rows and the month.
    const TCellInfo* GetCellInfoVahetus(int record, int column);
    // The day of a day column (0 for view 2 and for other columns).
    int GetColumnKuuPaev(int column);
    // The sum of a sum column of view 0; "ei saa arvutada summa veeru liiki" in other views.
    TColumnSummadKind GetColumnSummad(int column);
    TColumnTootajaKind GetColumnTootaja(int column) const { return static_cast<TColumnTootajaKind>(column); }
    TColumnVahetusKind GetColumnVahetus(int column) const { return static_cast<TColumnVahetusKind>(column); }
    // The row's contract (views 0 and 2) or shift (view 1); nil outside the rows.
    Ref<IBOTooleping> GetTooleping(int record);
    Ref<IBOVahetus> GetVahetus(int record);
    // The shift of a shift column of view 2; nil for other columns.
    Ref<IBOVahetus> GetColumnVahetusObj(int column);
    Ref<IBOList> GetToolepingud() const { return m_lepingud; }
    Ref<IBOList> GetVahetused() const { return vahetused(); }
    Ref<IObjektiKuuGraafik> GetObjektiKuuGraafik() const { return m_kuuGraafik; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    friend class TxcWEXBaseDataSource;
    using TxcWEXBaseDataSource::TxcWEXBaseDataSource;

    QString GetDisplayText(int record, int column) override;
    QVariant GetHeader(int column, int role) override;
    Qt::Alignment GetAlignment(int column) override;

private:
    // The cell of the row at the data index (a day from 0, or a shift), made by the view's rule on first use.
    const TCellInfo* cellInfo(int record, int index);
    TCellInfo CreateCellTextVahetus(IBOTooleping* leping, int paev);
    TCellInfo GetCellInfoTootaja(IBOVahetus* vahetus, int paev);
    // A shift cell of view 2 over the contract's month items of the shift.
    TCellInfo GetCellInfoKuupaev(IBOList* items);
    // The text of the day's clock times (cckKellad).
    QString kellaajad(IBOTooleping* leping, int paev);
    QVariant tootajaVaartus(int record, TColumnTootajaKind kind);
    // The whole contract's period walks the employee's versions: the first such cell reads the versions of
    // every employee of the month in one statement, so that scrolling reads none.
    void loeToolisteVersioonid();
    QVariant vahetuseVaartus(IBOVahetus* vahetus, TColumnVahetusKind kind);
    qint32 summa(int record, int column);
    // The filter of the owner schedule's shift sums: the team for a project, else the chosen position.
    IBOBase* vahetuseFilter() const;
    // The chosen position when it has an ID.
    IBOAmet* amet() const;
    void clearCache();
    int valueColumnCount() const;
    // The shifts in use in the owner's month, read when first asked: the shifts view's rows and the dates
    // view's columns need them, the default view does not.
    Ref<IBOList> vahetused() const;

    std::vector<std::vector<std::optional<TCellInfo>>> m_cellCache;  // by row, then data index
    TVaadeKind m_vaade = vkVahetus;
    TCellTextKind m_cellText = cckVahH;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOTeam> m_team;
    mutable Ref<IBOList> m_vahetused;
    Ref<IBOList> m_lepingud;
    bool m_versioonidLoetud = false;  // the employees' contract versions of m_lepingud read
    Ref<IObjektiKuuGraafik> m_kuuGraafik;
};
