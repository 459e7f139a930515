/*
 * Imports report packages: ZIP archives holding a setup.ini, a parameter file and the report's
 * item files. A package is opened from memory, its setup checked and its files read before the
 * report object is filled and saved, after which the affected caches are refreshed. An outer
 * archive holds such packages as .vrk entries, each opened as an archive of its own. One walk over
 * them imports every package and gathers the errors, the other replaces just the stored reports
 * that have an older version.
 */
#include "reports/RepPackage.h"

#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/cBOList.h"
#include "opf/fb/FbError.h"
#include "opf/uAppUtils.h"
#include "reports/RepParams.h"
#include "store/DBCreate.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <limits>

// --- archive

struct TZipArchive::Handle {
    QByteArray bytes;  // the archive; libzip reads it in place
    zip_t* zip = nullptr;
    // The body runs before the members are destroyed, so libzip lets go of the buffer while it
    // still exists. The archive is discarded, not closed, because nothing is ever written back.
    ~Handle()
    {
        if (zip)
            zip_discard(zip);
    }
};

// Defaulted here, where Handle is a complete type. The handle lives on the heap, so a move hands
// over its pointer and the buffer libzip reads keeps its address.
TZipArchive::TZipArchive(TZipArchive&&) noexcept = default;
TZipArchive& TZipArchive::operator=(TZipArchive&&) noexcept = default;
TZipArchive::~TZipArchive() = default;

TZipArchive TZipArchive::FromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("Faili \"%1\" ei õnnestunud lugeda!").arg(path));
    // Tested before readAll, so an oversized file is never loaded into memory. A file of exactly
    // MaxArchiveSize passes.
    if (file.size() > MaxArchiveSize)
        throw EAppError(QStringLiteral("Fail \"%1\" on liiga suur!").arg(path));
    return FromBytes(file.readAll(), path);
}

TZipArchive TZipArchive::FromBytes(const QByteArray& bytes, const QString& shownName)
{
    TZipArchive archive;
    archive.m_shownName = shownName;
    archive.m_handle = std::make_unique<Handle>();
    // The handle keeps its own reference to the bytes, and the pointer given to libzip must come
    // from that one, since the caller's array may be gone while the archive is still in use. The 0
    // passed with the buffer tells libzip not to free it.
    archive.m_handle->bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    const QByteArray& data = archive.m_handle->bytes;
    zip_source_t* source = zip_source_buffer_create(data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse an
    // inconsistent file at opening.
    if (source)
        archive.m_handle->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive.m_handle->zip) {
        // A successful open takes over the source, a failed one leaves it with the caller. It is
        // therefore freed on this path alone; freeing it after success would pull it from under
        // the archive.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        throw EAppError(QStringLiteral("Fail \"%1\" ei ole korrektne ZIP-arhiiv!").arg(shownName));
    }
    zip_error_fini(&error);
    return archive;
}

QStringList TZipArchive::EntryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(m_handle->zip, 0);
    // Names come in archive order. An entry whose name libzip cannot give is passed over, so the
    // list can be shorter than the entry count.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(m_handle->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

bool TZipArchive::Contains(const QString& name) const
{
    // Letter case is ignored. Read looks names up with the same flags, so a name found here is
    // found there too.
    return zip_name_locate(m_handle->zip, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS) >= 0;
}

