#pragma once
// The importer base every importer derives from: field names, the valid and invalid rows with their ignore
// marks and findings, the text converters and the lookups of units, employees and contracts.
//
// The lookups read what a collection run needs in set statements, not a statement per row: all employees
// once per run (by personal code and by payroll code, folded as the database folds), the units once per
// importer, the versions of one contract number once per run. Nothing is stored while rows are collected, so
// they see the same rows as a statement per row would.

#include "domain/BOAllyksus.h"
#include "domain/BOImport.h"
#include "domain/BOTooleping.h"
#include "exchange/ImportTexts.h"
#include "opf/cBOList.h"

#include <QHash>
#include <QSet>

#include <initializer_list>
#include <utility>
#include <vector>

// Rows filed by a folded key: where a duplicate rule or a lookup finds its first or last match without
// scanning the rows.
class TKorduvadVotmed {
public:
    // The first and the last index filed under the key, -1 when none.
    int Esimene(const QString& key) const;
    int Viimane(const QString& key) const;
    // Files the index under the key (an empty key is not filed).
    void Lisa(const QString& key, int index);
    void Clear() { m_votmed.clear(); }

private:
    QHash<QString, std::pair<int, int>> m_votmed;
};

// The duplicate rules of the register importers, by folded name and code over the valid and invalid rows.
class TRegistriKordused {
public:
    void Clear();
    // By name: a row is a duplicate when a row of either list has its name (only a given name is compared).
    bool NimiOlemas(const QString& nimi) const;
    // By name or code: a row is a duplicate when a valid row has its name (which takes the row's code when it
    // has none and votaKood is set), or an invalid row its name or its code (each only when given).
    bool NimiVoiKoodOlemas(IBOList* kehtivad, const QString& nimi, const QString& kood, bool votaKood);
    // The row filed at the index of its list.
    void Kehtiv(int index, const QString& nimi);
    void Vigane(int index, const QString& nimi, const QString& kood);

private:
    TKorduvadVotmed m_kehtivNimi;
    TKorduvadVotmed m_viganeNimi;
    TKorduvadVotmed m_viganeKood;
};

class TImporditavStuff : public virtual IImporditavStuff, public virtual IImpordiReaVead {
public:
    int GetFieldCount() override { return static_cast<int>(m_fieldNames.size()); }
    const QStringList& GetFieldNames() override { return m_fieldNames; }
    Ref<IPersistentBOList> GetInvalidBOs() override;
    Ref<IPersistentBOList> GetValidBOs() override;
    Ref<IPersistentBOList> GetImporditavadBOd() override;
    bool GetIgnoreInvItm(int index) override;
    void SetIgnoreInvItm(int index, bool value) override;
    bool GetIgnoreValItm(int index) override;
    void SetIgnoreValItm(int index, bool value) override;
    // New empty lists and the run's lookups read anew; the importer's own duplicate keys go with the lists.
    void StartCollectingData() override;
    void EndCollectingData() override;

    QString GetInvalidItmVead(int index) override;
    TImpordiReaInfo GetInvalidItmInfo(int index) override;
    TImpordiReaInfo GetValidItmInfo(int index) override;
    // What the importer's rules find in one of its objects now (none: it may be imported): the object's own
    // rules as this importer reads them, and text the database cannot hold. A row mended after collection is
    // checked by this.
    QStringList KontrolliObjekt(IBOBase* bo);

    // --- converters: none raises; a text that does not convert gives the empty value.
    // "T", "Y", "TRUE", "YES", "JA", "JAH", "1" without regard to case.
    static bool StrToBoolean(const QString& text);
    // "yyyy-mm-dd" only; else the empty date.
    static TDateTime StrToKuupaev(const QString& text);
    // "yyyy-mm-dd hh:nn[:ss]": the time from character 11 on, then the date of the first ten; the empty date
    // when the time is missing or anything does not convert.
    static TDateTime StrToDateTime(const QString& text);
    // "," or "." as the decimal separator; def when the text is no number.
    static double StrToExtended(const QString& text, double def);

    // --- lookups
    // The unit named by the text, searched from the last of the units (by name) to the first, by name and
    // then by code, without regard to case; none for an empty text or no match.
    Ref<IBOAllyksus> StrToAllyksus(const QString& text);
    // The one employee with the personal code (or, when employees are identified by their payroll code, with
    // the payroll code); none when no employee or several have it.
    Ref<IBOTooline> StrToTooline(const QString& isikukood, const QString& externId);
    // The version of the contract number valid on the date (any version without a date); without a number the
    // one contract that fits the employees the codes name (LeiaSobivLeping).
    Ref<IBOTooleping> StrToTooleping(const QString& isikukood, const QString& externId, const QString& lepinguNr,
                                     TDateTime kuupaev);
    // The one contract version that fits: valid in the date's month (without a date: the last version of
    // each contract); none when no employee or more than one has one, or one has several. The employees' versions
    // as they hold them.
    static Ref<IBOTooleping> LeiaSobivLeping(const std::vector<Ref<IBOTooline>>& toolised, TDateTime kuupaev);

