#pragma once
// What every import shares: the kinds of import, the importer contract (a row of texts in, a new business
// object out, filed among the valid or the invalid rows, with ignore marks per row) and the carrier whose save
// stores an importer's objects in one transaction. The importers themselves live in the exchange library.

#include "opf/BOBaseImp.h"
#include "opf/BOList.h"
#include "opf/Progressor.h"

#include <QStringList>

// What kind of text an importer's field takes.
enum TImportFieldType : quint8 {
    iftText = 0,
    iftInteger = 1,
    iftDecimal = 2,
    iftTime = 3,
    iftDate = 4,
    iftBoolean = 5,
    iftReference = 6,
    iftDateTime = 7,
};

// The import object kinds; their identifiers are also the stored form of a kind.
enum TImpordiLiik : quint8 {
    ilUnknown = 0,
    ilAllyksus = 1,
    ilOsakond = 2,
    ilAmet = 3,
    ilTootaja = 4,
    ilTooleping = 5,
    ilTooliik = 6,
    ilVahetus = 7,
    ilAnalKood = 8,
    ilLisaTLiik = 9,
    ilTasuliik = 10,
    ilLisatasu = 11,
    ilPuudumine = 12,
    ilProjekt = 13,
    ilUkseSLogi = 14,
};

// Value names of TImpordiLiik ("ilUnknown" .. "ilUkseSLogi"), indexed by its value.
const QStringList& ImpordiLiigiNimed();
// The kind's display name ("Allüksused" ... "Uksesüsteemi logi"); empty for ilUnknown and values past the kinds.
QString ImpordiLiigiKuvanimi(TImpordiLiik liik);

// An importer: receives each source row as texts, builds one business object from it and files it among the
// valid or the invalid rows; the caller then marks rows to ignore and saves the rest through TBOImportBOs.
// The calling order: StartCollectingData, AddRecord per row, EndCollectingData, the marks, the save.
class IImporditavStuff : public virtual RefCounted {
    WEX_INTERFACE(IImporditavStuff, "{FCD77E12-EA35-4FAD-93D7-1304F733C944}")
public:
    // The type of the objects the importer makes.
    virtual QUuid GetBOGUID() = 0;
    virtual int GetFieldCount() = 0;
    // iftText past the fields.
    virtual TImportFieldType GetFieldType(int index) = 0;
    // The field captions in field order: the importer's own list, not a copy.
    virtual const QStringList& GetFieldNames() = 0;
    virtual Ref<IPersistentBOList> GetInvalidBOs() = 0;
    virtual Ref<IPersistentBOList> GetValidBOs() = 0;
    // A new list: the valid rows not ignored, then the invalid rows not ignored, each in collection order.
    virtual Ref<IPersistentBOList> GetImporditavadBOd() = 0;
    // Reading a mark at or past the length EndCollectingData gave raises; setting one there lengthens the set.
    virtual bool GetIgnoreInvItm(int index) = 0;
    virtual void SetIgnoreInvItm(int index, bool value) = 0;
    virtual bool GetIgnoreValItm(int index) = 0;
    virtual void SetIgnoreValItm(int index, bool value) = 0;
    // The field a source column header names (without regard to case), or -1.
    virtual int IsHeaderElement(const QString& header) = 0;
    // One source row, a text per field in field order (an empty text: no value). rida is the row's number in
    // the source, for the one error a row can raise (0: not known). Bad data never raises: it makes an invalid
    // row.
    virtual void AddRecord(const QStringList& values, int rida) = 0;
    // New empty lists; the ignore marks stay with their row positions.
    virtual void StartCollectingData() = 0;
    // Sizes the mark sets to the lists; new marks are false.
    virtual void EndCollectingData() = 0;
};

// The importer of absences: whether the absences go only onto the scheduled working days.
class IImpordiPuudumine : public virtual IImporditavStuff {
    WEX_INTERFACE(IImpordiPuudumine, "{D18554B4-E559-4DF6-8E56-DD37BBCC5500}")
public:
    virtual bool GetAinultToopaevadele() = 0;
    virtual void SetAinultToopaevadele(bool value) = 0;
};