QByteArray TZipArchive::Read(const QString& name) const
{
    const zip_int64_t index = zip_name_locate(m_handle->zip, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        throw EAppError(QStringLiteral("Vigane aruande kirjeldus: puudub fail \"%1\"!").arg(name));
    const QString tooLarge =
        QStringLiteral("Aruandepaketi fail \"%1\" on liiga suur (üle %2 MB)!").arg(name).arg(MaxEntrySize / (1024 * 1024));
    zip_stat_t st;
    zip_stat_init(&st);
    // Without a valid size the cap could not be tested before unpacking, so such an entry counts
    // as unreadable.
    if (zip_stat_index(m_handle->zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw EAppError(QStringLiteral("Aruandepaketi faili \"%1\" ei õnnestunud lugeda!").arg(name));
    if (st.size > static_cast<zip_uint64_t>(MaxEntrySize))
        throw EAppError(tooLarge);
    zip_file_t* file = zip_fopen_index(m_handle->zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw EAppError(QStringLiteral("Aruandepaketi faili \"%1\" ei õnnestunud lugeda!").arg(name));
    QByteArray bytes;
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        // The stored size is the archive's word: what inflates past the cap is refused all the same.
        if (bytes.size() + n > MaxEntrySize) {
            // The test comes before the append, so the result never grows past MaxEntrySize. The
            // entry has no owning wrapper and must be closed by hand before the throw.
            zip_fclose(file);
            throw EAppError(tooLarge);
        }
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    // The close stands first in the condition so that it also runs after a failed read; the other
    // way round, the short circuit would leave the entry open.
    if (zip_fclose(file) != 0 || failed)
        throw EAppError(QStringLiteral("Aruandepaketi faili \"%1\" ei õnnestunud lugeda!").arg(name));
    return bytes;
}

// --- versions and checks

QString ProgramVersionText() { return GetBuildInfoStr(); }

bool GetEXEverOnGTEq(const QString& version, const QString& programVersion)
{
    const QStringList wanted = CSVParse(version, u'"', u'.');
    const QStringList have = CSVParse(programVersion, u'"', u'.');
    if (wanted.size() != 4 || have.size() != 4)
        throw EAppError(QStringLiteral("Version string must have 4 members"));
    for (int i = 0; i < 4; ++i) {
        const int a = have[i].trimmed().toInt();
        const int b = wanted[i].trimmed().toInt();
        if (a != b)
            return a > b;
    }
    return true;
}

namespace {

const QString Setup = QStringLiteral("setup");
const QString BadPackage = QStringLiteral("Vigane aruande kirjeldus:  ");
const QString NeedsNewer = QStringLiteral("Aruande kasutamiseks on vaja uuemat programmi versiooni!");

// The enumeration value of a name in any letter case, -1 when none.
int enumIndex(const QStringList& names, const QString& text)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

// Raises at the first failed check and changes nothing, so it can run before any object is
// touched.
void CheckCanImpRep(const TIniDocument& setup)
{
    if (setup.ReadString(Setup, QStringLiteral("name"), {}).isEmpty())
        throw EAppError(BadPackage + QStringLiteral("aruande nimi."));
    const QString type = setup.ReadString(Setup, QStringLiteral("type"), QStringLiteral("reUnknown"));
    // The first name in the list is refused along with unknown ones: a package must name an engine
    // with an index of 1 or more.
    if (enumIndex(ReportEngineNames(), type) <= 0)
        throw EAppError(BadPackage + QStringLiteral("aruandegeneraator (%1).").arg(type));
    const QString source = setup.ReadString(Setup, QStringLiteral("datasource"), QStringLiteral("dsUnknown"));
    if (enumIndex(RepDataSourceNames(), source) < 0)
        throw EAppError(BadPackage + QStringLiteral("datasource (%1).").arg(source));
    const int dbv = setup.ReadInteger(Setup, QStringLiteral("dbv"), 0);
    // A missing key reads as 0, so the minimum database version has to be given. One equal to the
    // current version passes.
    if (dbv == 0)
        throw EAppError(BadPackage + QStringLiteral("minimaalne DBVer."));
    if (dbv > wexdb::CurrentDBVersion)
        throw EAppError(NeedsNewer + QStringLiteral(" (%1 vs %2)").arg(dbv).arg(wexdb::CurrentDBVersion));
    const QString exe = setup.ReadString(Setup, QStringLiteral("exe"), {});
    if (!GetEXEverOnGTEq(exe))
        throw EAppError(NeedsNewer + QStringLiteral("\r\n(%1 vs %2)").arg(exe, ProgramVersionText()));
}

// Gives none when the package names no category with a positive ID. Otherwise the category is
// found or created but not saved here: the caller attaches it to the report and saves both
// together.
Ref<IBOSysRepCategory> GetReportCategory(const TIniDocument& setup)
{
    const QString section = QStringLiteral("category");
    const int id = setup.ReadInteger(section, QStringLiteral("id"), 0);
    if (id <= 0)
        return {};
    const QString name = setup.ReadString(section, QStringLiteral("name"), {});
    Ref<IBOSysRepCategory> category;
    {
        Ref<TBaseBOList> found = makeRef<TBaseBOList>(IBOSysRepCategory::iid(), false);
        found->Load(QStringLiteral("UID = ") + QString::number(id), {});
        if (found->GetCount() > 0)
            category = supports<IBOSysRepCategory>(found->GetItem(0));
    }
    if (category) {
        // Refreshed first, so that the package's name is compared with the stored one. An empty
        // name in the package leaves the category's name alone, while a different one renames it
        // for every report that shares it.
        category->Refresh();
        if (!name.isEmpty() && name != category->GetName())
            category->SetName(name);
    } else {
        Ref<TBOSysRepCategory> created = newBO<TBOSysRepCategory>();
        created->SetSysID(id);
        created->SetName(name);
        category = Ref<IBOSysRepCategory>(created.get());
    }
    // A new or renamed category is written with its report, in the report's unit of work.
    category->Validate();
    return category;
}

// Keeps the first occurrence of each ID in the order given. Text that is not a number converts to
// 0 and is dropped, so the parts 3, 5, 3 and x give 3 and 5.
TBOIDArray StrToBOIDArray(const QString& text)
{
    TBOIDArray ids;
    for (const QString& part : CSVParse(text)) {
        const TBOID id = part.trimmed().toInt();
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// Gives the stored report, or a new unsaved one carrying the ID, so the caller fills both in the
// same way.
Ref<IBOSysReport> GetReportObject(TBOID id)
{
    // The items' IDs (ID times ten plus index) must fit beside the report's.
    if (id <= 0 || id > (std::numeric_limits<TBOID>::max() - 9) / 10)
        throw EAppError(BadPackage + QStringLiteral("aruande ID."));
    Ref<TBaseBOList> found = makeRef<TBaseBOList>(IBOSysReport::iid(), true);
    found->Load(QStringLiteral("UID = ") + QString::number(id), {});
    if (found->GetCount() > 0) {
        // Read now, as stored (with its roles), whatever an earlier read left in the cache.
        Ref<IBOSysReport> stored = supports<IBOSysReport>(found->GetItem(0));
        stored->Refresh();
        stored->GetName();
        return stored;
    }
    Ref<TBOSysReport> report = newBO<TBOSysReport>();
    report->SetSysID(id);
    return Ref<IBOSysReport>(report.get());
}

QByteArray LoadFileToStream(const TZipArchive& archive, const QString& fileName)
{
    if (!archive.Contains(fileName))
        throw EAppError(QStringLiteral("Vigane aruande kirjeldus: puudub fail \"%1\"!").arg(fileName));
    return archive.Read(fileName);
}

namespace {

// At most ten items: an item's ID is the report's ID times ten plus its index.
constexpr int MaxItems = 10;

QByteArray sectionLines(const TIniDocument& doc, const QString& section)
{
    return doc.ReadSectionValues(section).join(QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

Ref<IBOSysReport> RegistreeriAruanne(const TZipArchive& package)
{
    const TIniDocument setup(QString::fromUtf8(LoadFileToStream(package, QStringLiteral("setup.ini"))));
    CheckCanImpRep(setup);
    const TBOID id = setup.ReadInteger(Setup, QStringLiteral("id"), 0);
    // The files first: a broken package is refused before anything is written.
    QStringList itemNames;
    // Items are numbered from itm0 without gaps, as the first missing or empty key ends the list:
    // itm0, itm1 and itm3 give two items.
    for (int n = 0;; ++n) {
        const QString name = setup.ReadString(QStringLiteral("items"), QStringLiteral("itm") + QString::number(n), {});
        if (name.isEmpty())
            break;
        // Ten items, itm0 to itm9, are accepted. For report 16 they get the IDs 160 to 169; an
        // eleventh would get 170, which is the first item of report 17.
        if (n >= MaxItems)
            throw EAppError(QStringLiteral("Aruandepaketis on üle %1 faili!").arg(MaxItems));
        itemNames << name;
    }
    const QByteArray params =
        LoadFileToStream(package, setup.ReadString(Setup, QStringLiteral("params"), QStringLiteral("params.ini")));
    TReportParamEng::CheckParameterCount(params, setup.ReadString(Setup, QStringLiteral("name"), {}));
    std::vector<QByteArray> itemData;
    for (const QString& name : itemNames)
        itemData.push_back(LoadFileToStream(package, name));

    // From here on objects are changed in memory, possibly cached ones, and nothing reaches the
    // database until Save.
    Ref<IBOSysReport> report = GetReportObject(id);
    report->SetName(setup.ReadString(Setup, QStringLiteral("name"), {}));
    const Ref<IBOSysRepCategory> category = GetReportCategory(setup);
    report->SetCategory(category.get());
    report->SetRepVersion(setup.ReadInteger(Setup, QStringLiteral("ver"), 0));
    report->SetReqDBVer(setup.ReadInteger(Setup, QStringLiteral("dbv"), 0));
    report->SetReqExeVer(setup.ReadString(Setup, QStringLiteral("exe"), {}));
    // The index in the name list is the enumeration value. The max keeps the -1 of an unknown name
    // out of the cast, though CheckCanImpRep has already refused one for the engine.
    report->SetReportEngine(TReportEngine(
        std::max(0, enumIndex(ReportEngineNames(), setup.ReadString(Setup, QStringLiteral("type"), QStringLiteral("reUnknown"))))));
    report->SetDataSource(TRepDataSource(
        std::max(0, enumIndex(RepDataSourceNames(), setup.ReadString(Setup, QStringLiteral("datasource"), {})))));
    report->SetRoles(StrToBOIDArray(setup.ReadString(Setup, QStringLiteral("roles"), {})));
    report->SetParams(params);
    // The [datasource] section holds the query lines, while the key of the same name in [setup]
    // names the kind of source.
    report->SetQuery(sectionLines(setup, QStringLiteral("datasource")));
    report->SetVarMap(sectionLines(setup, QStringLiteral("VarMap")));
    // The package's items replace the old set as a whole, so a file dropped from a newer package
    // does not stay with the report.
    report->ClearItems();
    for (int n = 0; n < itemNames.size(); ++n) {
        Ref<TBOSysRepItem> item = newBO<TBOSysRepItem>();
        item->SetSysID(id * 10 + n);
        item->SetName(itemNames[n]);
        item->SetData(itemData[static_cast<size_t>(n)]);
        // An item's own parameters are in the section of setup.ini named after its file.
        item->SetParams(sectionLines(setup, itemNames[n]));
        report->AddItem(item.get());
    }
    try {
        report->Save();
    } catch (...) {
        // Nothing was stored: the cached objects go back to what the database holds.
        if (report->GetID() != 0)
            report->Refresh();
        if (category && category->GetID() != 0)
            category->Refresh();
        throw;
    }
    report->Refresh();
    // The menu reads the headers and their categories, the launcher the items: none may keep what this
    // package replaced.
    if (auto* dm = supports<IOPFInternalService>(OPFService.get())) {
        dm->RefreshBOCache(IBOSysReportBase::iid());
        dm->RefreshBOCache(IBOSysRepCategory::iid());
        dm->RefreshBOCache(IBOSysRepItem::iid());
    }
    return report;
}

Ref<IBOSysReport> RegistreeriAruanne(const QString& path)
{
    return RegistreeriAruanne(TZipArchive::FromFile(path));
}

TZipImportResult RegReportsFromZIP(const QString& path)
{
    return RegReportsFromZIP(TZipArchive::FromFile(path));
}

// Each package is saved on its own, so a failed one adds a line to the errors and the walk goes on
// with the next. Found counts the .vrk entries and done the stored ones.
TZipImportResult RegReportsFromZIP(const TZipArchive& archive)
{
    TZipImportResult result;
    const QString first = QStringLiteral("YPerSums.vrk");
    const Ref<IBOSysReport> report16 = GetReportObject(16);
    // This package goes in ahead of the others while report 16 does not bear the expected name. It
    // stands outside the try, so an error here ends the whole import. The loop below meets the
    // entry again and counts it there.
    if (report16->GetName().compare(QStringLiteral("Ületundide perioodi summad"), Qt::CaseInsensitive) != 0
        && archive.Contains(first))
        RegistreeriAruanne(TZipArchive::FromBytes(archive.Read(first), first));
    for (const QString& entry : archive.EntryNames()) {
        if (!entry.endsWith(QStringLiteral(".vrk"), Qt::CaseInsensitive))
            continue;
        ++result.found;
        try {
            if (RegistreeriAruanne(TZipArchive::FromBytes(archive.Read(entry), entry)))
                ++result.done;
        } catch (const std::exception& e) {
            result.errors << ReportErrorText(e) + QStringLiteral(" (") + QFileInfo(entry).fileName() + u')';
        }
    }
    return result;
}

// Updates reports already in the database and adds none; the result lists the names of those
// replaced. There is no catch, so the first broken package ends the walk, with the earlier
// replacements already saved.
QStringList RegisterNewerPackages(const TZipArchive& archive)
{
    QStringList replaced;
    for (const QString& entry : archive.EntryNames()) {
        if (!entry.endsWith(QStringLiteral(".vrk"), Qt::CaseInsensitive))
            continue;
        const TZipArchive package = TZipArchive::FromBytes(archive.Read(entry), entry);
        const TIniDocument setup(QString::fromUtf8(LoadFileToStream(package, QStringLiteral("setup.ini"))));
        const TBOID id = setup.ReadInteger(Setup, QStringLiteral("id"), 0);
        const int version = setup.ReadInteger(Setup, QStringLiteral("ver"), 0);
        if (id <= 0)
            continue;
        Ref<TBaseBOList> stored = makeRef<TBaseBOList>(IBOSysReportBase::iid(), true);
        stored->Load(QStringLiteral("UID = ") + QString::number(id), {});
        if (stored->GetCount() == 0)
            continue;
        const Ref<IBOSysReportBase> report = supports<IBOSysReportBase>(stored->GetItem(0));
        // Read again so that the version compared is the stored one and not a cached value.
        report->Refresh();
        // Only a strictly higher version replaces: with 5 stored, a package of version 5 is
        // skipped and one of version 6 is registered.
        if (report->GetRepVersion() >= version)
            continue;
        replaced << RegistreeriAruanne(package)->GetName();
    }
    return replaced;
}

// The program's own errors carry a text meant for the user; any other exception is worded by the
// database manager.
QString ReportErrorText(const std::exception& e)
{
    if (auto* a = dynamic_cast<const EAppError*>(&e))
        return a->userText();
    return TOPFBaseBOManager::exceptionMessage(e);
}

// The path starting with a colon is a Qt resource, so the packages are built into the program and
// need no file on disk.
QByteArray ProgramReportPackages()
{
    QFile file(QStringLiteral(":/reports/WEXAruanded.zip"));
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("Programmi aruandepaketid puuduvad!"));
    return file.readAll();
}
