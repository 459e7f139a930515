#pragma once
// A FIFO that a reader must refuse before opening it. One that opened it would wait for a writer for ever, so a
// writer comes after five seconds: such a test fails instead of hanging.

#include <QFile>
#include <QString>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wextest {

class BlockingFifo {
public:
    explicit BlockingFifo(const QString& path)
    {
        made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (made)
            m_writer = std::thread([path] {
                std::this_thread::sleep_for(std::chrono::seconds(5));
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~BlockingFifo()
    {
        if (m_writer.joinable())
            m_writer.join();
    }
    BlockingFifo(const BlockingFifo&) = delete;
    BlockingFifo& operator=(const BlockingFifo&) = delete;

    bool made = false;

private:
    std::thread m_writer;
};

}  // namespace wextest