// Where a collected row came from and what is said of it.
struct TImpordiReaInfo {
    // The row's number in the source (0: not known).
    int rida = 0;
    // The person or record the row names, as a user finds it in the file.
    QString kes;
    // Its findings, one a line (CR LF between them): why an invalid row is refused, what a valid row should be
    // looked at for (it stays importable).
    QString vead;
    // An invalid row refused only because the same record is stored already.
    bool olemas = false;
};

// Why an invalid row is invalid: its findings, one a line (CR LF between them), in collection order; and the
// row, the person and the notes of every row of either list.
class IImpordiReaVead : public virtual RefCounted {
    WEX_INTERFACE(IImpordiReaVead, "{6C4B7E1A-2F0D-4E55-9A3B-8D1F0C2E7A41}")
public:
    virtual QString GetInvalidItmVead(int index) = 0;
    virtual TImpordiReaInfo GetInvalidItmInfo(int index) = 0;
    virtual TImpordiReaInfo GetValidItmInfo(int index) = 0;
};

// An importer that changes stored objects while it collects (the contract importer corrects stored versions).
// Such changes live in shared objects only until the import ends: whatever is not stored shows the stored
// values again.
class IImpordiMuudatused : public virtual RefCounted {
    WEX_INTERFACE(IImpordiMuudatused, "{0E7A5B3C-91D4-4F2A-8C6E-5B2D9A1F3E07}")
public:
    // Before the carrier's save: the changed objects take the importer's changes again (a failed save put
    // them back to their stored values).
    virtual void EnneSalvestamist() = 0;
    // After it: every changed object that was not stored goes back to its stored values.
    virtual void PealeSalvestamist(bool salvestatud) = 0;
};

// The cancel of an import's save: nothing of it is stored.
class EImportKatkestatud : public EBOError {
public:
    EImportKatkestatud() : EBOError(QStringLiteral("Andmeid ei imporditud!")) {}
};

class IBOImportBOs : public virtual IBOBase {
    WEX_INTERFACE(IBOImportBOs, "{21DBC50A-E118-4FC5-BEA1-00000000000C}")
public:
    // The GetBOGUID of the importer (a null GUID without one).
    virtual QUuid GetBOClass() = 0;
    virtual IProgressor* GetProgressor() = 0;
    virtual void SetProgressor(IProgressor* value) = 0;
    virtual Ref<IImporditavStuff> GetData() = 0;
    virtual void SetData(IImporditavStuff* value) = 0;
};

// The carrier whose save stores an importer's objects (GetImporditavadBOd) in one transaction: all or
// nothing, cancelled between rows through the progressor (EImportKatkestatud). The objects get their IDs only
// once the transaction is committed, so after a failure the same carrier saves again. Never loaded; it stays
// new after a save.
class TBOImportBOs : public TBOBase, public virtual IBOImportBOs {
    WEX_BO_CLASS(TBOImportBOs)
public:
    QUuid GetBOGUID() override { return IBOImportBOs::iid(); }
    QString BOName() override { return QStringLiteral("Andmete importija"); }
    bool IsValid(IBOErrorList* errors) override;
    // Validates and hands the carrier to its mapper, which runs the transaction itself: the IDs are handed out
    // after its commit, not after a unit's.
    void Save() override;

    QUuid GetBOClass() override;
    // The setters neither compare nor mark: the carrier stays new.
    IProgressor* GetProgressor() override { return m_progressor; }
    void SetProgressor(IProgressor* value) override { m_progressor = value; }
    Ref<IImporditavStuff> GetData() override { return m_data; }
    void SetData(IImporditavStuff* value) override { m_data = value; }

protected:
    void DoSetEmpty() override { m_data.reset(); }
    void DoValidate() override { ValidateWithErrorList(); }

private:
    IProgressor* m_progressor = nullptr;  // the caller's, not owned
    Ref<IImporditavStuff> m_data;
};
