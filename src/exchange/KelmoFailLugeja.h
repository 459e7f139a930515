#pragma once
// The personnel product's export file: a header line of column names and comma-separated data lines, plain or
// as a *.txt / *.csv entry of a zip archive. Finds the text, checks that the header names every column the
// import needs, and tells where each column stands in the header. No database, no window: the dialog, the
// tests and the fuzzer share it.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kelmofail {

// The persons file: 20 columns, in the order the importers' fields are fed.
const QStringList& IsikuteVeerud();
// The absences file: 6 columns.
const QStringList& PuudumisteVeerud();

enum TAndmeallikas { adKasutatav = 0, adAndmeteta = 1, adVeergPuudu = 2 };

// The header's check: adAndmeteta with at most one line, adVeergPuudu with the first column of the table (in
// table order) that the header does not name (compared without regard to case), else adKasutatav.
TAndmeallikas IsDataSource(const QStringList& lines, const QStringList& columns, QString* puuduvVeerg = nullptr);

// Where each column of the table stands among the header's names (the first one of that name), -1 when none.
std::vector<int> VeergudeKohad(const QString& header, const QStringList& columns);

// Asks for the archive's password once (nothing: given up).
using TParooliKysija = std::function<std::optional<QString>()>;
// Shows the failure of one zip entry; the search goes on with the next entry.
using TZipiVeateade = std::function<void(const QString& text)>;

// The file's lines, checked: a name ending in ".zip" (any case) is read as an archive, whose first *.txt or
// *.csv entry that passes the check serves. EAppError with the Estonian refusal otherwise: no usable entry,
// no data, a missing column, a file or entry too large, a file that cannot be read.
QStringList LoeAndmefail(const QString& file, const QStringList& columns, const TParooliKysija& parool,
                         const TZipiVeateade& veateade);
// The same for an archive's bytes (named by file in the messages).
QStringList LoeZipAndmed(const QByteArray& zip, const QString& file, const QStringList& columns,
                         const TParooliKysija& parool, const TZipiVeateade& veateade);

}  // namespace kelmofail
