/*
 * Fills a fresh database with one unit's rows: people, contracts, daily items and their activities
 * go in through prepared statements within a single transaction. Once that is committed, the notes
 * those writes left are deleted and cleared away, so that timed reads start without them. The
 * shift's ID is needed before a unit is seeded, because it is put into the text of the item
 * statement.
 */
#include "MonthSeed.h"

#include "domain/BOVahetus.h"
#include "opf/OPFGlobal.h"
#include "opf/TDateTime.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

void seedMonthUnit(fb::Database& db, TBOID unit, int contracts, TBOID shift, int months)
{
    fb::Transaction tr(db);
    fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (%1, 'Allüksus %1')").arg(unit)).execute();
    fb::Statement person(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (:UID, 'Eha', 'Tamm')"));
    fb::Statement contract(tr, QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormPH, Alates) "
                                              "VALUES (:UID, :UID, %1, 1, 1, 480, '2010-01-01')").arg(unit));
    fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (:UID, :Kuupaev, %1, :Leping)")
                               .arg(shift));
    fb::Statement activity(tr, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                              "VALUES (:UID, :AlgMin, 60, :Tegevus, :Graafik)"));
    for (int k = 0; k < contracts; ++k) {
        // The person and the contract share this ID. Unit 1 has 10000 to 19999, so more than
        // 10,000 contracts would run into the next unit's numbers.
        const TBOID id = unit * 10000 + k;
        person.setInt(QStringLiteral("UID"), id);
        person.execute();
        contract.setInt(QStringLiteral("UID"), id);
        contract.execute();
        for (int month = 1; month <= months; ++month)
            for (int day = 1; day <= daysInMonth(2011, month); ++day) {
                // A contract has a block of 100 item IDs and a month takes 31 of them: contract
                // 10000 has 1000001 for the first of January and 1000032 for the first of
                // February. Three months end at 93; a fourth would reach into the next contract's
                // block.
                const TBOID itemId = (id * 100 + (month - 1) * 31 + day);
                item.setInt(QStringLiteral("UID"), itemId);
                item.setDateTime(QStringLiteral("Kuupaev"), encodeDate(2011, month, day));
                item.setInt(QStringLiteral("Leping"), id);
                item.execute();
                for (int a = 0; a < 2; ++a) {
                    // Doubling the item's ID leaves room for its two activities: item 1000001 has
                    // 2000002 and 2000003, starting at minutes 60 and 180.
                    activity.setInt(QStringLiteral("UID"), itemId * 2 + a);
                    activity.setInt(QStringLiteral("AlgMin"), 60 + a * 120);
                    activity.setInt(QStringLiteral("Tegevus"), a == 0 ? 8 : 5);
                    activity.setInt(QStringLiteral("Graafik"), itemId);
                    activity.execute();
                }
            }
    }
    tr.commit();
    // Runs in transactions of its own, so the seed has to be committed first or its notes would
    // not be seen.
    dropSeedNotes(db);
}

void dropSeedNotes(fb::Database& db)
{
    fb::Transaction tr(db);
    fb::Statement(tr, QStringLiteral("DELETE FROM TAB_GrMuutus")).execute();
    tr.commit();
    // Firebird removes dead row versions when a later transaction reads over them. The count
    // visits every row for that, and has to begin after the delete is committed; the block returns
    // nothing to fetch.
    fb::Transaction lugemine(db);
    fb::Statement(lugemine, QStringLiteral("EXECUTE BLOCK AS DECLARE n INTEGER; BEGIN SELECT COUNT(*) FROM TAB_GrMuutus INTO :n; END"))
        .execute();
    lugemine.commit();
}

TBOID saveDayShift()
{
    Ref<IBOVahetus> shift = OPFService->CreateNew<IBOVahetus>();
    shift->SetName(QStringLiteral("Päev"));
    shift->SetTahis(QStringLiteral("P8"));
    shift->SetLiik(OPFService->Get<IBOVahetuseLiik>(vhlToopaev));
    shift->SetAlgMinut(480);
    shift->SetKestus(480);
    shift->Save();
    return shift->GetID();
}
