#pragma once
// The messages of the import sources: every one names the file (or data source) it could not read.

#include <QString>

namespace sources {

// "Andmete lugemine katkestati."
QString importCancelledMessage();
// "Faili \"{file}\" ei saa lugeda: fail on vigane või loetamatu."
QString brokenFileMessage(const QString& file);
// EAppError "Faili \"{file}\" ei saa lugeda: {reason}".
[[noreturn]] void throwCannotRead(const QString& file, const QString& reason);

}  // namespace sources
