#pragma once
// Files the program writes for the user (exports): the new content goes into a new file beside the target,
// which is renamed over the name when complete, so that a failed or cancelled write leaves the older file
// intact. The name itself is replaced: a symbolic link there gives way to the new file and the file it
// pointed to is left alone. The new file keeps the mode of the regular file it replaces; in place of
// anything else it gets the mode of a newly made file (0666 less the umask). A target that may not be
// written is refused, as is a folder.

#include <QByteArray>
#include <QString>

#include <functional>

// EAppError "Faili "<name>" ei saa kirjutada: <reason>" when the file cannot be written.
void ReplaceFile(const QString& fileName, const QByteArray& data);
// The same for a writer that writes the file by its path (a library that opens the file itself); false from
// the writer, or an error it raises, leaves no new file and the target as it was. True when replaced.
bool ReplaceFileWith(const QString& fileName, const std::function<bool(const QString& path)>& write);

// The name with ".<suffix>" added when its last part has no suffix ("kuu" gives "kuu.csv", "kuu.txt" stays).
QString WithDefaultSuffix(const QString& fileName, const QString& suffix);
