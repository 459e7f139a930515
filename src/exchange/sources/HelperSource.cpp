/*
 * Reads .xls and Access files through a separate helper program, so that a crash or endless loop
 * in reading a damaged file does not take this program down. run starts the helper, collects its
 * frames into a table and turns each failure into an error. For .xls files the program first reads
 * the date cells itself and gives the helper a masked copy, then puts the dates back into the
 * numbers that return. When that way does not work out, the helper reads the file itself.
 */
#include "exchange/sources/HelperSource.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/SrcReadProtocol.h"
#include "opf/AppError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTime>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSrcRead, "wex.import.srcread")

namespace sources {

namespace {

// A damaged file may make a library allocate without end or spin; the helper gets this much.
constexpr rlim_t HelperMemory = rlim_t(2) * 1024 * 1024 * 1024;
// Processor time, not waiting time; a helper that merely sits idle is ended by the no-progress
// limit in run.
constexpr rlim_t HelperCpuSeconds = 600;

// Runs in the child between fork and exec, so it should keep to plain system calls. The limits set
// here stay in force for the program started afterwards.
void limitChild(pid_t program)
{
    // The helper ends with the program, however the program ends: a kill leaves nothing spinning on a file.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the program ended before the prctl call, no death signal would come any more; a changed
    // parent shows that, and the child leaves at once.
    if (::getppid() != program)
        ::_exit(127);
    // Nothing of a crash is kept, and the helper writes no files.
    const rlimit none{0, 0};
    // The answers go through a pipe, which the file size limit does not touch.
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &none);
    const rlimit cpu{HelperCpuSeconds, HelperCpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__) && !defined(WEX_SANITIZED)
    // The address sanitizer reserves far more address space than this; its builds go without the cap.
    const rlimit memory{HelperMemory, HelperMemory};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

}  // namespace

// A path given in the options wins, then an executable beside the application, then the path set
// at build time.
QString HelperSource::helperProgram(const SourceOptions& options)
{
    if (!options.helperPath.isEmpty())
        return options.helperPath;
    // applicationDirPath needs an application object.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wex-srcread"));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(WEX_SRCREAD_BUILD_PATH);
}

HelperSource::HelperSource(Format format, const QString& path, const SourceOptions& options)
    : ImportSource(path, options), m_format(format)
{
}

QStringList HelperSource::tableNames()
{
    if (!m_listed) {
        // The masked copy lists the same sheets, without the library's reading of every date cell.
        const QString masked = m_format == Format::Xls ? maskedXls() : QString();
        // m_listed is set only after run returns, so a failed listing is tried again at the next
        // call.
        run(masked.isEmpty() ? m_file : masked, {QStringLiteral("list")}, &m_tables);
        m_listed = true;
    }
    return m_tables;
}

SourceTable HelperSource::readTable(const QString& name)
{
    // One run: the helper finds the table without regard to case and names it as the file does.
    const QStringList arguments = {QStringLiteral("table"), name,
                                   firstRowNames(m_options.parameters) ? QStringLiteral("hdr=yes") : QStringLiteral("hdr=no")};
    // An empty result means that the masked way does not apply and the file itself is read. An
    // error thrown while the helper reads the masked copy is passed on, without a second try.
    std::optional<SourceTable> masked = m_format == Format::Xls ? readXlsMasked(name, arguments) : std::nullopt;
    SourceTable out;
    if (masked) {
        out = std::move(*masked);
    } else {
        QStringList found;
        out = run(m_file, arguments, &found);
        out.name = found.value(0, name);
    }
    // Every row as wide as the columns, each value of its column's kind.
    for (QVariantList& row : out.rows) {
        // A short row is filled up with empty values and a long one is cut.
        row.resize(out.columns.size());
        for (int i = 0; i < row.size(); ++i)
            row[i] = fitToKind(row[i], out.columns[i].kind);
    }
    return out;
}

// Gives the path of the masked copy, or an empty text when there is none. The work is done once
// and a failure is remembered too; m_datesRead is set first for that reason.
QString HelperSource::maskedXls()
{
    if (!m_datesRead) {
        m_datesRead = true;
        try {
            m_dates = readXlsDates(importtext::readBytes(m_file));
        } catch (const EAppError&) {
            // A file the program does not read (over the import size) is the helper's alone, as it was.
        }
        auto copy = std::make_unique<QTemporaryFile>();
        // The size comparison catches a partly written copy, and the flush is needed because
        // another process reads the file. On any failure the dates are dropped as well, so
        // m_masked and m_dates are either both set or both empty.
        if (m_dates && copy->open() && copy->write(m_dates->masked) == m_dates->masked.size() && copy->flush())
            m_masked = std::move(copy);
        else
            m_dates.reset();
        // The bytes are on disk now; only the sheets and their date cells are needed later.
        if (m_dates)
            m_dates->masked.clear();
        qCDebug(lcSrcRead) << "date cells of" << m_file << (m_dates ? "read by the program" : "left to the helper");
    }
    return m_masked ? m_masked->fileName() : QString();
}

std::optional<SourceTable> HelperSource::readXlsMasked(const QString& name, const QStringList& arguments)
{
    const QString masked = maskedXls();
    if (masked.isEmpty())
        return std::nullopt;
    // A path from maskedXls means that m_dates is set.
    const XlsDates* dates = &*m_dates;
    int sheet = -1;
    // A sheet matches by its listed name or by that name without its last character, and the first
    // match is kept.
    for (int i = 0; i < dates->sheets.size(); ++i)
        if (dates->sheets[i].compare(name, Qt::CaseInsensitive) == 0 || dates->sheets[i].chopped(1).compare(name, Qt::CaseInsensitive) == 0)
            sheet = sheet < 0 ? i : sheet;
    if (sheet < 0)
        return std::nullopt;
    QStringList found;
    SourceTable out = run(masked, arguments, &found);
    // The helper names the sheet it read; another one than the program's is read from the file itself.
    if (found.value(0) != dates->sheets[sheet])
        return std::nullopt;
    out.name = found.value(0);
    const QHash<quint32, CellMoment>& cells = dates->cells[sheet];
    // Gives the date or time for a cell known as a date cell that came back as a number. An
    // invalid result tells the caller to leave the value as it is.
    const auto moment = [&](const QVariant& v, int row, int column) -> QVariant {
        const auto m = cells.constFind(XlsDates::key(row, column));
        if (m == cells.constEnd() || (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double))
            return {};
        return dayNumberMoment(v.toDouble(), *m, dates->date1904);
    };
    bool changed = false;
    for (int r = 0; r < out.rows.size(); ++r)
        for (int c = 0; c < out.rows[r].size(); ++c)
            if (const QVariant m = moment(out.rows[r][c], out.lineOf(r) - 1, c); m.isValid()) {
                out.rows[r][c] = m;
                changed = true;
            }
    // A date in the first row that names the columns.
    if (firstRowNames(m_options.parameters)) {
        // The first row is used up as column names here, so a date in it arrives as the text of a
        // number and is looked up in row 0.
        QStringList names = out.columnNames();
        for (int c = 0; c < names.size(); ++c) {
            bool ok = false;
            const double number = names[c].toDouble(&ok);
            if (const QVariant m = ok ? moment(number, 0, c) : QVariant(); m.isValid())
                names[c] = fitToKind(m, ColumnKind::Text).toString();
        }
        // Two names may have become equal by the change.
        names = uniqueColumnNames(names);
        for (int c = 0; c < names.size(); ++c)
            out.columns[c].name = names[c];
    }
    // The columns' kinds by the values now.
    if (changed) {
        // The helper judged the columns while the dates were still numbers, so readTable would fit
        // the dates to the wrong kind without this.
        QList<KindMerger> kinds(out.columns.size());
        for (const QVariantList& row : out.rows)
            for (int c = 0; c < row.size() && c < kinds.size(); ++c)
                kinds[c].add(row[c]);
        for (int c = 0; c < kinds.size(); ++c)
            out.columns[c].kind = kinds[c].kind();
    }
    return out;
}

// Runs the helper once and reads its output until it ends. Table names go to tables when that is
// given; columns and rows make up the result. The errors name m_file even when a masked copy was
// read.
SourceTable HelperSource::run(const QString& file, const QStringList& arguments, QStringList* tables)
{
    QProcess process;
    process.setProgram(helperProgram(m_options));
    process.setArguments(QStringList{m_format == Format::Xls ? QStringLiteral("xls") : QStringLiteral("access"), file}
                         + arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Taken before the fork, so that the child can compare its parent with it.
    const pid_t program = ::getpid();
    process.setChildProcessModifier([program] { limitChild(program); });
    process.start();
    if (!process.waitForStarted(10000))
        throwCannotRead(m_file, QStringLiteral("abiprogrammi %1 ei saa käivitada.").arg(process.program()));

    auto stop = [&process] {
        process.kill();
        process.waitForFinished(5000);
    };
    SourceTable table;
    QByteArray buffer;
    QString error;
    bool done = false;
    bool broken = false;
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    for (;;) {
        if (m_options.cancelled && m_options.cancelled()) {
            stop();
            throw EAppError(importCancelledMessage());
        }
        // The state is taken before the output is read: a helper that ends in between is seen as
        // running, and one more turn collects its last bytes.
        const bool running = process.state() != QProcess::NotRunning;
        if (running)
            process.waitForReadyRead(50);
        const QByteArray got = process.readAllStandardOutput();
        // A frame may arrive in pieces; the incomplete rest waits here for the next turn.
        buffer += got;
        QByteArray body;
        bool any = false;
        while (!broken && srcread::takeFrame(buffer, body, broken)) {
            any = true;
            QDataStream in(body);
            // The stream version must be the one the helper writes with, or the values would be
            // misread.
            in.setVersion(QDataStream::Qt_6_0);
            quint8 kind = 0;
            in >> kind;
            switch (srcread::Frame(kind)) {
            case srcread::Frame::Tables: {
                QStringList names;
                in >> names;
                if (tables)
                    *tables = names;
                break;
            }
            case srcread::Frame::Row: {
                qint32 line = 0;
                QVariantList row;
                in >> line >> row;
                table.rows << row;
                table.lines << line;
                break;
            }
            case srcread::Frame::Columns: {
                QStringList names;
                QList<int> kinds;
                in >> names >> kinds;
                if (names.size() != kinds.size()) {
                    broken = true;
                    break;
                }
                // A kind number outside the enumeration is brought to its nearest end.
                for (int i = 0; i < names.size(); ++i)
                    table.columns << SourceColumn{names[i], ColumnKind(std::clamp(kinds[i], 0, int(ColumnKind::Boolean)))};
                break;
            }
            case srcread::Frame::Error: in >> error; break;
            case srcread::Frame::Done: done = true; break;
            default: broken = true; break;
            }
            // A body shorter than its kind requires leaves the stream in error.
            if (in.status() != QDataStream::Ok)
                broken = true;
        }
        // Only complete frames count as progress, not single bytes.
        if (any)
            sinceRecord.restart();
        if (broken)
            break;
        if (!running && process.bytesAvailable() == 0)
            break;
        if (sinceRecord.elapsed() > m_options.noProgressMs) {
            qCDebug(lcSrcRead) << "no record for" << m_options.noProgressMs << "ms from" << m_file;
            broken = true;
            break;
        }
    }
    // The helper still runs here only when the loop was left for a broken frame or for silence.
    if (process.state() != QProcess::NotRunning)
        stop();
    // The helper's own message comes before the check of its exit, so it is shown even when the
    // exit code is not 0.
    if (!error.isEmpty() && !broken)
        throwCannotRead(m_file, error);
    // Without the closing Done frame the rows may be only a part, for example when a limit ended
    // the helper midway, so they are not returned as a table.
    if (broken || !done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCDebug(lcSrcRead) << "helper ended" << process.exitStatus() << process.exitCode() << "on" << m_file;
        throw EAppError(brokenFileMessage(m_file));
    }
    return table;
}

}  // namespace sources
