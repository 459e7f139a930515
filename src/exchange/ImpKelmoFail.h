#pragma once
// The personnel file's import without its window: the file's lines fed through the importers, each column
// taken from the place its name has in the header, the invalid rows kept out of the save and reported.
// The persons file feeds five importers in turn (job titles, departments, units, employees, contracts) in one
// unit of work: a failure, a cancel or a kill leaves nothing of the file.

#include "domain/BOImport.h"
#include "exchange/uImpDataCmn.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelmofail {

using ::TVahelejaetud;
using ::TVahelejaetudRida;

// One importer run: the importer's fields fed from the file's records (a quoted value may run over lines; a row is
// numbered by the file line it begins on; every invalid row marked ignored and
// reported under objektid), then the valid rows saved through the carrier. The progressor steps once a line
// and once a saved row; its cancel stops the run (EImportKatkestatud). Returns the number of valid rows.
int Impordi(IImporditavStuff* importer, const QStringList& lines, const QStringList& columns, IProgressor* progressor,
            TVahelejaetud& vahelejaetud, const QString& objektid);

// The five steps of the persons file, in their order.
enum TIsikuteSamm { isAmetid, isOsakonnad, isAllyksused, isToolised, isLepingud, isSammud };
// "Impordin ametid..." ... "Impordin töölepingud...".
QString SammuTekst(TIsikuteSamm samm);
// "Uusi ametinimetusi: " ... "Uusi töölepinguid: " followed by the count.
QString SammuTulemus(TIsikuteSamm samm, int arv);

struct TIsikuteImport {
    IProgressor* progressor = nullptr;
    // Before each step (the window repaints) and after it, with its count of new rows.
    std::function<void(TIsikuteSamm)> sammAlgab;
    std::function<void(TIsikuteSamm, int arv)> sammTehtud;
};

// The persons file (lines with the header first): the five steps in one unit of work, committed once (the
// contracts' save reads their employees again). The progressor is set up for (lines + 3) * 6 steps.
void ImpordiIsikud(const QStringList& lines, const TIsikuteImport& run, TVahelejaetud& vahelejaetud);

// The absences file: the absence importer with its only-working-days flag from the settings, "Impordin
// puudumisi..."; its save reads the employees again. Returns the number of valid rows.
int ImpordiPuudumised(const QStringList& lines, IProgressor* progressor, TVahelejaetud& vahelejaetud);

}  // namespace kelmofail
