#pragma once
// The month grid written to a file: every row of the model, group rows followed by all their rows (as if
// expanded), the given columns with their header captions. Kind 0 a spreadsheet (.xlsx), 1 HTML, 2 XML,
// 3 plain text with fixed-width columns; a name without a suffix gets the kind's. The file replaces the
// target as one step (ReplaceFile), so a cancelled or failed export leaves no file and an older target intact.

#include <QList>
#include <QString>

class IProgressor;
class QAbstractItemModel;

enum TGraafikExportKind : int { gekXls = 0, gekHtml = 1, gekXml = 2, gekText = 3 };

// False when the progressor cancelled (nothing written); EAppError "Faili ... ei saa kirjutada" when the file
// cannot be written. Other kinds write nothing and return false. No columns given: every column.
bool SaveGraafik(const QString& fileName, int kind, const QAbstractItemModel& model, const QList<int>& columns = {},
                 IProgressor* progressor = nullptr);
// The suffix the kind's files get ("xlsx", "html", "xml", "txt"), empty for another kind.
QString GraafikExportSuffix(int kind);
