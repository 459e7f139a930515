#include "opf/FileReplace.h"

#include "opf/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void refuse(const QString& fileName, const QString& why)
{
    throw EAppError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(QDir::toNativeSeparators(fileName), why));
}

// A new file beside the target, opened for writing; its name in path.
class TNewFile {
public:
    explicit TNewFile(const QString& target) : m_target(target)
    {
        const QFileInfo info(target);
        const QByteArray name = QFile::encodeName(info.absoluteFilePath());
        struct stat st {};
        if (lstat(name.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                refuse(target, reason(EISDIR));
            // A regular file keeps its mode; one the user may not write is not replaced behind the mode.
            if (S_ISREG(st.st_mode)) {
                if (access(name.constData(), W_OK) != 0)
                    refuse(target, reason(errno));
                m_mode = st.st_mode & 07777;
            }
        }
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.'
                     + QString::number(QRandomGenerator::global()->generate(), 36);
            // 0666 and the umask: the mode of any newly made file.
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                refuse(target, reason(errno));
        }
        if (m_fd < 0)
            refuse(target, reason(EEXIST));
        if (m_mode >= 0 && fchmod(m_fd, mode_t(m_mode)) != 0)
            fail(errno);
    }
    ~TNewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_done)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    const QString& path() const { return m_path; }

    void write(const QByteArray& data)
    {
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(n < 0 ? errno : EIO);
            p += n;
            left -= n;
        }
    }

    // Writes through to the disk and puts the file in the target's place.
    void commit()
    {
        const QByteArray path = QFile::encodeName(m_path);
        // A writer that wrote by path may have made the file anew: the mode is set on the path again.
        if (m_mode >= 0 && ::chmod(path.constData(), mode_t(m_mode)) != 0)
            fail(errno);
        if (m_fd < 0)
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0 || fsync(m_fd) != 0)
            fail(errno);
        closeFd();
        // rename(2) replaces the name in one step: a symbolic link itself, not the file it points to.
        if (::rename(path.constData(), QFile::encodeName(QFileInfo(m_target).absoluteFilePath()).constData()) != 0)
            fail(errno);
        m_done = true;
    }

    void closeFd()
    {
        if (m_fd < 0)
            return;
        const int result = ::close(m_fd);
        m_fd = -1;
        if (result != 0)
            fail(errno);
    }

private:
    [[noreturn]] void fail(int error) { refuse(m_target, reason(error)); }

    QString m_target;
    QString m_path;
    int m_fd = -1;
    int m_mode = -1;  // the replaced regular file's mode, -1 for a new file's
    bool m_done = false;
};

}  // namespace

void ReplaceFile(const QString& fileName, const QByteArray& data)
{
    TNewFile file(fileName);
    file.write(data);
    file.commit();
}

bool ReplaceFileWith(const QString& fileName, const std::function<bool(const QString& path)>& write)
{
    TNewFile file(fileName);
    file.closeFd();
    if (!write(file.path()))
        return false;
    file.commit();
    return true;
}

QString WithDefaultSuffix(const QString& fileName, const QString& suffix)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + suffix;
}
