#pragma once
// Report packages: a zip archive of "setup.ini", the parameter file and the item files, read into memory
// (nothing goes to a shared temporary file), checked, and registered as a report definition in one unit of
// work. A zip of packages registers each package inside it.

#include "domain/BOSysReport.h"
#include "opf/AppError.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

// The entries of a zip archive, each read whole into memory on request.
class TZipArchive {
public:
    // An entry larger than this is refused (a package holds templates and small pictures).
    static constexpr qint64 MaxEntrySize = qint64(32) * 1024 * 1024;
    // A file larger than this is not read at all.
    static constexpr qint64 MaxArchiveSize = qint64(512) * 1024 * 1024;

    // EAppError for a file that cannot be read or is no zip archive.
    static TZipArchive FromFile(const QString& path);
    static TZipArchive FromBytes(const QByteArray& bytes, const QString& shownName);

    TZipArchive(TZipArchive&&) noexcept;
    TZipArchive& operator=(TZipArchive&&) noexcept;
    ~TZipArchive();

    // The entry names in archive order.
    QStringList EntryNames() const;
    bool Contains(const QString& name) const;
    // The entry's bytes; EAppError when missing, corrupt or larger than MaxEntrySize.
    QByteArray Read(const QString& name) const;
    QString ShownName() const { return m_shownName; }

private:
    TZipArchive() = default;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_shownName;
};

// The running program's version as four numbers joined by points.
QString ProgramVersionText();
// Whether the running program (version programVersion, or the program's own) is not older than version,
// compared part by part as integers (a part that is no number counts as 0); EAppError "Version string must
// have 4 members" for a text of another number of parts.
bool GetEXEverOnGTEq(const QString& version, const QString& programVersion = ProgramVersionText());

// The checks of a package before anything is stored; EAppError with the first failed check's message.
void CheckCanImpRep(const TIniDocument& setup);
// The package's category ([category] id above 0): the stored one, renamed when the package names it
// otherwise, or a new one with the package's ID; validated, and written when its report is saved (in the
// report's unit of work). None without one.
Ref<IBOSysRepCategory> GetReportCategory(const TIniDocument& setup);
// The role list: parts split at commas (double quotes group), each read as an integer (no number: 0),
// zeros dropped, each role once in order of first appearance.
TBOIDArray StrToBOIDArray(const QString& text);
// The stored definition of that ID, loaded; a new definition with that preset ID when none is stored.
// An ID of 0 or below, or one whose item IDs would not fit, raises "Vigane aruande kirjeldus:  aruande ID.".
Ref<IBOSysReport> GetReportObject(TBOID id);
// The named file of the archive; a missing one raises "Vigane aruande kirjeldus: puudub fail "<name>"!".
QByteArray LoadFileToStream(const TZipArchive& archive, const QString& fileName);

// Registers one package: its definition, roles and items in one transaction; returns the stored definition.
Ref<IBOSysReport> RegistreeriAruanne(const TZipArchive& package);
Ref<IBOSysReport> RegistreeriAruanne(const QString& path);

struct TZipImportResult {
    int found = 0;        // "*.vrk" entries
    int done = 0;         // registered
    QStringList errors;   // "<message> (<entry>)" of each failed package
};
// Registers every package of a zip of packages (report 16 first when the archive brings it and it is not
// stored yet). A failure of that first package raises; others are collected.
TZipImportResult RegReportsFromZIP(const QString& path);
TZipImportResult RegReportsFromZIP(const TZipArchive& archive);

// The program's own packages: the zip of all of them that the program carries.
QByteArray ProgramReportPackages();
// Registers again each package of the zip whose report is stored at a lower version than the package's, so
// that a database made with an older program takes up the new definitions. A report not stored stays
// unregistered, and one stored at the package's version or a later one (the administrator's own package)
// stays as it is; the users' saved settings are kept apart and stay. Returns the names of the reports
// replaced; the first failure raises, the reports replaced before it staying replaced.
QStringList RegisterNewerPackages(const TZipArchive& archive);

// The message of any exception of ours, of the database layer or of the standard library.
QString ReportErrorText(const std::exception& e);
