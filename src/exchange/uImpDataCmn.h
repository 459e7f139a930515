#pragma once
// The import kinds (the importer of each kind and the list the import windows offer), a source's rows fed to an
// importer, and the run of a stored standard import.

#include "domain/BOImport.h"
#include "domain/BOStdImpDef.h"
#include "exchange/sources/SourceTable.h"

#include <QStringList>

#include <functional>
#include <vector>

class IProgressor;

// A row left out of the save: its line in the file, the objects it was to make, the person or record it names,
// why, and whether only because it is stored already.
struct TVahelejaetudRida {
    int rida = 0;
    QString objektid;
    QString pohjus;
    QString kes;
    bool olemas = false;
};

// The rows left out of a run: how many, the rows stored already counted, the first others with their reasons.
class TVahelejaetud {
public:
    static constexpr int Naidata = 100;
    void Lisa(TVahelejaetudRida rida);
    int Arv() const { return m_arv; }
    // Of them, the rows left out only because they are stored already.
    int Olemas() const { return m_olemas; }
    // The first rows left out for another reason.
    const std::vector<TVahelejaetudRida>& Esimesed() const { return m_esimesed; }
    // A row imported with a note to look at (pohjus: the note).
    void LisaMarkusega(TVahelejaetudRida rida);
    int Markusega() const { return m_markusega; }
    const std::vector<TVahelejaetudRida>& EsimesedMarkusega() const { return m_esimesedMarkusega; }
    // "Vahele jäeti N rida:", one line "M rida on juba andmebaasis (<objects>)." for the rows stored already,
    // a line per other row shown, "... ja veel K rida" past them; then "Kontrolli N imporditud rida:" and the
    // rows with notes the same way; empty without any. keel gives the texts in the reader's language: each line's
    // text before its values go in, the kinds of data, the records named (a long one is cut) and every reason.
    QString Tekst(const std::function<QString(const QString&)>& keel = {}) const;

private:
    int m_arv = 0;
    int m_olemas = 0;
    QString m_olemasObjektid;
    int m_teisi = 0;
    std::vector<TVahelejaetudRida> m_esimesed;
    int m_markusega = 0;
    std::vector<TVahelejaetudRida> m_esimesedMarkusega;
};

// Marks every invalid row of the importer ignored and files it among the skipped rows, with its line, the
// person or record it names and its reasons; files the valid rows that carry a note among the rows to look at.
void JataVigasedVahele(IImporditavStuff* importer, const QString& objektid, TVahelejaetud& vahelejaetud);

// A new importer of the kind (1 to 14); none for any other value.
Ref<IImporditavStuff> CreateImporter(int liik);

// One line of the kinds' list: the display name and the kind it stands for.
struct TImpordiLiigiRida {
    QString nimi;
    TImpordiLiik liik;
};
// Appends the display names of kinds 1 to 14 in kind order, each with its kind; returns the list's new count.
int GetImportItems(std::vector<TImpordiLiigiRida>& items);

// The source column that feeds each importer field, by field index; -1 while unmapped.
using TDBFieldsArray = QList<int>;

// Maps the table's columns to the importer's fields by their names (IsHeaderElement): of two columns naming one
// field the first wins. True when every field has a column.
bool SetupDBFields(const sources::SourceTable& table, IImporditavStuff* importer, TDBFieldsArray& fields);

// A source value as the importers read it: NULL "", a date "yyyy-mm-dd", a time "hh:nn", a date-time
// "yyyy-mm-dd hh:nn" (each with ":ss" when its seconds are not zero), a Boolean "True" or "False", anything else
// (a text in a typed column among it) its text trimmed at both ends (a NUL in it as U+FFFD).
QString SourceValueText(const QVariant& value, sources::ColumnKind kind);

// Feeds every row of the table to the importer (a text per field from the field's column; an unmapped field
// gets ""). With a progressor, a cancel stops at once and each row steps it. EndCollectingData runs in every
// case; the rows collected before a cancel stay in the importer's lists. Each row goes with its line in the file
// (SourceTable::lineOf), which the importer keeps with what it files.
void CollectDataToImporter(IImporditavStuff* importer, const sources::SourceTable& table,
                           const TDBFieldsArray& fields, IProgressor* progressor);

// The query with every "{file_name}" (in any case of letters) replaced by the file's name without its folder.
// A name with a quote, a bracket, a semicolon or a control character could change the query and is refused
// ("Faili nimi \"{name}\" ei sobi päringusse.") when the query uses the placeholder.
QString QueryForFile(const QString& sql, const QString& filePath);

// What a standard import needs beyond its definition, file and progressor, and what it tells afterwards.
struct TStdImportRun {
    // The helper that reads .xls and Access files is ended when no record has come for this long.
    int noProgressMs = 30000;
    // wex-srcread; empty: the one beside the program.
    QString helperPath;
    // The command line's list form runs with this progressor (none by default).
    IProgressor* progressor = nullptr;

    // Told as the run goes (a window shows them): the source's record count once its query has run, and the
    // number of valid rows once they are collected, before anything is stored.
    std::function<void(int records)> sourceRead;
    std::function<void(int valid)> collected;

    // Filled by the run: the source opened (the database as the driver got it), the rows read from the
    // source, the rows stored, the rows left out with their reasons, the importer's fields without a column
    // (result 3) and the why of a result other than 0 (the error's text for 666).
    QString database;
    // What the source found doubtful but read as told (sourceRead may show it before anything is stored).
    QStringList warnings;
    int read = 0;
    int stored = 0;
    TVahelejaetud skipped;
    QStringList missing;
    QString message;
};

// Why a run that read its source stored no row: "Andmeid ei imporditud: " and the file holds no row, every row
// is in the database already, or no row was fit to import (the skipped rows say why). Empty when it stored
// rows. keel (when set) gives each text of the result in the user's language before its numbers go in.
QString EiImporditudPohjus(const TStdImportRun& run, const std::function<QString(const QString&)>& keel = {});

// The command line's run: the lines "Name=<definition>" and "File=<path>". 1 unless exactly one definition
// bears the name (without regard to case); 2 when the file does not exist (an ODBC definition reads its data
// source and needs no file); 666 for any error of the run, its text in run.message; else the run's result.
TStdImportResult ExecuteStandardImport(const QStringList& lines, TStdImportRun& run);

// The definition run on the file: the source opened by the driver (a text source read with the definition's
// Schema lines as its file's section of schema.ini; nothing is written into the file's folder), the query's columns mapped to the importer's fields
// (3 when a field has none: nothing is read or stored), every row collected, the invalid ones left out, and
// the valid rows stored together with DataDir (the file; an ODBC definition keeps its data source) in one
// unit of work. 0 after the save; errors are raised (EAppError, EBOError; a cancel, while collecting or
// saving, EImportKatkestatud), and leave the database as it was.
TStdImportResult ExecuteStandardImport(IBOStandardImport* definition, const QString& file, IProgressor* progressor,
                                       TStdImportRun& run);
