// Replays the clipboard fuzzer's corpus through the same check the fuzzer runs, so that every run of the tests
// covers the records it was seeded with and the ones it found.

#include "ClipboardCheck.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ClipboardCorpus, EveryCorpusInputReadsOrFailsCleanly)
{
    const QDir dir(QStringLiteral(CLIPBOARD_CORPUS));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << dir.path().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        checkClipboardRecord(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}
