#pragma once
// Replays a fuzzer's corpus folder through the check the fuzzer runs, so that every run of the tests covers
// the inputs it was seeded with and the ones it found.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace wextest {

inline void replayCorpus(const QString& folder, void (*check)(const std::uint8_t*, std::size_t))
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << dir.path().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        check(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}

}  // namespace wextest