    // The stored personal code, whatever the user's right to see it.
    static QString Isikukood(IBOTooline* tooline);

protected:
    TImporditavStuff();
    ~TImporditavStuff() override;

    // The field names as a comma text of double-quoted names.
    void SetFieldNames(const QString& commaText);
    // The row's text of the field; empty past the row's end.
    static QString Tekst(const QStringList& values, int index);
    // Whether every text of the row is empty.
    static bool TyhiRida(const QStringList& values);
    // The field whose alias matches the header without regard to case, the aliases tried in the given order;
    // -1 when none.
    static int LeiaVali(const QString& header, std::initializer_list<std::pair<const char*, int>> aliases);

    // Validates the object into the error list (cleared first) and files it among the valid or the invalid
    // rows; the row's own findings and any text the database cannot hold make it invalid too. True when it
    // went to the valid rows.
    bool Lisa(IBOBase* bo, const QStringList& reaVead = {});
    // The findings Lisa files by: the object's own rules, then the row's, then text the database cannot hold.
    QStringList KontrolliRida(IBOBase* bo, const QStringList& reaVead = {});
    void LisaKehtivate(IBOBase* bo);
    void LisaVigaste(IBOBase* bo, const QStringList& vead);
    // Lisa, with the row's name and code filed for the register duplicate rules.
    void LisaRegistrisse(IBOBase* bo, TRegistriKordused& kordused, const QString& nimi, const QString& kood);
    // Validation through the object's own rules; an importer with its own duplicate source overrides it.
    virtual bool Kontrolli(IBOBase* bo, IBOErrorList* errors);
    IBOErrorList* Vead() { return m_vead.get(); }
    // The lists of the run; EBOError before StartCollectingData.
    TBaseBOList& Kehtivad();
    TBaseBOList& Vigased();

    // The stored employees of the run, filed by folded personal code and folded payroll code (read at the
    // first call of a run).
    const std::vector<Ref<IBOTooline>>& ToolisedIsikukoodiga(const QString& isikukood);
    const std::vector<Ref<IBOTooline>>& ToolisedKoodiga(const QString& externId);

    // "Rida <n>: <message>" when the row's number is known.
    static QString ReaTeade(int rida, const QString& message);

    // The row now being made into an object: its line in the file, the person or record it names (as the
    // lists of skipped and doubtful rows show it, cut as a refused value is) and its texts. The findings of the converters below and the
    // notes go with this row.
    void AlustaRida(int rida, const QString& kes, const QStringList& values);
    // A note for the row that keeps it importable (a doubtful personal code).
    void LisaMarkus(const QString& markus) { m_markused << markus; }
    // The field's text converted; an empty text gives the empty value. A text that is not what the field
    // takes gives the empty value too, and a finding that refuses the row: an impossible date never becomes
    // "no date".
    TDateTime Kuupaev(const QStringList& values, int field);
    TDateTime Hetk(const QStringList& values, int field);
    double Arv(const QStringList& values, int field, double def);
    int Taisarv(const QStringList& values, int field, int def);
    Currency Summa(const QStringList& values, int field);
    // A finding that the field's text is not what the field takes ("Välja "<field>" väärtus "<text>" <what>").
    void lisaVaartuseViga(int field, const QString& text, const QString& what);

private:
    void laeToolised();
    // The employees' versions as stored, read once a run (a list read before the run may lack what was stored
    // since).
    void loeVersioonid(const std::vector<Ref<IBOTooline>>& toolised);
    static bool loeMark(const std::vector<bool>& marks, int index);
    // The texts of the object that its columns cannot hold, each naming the row's field it came from.
    QStringList liigaPikad(TBOBase& obj);

    QStringList m_fieldNames;
    Ref<TBaseBOList> m_valid;
    Ref<TBaseBOList> m_invalid;
    std::vector<bool> m_ignoreInv;
    std::vector<bool> m_ignoreVal;
    std::vector<TImpordiReaInfo> m_invalidInfo;
    std::vector<TImpordiReaInfo> m_validInfo;
    // The row in hand (AlustaRida).
    int m_rida = 0;
    QString m_kes;
    QStringList m_tekstid;
    QStringList m_reaVead;
    QStringList m_markused;
    // Whether the findings KontrolliRida gave last are all "stored already".
    bool m_ainultOlemas = false;
    Ref<IBOErrorList> m_vead;

    // Kept for the importer's life.
    Ref<IBOList> m_allyksused;
    TKorduvadVotmed m_allyksusNimi;
    TKorduvadVotmed m_allyksusKood;

    // Read anew in every run.
    bool m_toolisedLoetud = false;
    QHash<QString, std::vector<Ref<IBOTooline>>> m_isikukoodiga;
    QHash<QString, std::vector<Ref<IBOTooline>>> m_koodiga;
    QHash<QString, std::vector<Ref<IBOTooleping>>> m_numbriga;
    QSet<TBOID> m_versioonidLoetud;
};
