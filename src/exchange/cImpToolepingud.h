#pragma once
// The contract importer: each row describes a contract of a stored employee and becomes a brand-new contract,
// a new version that continues a stored one from a later date, or a correction of a stored version. It does
// not shorten a version over schedule items, change nothing in place before the first open month, and keeps
// changes of the overtime period or work-hours method to the period's boundaries.
//
// The rows are decided together when the collection ends: the versions of every employee the rows name are
// read then in one set, not a statement per row. Corrected stored versions are the identity cache's own
// objects; what the import does not store goes back to its stored values (IImpordiMuudatused).

#include "exchange/cBaseDataImporter.h"

#include "domain/BOTooHMeetod.h"

#include <unordered_map>

class TImpordiToolepingud : public TImporditavStuff, public virtual IImpordiMuudatused {
public:
    TImpordiToolepingud();
    ~TImpordiToolepingud() override;

    QUuid GetBOGUID() override { return IBOTooleping::iid(); }
    TImportFieldType GetFieldType(int index) override;
    int IsHeaderElement(const QString& header) override;
    // Keeps the row until the collection ends; skips a row without the employee's identifier (the personal
    // code, or the payroll code when employees are identified by it) and one with fewer than three texts.
    void AddRecord(const QStringList& values, int rida) override;
    // Versions a former run corrected go back to their stored values.
    void StartCollectingData() override;
    // Reads the versions of the rows' employees in one set and decides every kept row in order. Raises the
    // period errors of ValiYHPAlgkuu for a default start month outside 1..12 in the settings.
    void EndCollectingData() override;

    void EnneSalvestamist() override;
    void PealeSalvestamist(bool salvestatud) override;

    // The job title or department named by the text: from the last of the list (by name) to the first, by
    // name, then by code, without regard to case; none for an empty text or no match.
    Ref<IBOAmet> StrToAmet(const QString& text);
    Ref<IBOOsakond> StrToOsakond(const QString& text);
    // The work-hours method of that name (without regard to case), from the last to the first.
    Ref<IBOTooHMeetod> StrToTooHLiik(const QString& text);
    // The workload as four-decimal fixed point, halves to even; 0 when the text is no number.
    static Currency StrToKoormus(const QString& text);
    // Whether the list holds a version equal to the contract (IsDifferent answering false).
    static bool ToolepingIsInList(IBOList* list, IBOTooleping* leping);
    // The stored version of the employee, overlapping the contract's period, that the contract repeats:
    // an equal one at once (no bits), else the one with the fewest differences among those that differ only
    // in dates, tariff, part-time coefficient, start month, password, project or a missing number.
    Ref<IBOTooleping> SarnaneLepingOlemas(IBOTooleping* leping, TLepinguErinevused& bits);
    // The first day of the first open month when the importer was made (the database's AvatudKuu); the empty
    // date when no month is locked.
    TDateTime GetAvatudKuuAlgus() const { return m_avatudKuuAlgus; }

protected:
    // The version's own rules; that a stored version repeats it is no finding here: the row's steps find that
    // version and add nothing, or correct it.
    bool Kontrolli(IBOBase* bo, IBOErrorList* errors) override;

private:
    struct TRida {
        int rida = 0;
        QStringList tekstid;
    };
    // A stored version the rows corrected, and the corrections, for a save after a failed one.
    struct TMuudatus {
        Ref<IBOTooleping> versioon;
        bool meeles = false;
        TDateTime kuni = EmptyDate;
        QString lepinguNr;
        QString parool;
        Currency koormus;
        TNormtundideLiik normHLiik = nhlGraafik;
        int normpaevaH = 0;
        int yleHPeriood = 0;
        quint16 yleHPerAlgKuu = 0;
        Ref<IBOAllyksus> allyksus;
        Ref<IBOOsakond> osakond;
        Ref<IBOAmet> amet;
        Ref<IBOTooHMeetod> tooHMeetod;
    };

    void tootleRida(const TRida& r, IBOTooline* tooline);
    Ref<IBOTooleping> uusLeping(const QStringList& v, IBOTooline* tooline);
    // Ends the version by the row's end date unless that would drop schedule items.
    void seaLopp(IBOTooleping* v, IBOTooleping* n);
    // Appends to the valid rows unless an equal version is there; a changed stored version is remembered.
    void lisaKehtivaks(IBOTooleping* leping);
    bool kehtivateHulgas(IBOTooleping* leping);
    void jataMeelde(IBOTooleping* leping);
    // Every corrected version that is still changed in memory goes back to its stored values.
    void taastaMuudetud();

    Ref<IBOList> m_osakonnad;
    Ref<IBOList> m_ametid;
    Ref<TBaseBOList> m_meetodid;
    TKorduvadVotmed m_osakonnaNimi, m_osakonnaKood, m_ametiNimi, m_ametiKood, m_meetodiNimi;
    TDateTime m_avatudKuuAlgus = EmptyDate;

    std::vector<TRida> m_read;
    // The valid rows by employee, and the invalid ones by their main values, for the equal-version checks.
    std::unordered_map<TBOID, std::vector<int>> m_kehtivadToolisel;
    QHash<QString, std::vector<int>> m_vigasedVotmega;
    std::vector<TMuudatus> m_muudetud;
};
