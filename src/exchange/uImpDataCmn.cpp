#include "exchange/uImpDataCmn.h"

#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "exchange/cImpAllyksus.h"
#include "exchange/cImpLisatasuItm.h"
#include "exchange/cImpProjekt.h"
#include "exchange/cImpPuudumine.h"
#include "exchange/cImpRegister.h"
#include "exchange/cImpTasuliik.h"
#include "exchange/cImpTooline.h"
#include "exchange/cImpTooliik.h"
#include "exchange/cImpToolepingud.h"
#include "exchange/cImpUkseLogItm.h"
#include "exchange/cImpVahetus.h"
#include "exchange/ImportTextFile.h"
#include "exchange/sources/ImportSource.h"
#include "exchange/sources/MomentText.h"
#include "opf/AppError.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/cBOList.h"
#include "store/FBBOManagerWEXRegister.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

Ref<IImporditavStuff> CreateImporter(int liik)
{
    switch (liik) {
    case ilAllyksus: return makeRef<TImpordiAllyksused>();
    case ilOsakond: return makeRef<TImpordiRegisterEx>(IBOOsakond::iid(), QStringLiteral("jaoskond"), QStringLiteral("jaosk_id"));
    case ilAmet: return makeRef<TImpordiRegisterEx>(IBOAmet::iid(), QStringLiteral("amet"), QStringLiteral("amet_id"));
    case ilTootaja: return makeRef<TImpordiToolised>();
    case ilTooleping: return makeRef<TImpordiToolepingud>();
    case ilTooliik: return makeRef<TImpordiTooliik>();
    case ilVahetus: return makeRef<TImpordiVahetus>();
    case ilAnalKood:
        return makeRef<TImpordiRegisterEx>(IBOAnalyytikakood::iid(), QStringLiteral("analyytika"), QStringLiteral("anal_kood"));
    case ilLisaTLiik:
        return makeRef<TImpordiRegisterEx>(IBOLisatasu::iid(), QStringLiteral("lisatasu"), QStringLiteral("lisatasu_kood"));
    case ilTasuliik: return makeRef<TImpordiTasuliik>();
    case ilLisatasu: return makeRef<TImpordiLisatasud>();
    case ilPuudumine: return makeRef<TImpordiPuudumine>();
    case ilProjekt: return makeRef<TImpordiProjekt>();
    case ilUkseSLogi: return makeRef<TImpordiUkseLogItem>();
    default: return {};
    }
}

int GetImportItems(std::vector<TImpordiLiigiRida>& items)
{
    for (int liik = ilAllyksus; liik <= ilUkseSLogi; ++liik)
        items.push_back({ImpordiLiigiKuvanimi(TImpordiLiik(liik)), TImpordiLiik(liik)});
    return static_cast<int>(items.size());
}

bool SetupDBFields(const sources::SourceTable& table, IImporditavStuff* importer, TDBFieldsArray& fields)
{
    fields = TDBFieldsArray(importer->GetFieldCount(), -1);
    for (int column = 0; column < table.columns.size(); ++column) {
        const int field = importer->IsHeaderElement(table.columns[column].name);
        if (field >= 0 && field < fields.size() && fields[field] < 0)
            fields[field] = column;
    }
    return !fields.contains(-1);
}

QString SourceValueText(const QVariant& value, sources::ColumnKind kind)
{
    using sources::ColumnKind;
    if (value.isNull())
        return {};
    // A value its column's type could not read is the text the file holds, whatever the column: the importer
    // refuses it naming the field and the text.
    if (value.typeId() == QMetaType::QString)
        kind = ColumnKind::Text;
    switch (kind) {
    case ColumnKind::Date: return sources::dateText(value.toDate());
    // The importers read clock texts; minutes as digits ("510") would read as 510 hours. Seconds go with the
    // text when there are any: two swipes of one minute are two moments.
    case ColumnKind::Time: {
        const QTime t = value.toTime();
        return sources::timeText(t, t.second() != 0);
    }
    case ColumnKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        return sources::dateTimeText(dt, dt.time().second() != 0);
    }
    case ColumnKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::Decimal: {
        const double v = value.toDouble();
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        QString text = QString::number(v, 'f', 10);
        while (text.endsWith(u'0'))
            text.chop(1);
        return text;
    }
    default: {
        QString text = value.toString().trimmed();
        // A NUL cannot reach the database, not even in an importer's lookup: it stands as U+FFFD, which the
        // importers refuse as a character the database cannot hold, so the row is left out and told.
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
        return text;
    }
    }
}

void CollectDataToImporter(IImporditavStuff* importer, const sources::SourceTable& table,
                           const TDBFieldsArray& fields, IProgressor* progressor)
{
    QStringList values;
    importer->StartCollectingData();
    try {
        for (int r = 0; r < table.rows.size(); ++r) {
            const QVariantList& row = table.rows[r];
            values.clear();
            for (int f = 0; f < fields.size(); ++f) {
                const int column = fields[f];
                values << (column >= 0 && column < row.size() ? SourceValueText(row[column], table.columns[column].kind)
                                                               : QString());
            }
            importer->AddRecord(values, table.lineOf(r));
            if (progressor) {
                if (progressor->GetIsCancelled())
                    break;
                progressor->StepIt();
            }
        }
    } catch (...) {
        importer->EndCollectingData();
        throw;
    }
    importer->EndCollectingData();
}

void TVahelejaetud::Lisa(TVahelejaetudRida rida)
{
    ++m_arv;
    if (rida.olemas) {
        ++m_olemas;
        if (!m_olemasObjektid.split(QStringLiteral(", ")).contains(rida.objektid))
            m_olemasObjektid += (m_olemasObjektid.isEmpty() ? QString() : QStringLiteral(", ")) + rida.objektid;
        return;
    }
    ++m_teisi;
    if (int(m_esimesed.size()) < Naidata)
        m_esimesed.push_back(std::move(rida));
}

void TVahelejaetud::LisaMarkusega(TVahelejaetudRida rida)
{
    ++m_markusega;
    if (int(m_esimesedMarkusega.size()) < Naidata)
        m_esimesedMarkusega.push_back(std::move(rida));
}

void JataVigasedVahele(IImporditavStuff* importer, const QString& objektid, TVahelejaetud& vahelejaetud)
{
    const Ref<IImpordiReaVead> info = supports<IImpordiReaVead>(importer);
    const int vigaseid = importer->GetInvalidBOs()->GetCount();
    for (int i = 0; i < vigaseid; ++i) {
        importer->SetIgnoreInvItm(i, true);
        const TImpordiReaInfo r = info ? info->GetInvalidItmInfo(i) : TImpordiReaInfo();
        vahelejaetud.Lisa({r.rida, objektid, r.vead, r.kes, r.olemas});
    }
    const int kehtivaid = info ? importer->GetValidBOs()->GetCount() : 0;
    for (int i = 0; i < kehtivaid; ++i)
        if (const TImpordiReaInfo r = info->GetValidItmInfo(i); !r.vead.isEmpty())
            vahelejaetud.LisaMarkusega({r.rida, objektid, r.vead, r.kes, false});
}

namespace {

using TKeel = std::function<QString(const QString&)>;

QString reaKirjeldus(const TVahelejaetudRida& r, const TKeel& tekst)
{
    QStringList pohjused = r.pohjus.split(QStringLiteral("\r\n"));
    for (QString& p : pohjused)
        p = tekst(p);
    const QString pohjus = pohjused.join(QStringLiteral("; "));
    const QString objektid = tekst(r.objektid);
    const QString mis = r.kes.isEmpty() ? objektid : QStringLiteral("%1, %2").arg(objektid, tekst(r.kes));
    return r.rida > 0 ? tekst(QStringLiteral("Rida %1 (%2): %3")).arg(r.rida).arg(mis, pohjus)
                      : QStringLiteral("%1: %2").arg(mis, pohjus);
}

}  // namespace

QString TVahelejaetud::Tekst(const std::function<QString(const QString&)>& keel) const
{
    const TKeel tekst = keel ? keel : [](const QString& t) { return t; };
    QStringList read;
    if (m_arv > 0) {
        read << tekst(QStringLiteral("Vahele jäeti %1 rida:")).arg(m_arv);
        // A file imported again: its rows are there already, one line says so and the real refusals stand out.
        if (m_olemas > 0) {
            QStringList objektid = m_olemasObjektid.split(QStringLiteral(", "));
            for (QString& o : objektid)
                o = tekst(o);
            read << tekst(QStringLiteral("%1 rida on juba andmebaasis (%2).")).arg(m_olemas).arg(objektid.join(QStringLiteral(", ")));
        }
        for (const TVahelejaetudRida& r : m_esimesed)
            read << reaKirjeldus(r, tekst);
        if (m_teisi > int(m_esimesed.size()))
            read << tekst(QStringLiteral("... ja veel %1 rida")).arg(m_teisi - int(m_esimesed.size()));
    }
    if (m_markusega > 0) {
        read << tekst(QStringLiteral("Kontrolli %1 imporditud rida:")).arg(m_markusega);
        for (const TVahelejaetudRida& r : m_esimesedMarkusega)
            read << reaKirjeldus(r, tekst);
        if (m_markusega > int(m_esimesedMarkusega.size()))
            read << tekst(QStringLiteral("... ja veel %1 rida")).arg(m_markusega - int(m_esimesedMarkusega.size()));
    }
    return read.join(QStringLiteral("\r\n"));
}

QString QueryForFile(const QString& sql, const QString& filePath)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{file_name\\}"), QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(placeholder))
        return sql;
    const QString name = QFileInfo(filePath).fileName();
    for (const QChar c : name)
        if (c == u'\'' || c == u'"' || c == u'[' || c == u']' || c == u'`' || c == u';' || c.category() == QChar::Other_Control)
            throw EAppError(QStringLiteral("Faili nimi \"%1\" ei sobi päringusse.").arg(name));
    QString out = sql;
    out.replace(placeholder, name);
    return out;
}

namespace {

Q_LOGGING_CATEGORY(lcStdImp, "wex.stdimport")

bool driverIs(const QString& driver, const char* kind)
{
    return driver.startsWith(QLatin1String(kind), Qt::CaseInsensitive);
}

// The value of the "key=" line (key without regard to case), as Windows string lists give it.
QString lineValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// The definition's Schema as the lines of the file's section of schema.ini, in their order (a later line of a
// key replaces the earlier one); empty for an empty Schema.
QStringList schemaLines(const QString& schema)
{
    QStringList lines;
    QStringList keys;
    for (const QString& line : schema.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString entry = key + u'=' + line.mid(eq + 1).trimmed();
        const qsizetype at = keys.indexOf(key.toUpper());
        if (at >= 0) {
            lines[at] = entry;
        } else {
            keys << key.toUpper();
            lines << entry;
        }
    }
    return lines;
}

QStringList missingFields(IImporditavStuff* importer, const TDBFieldsArray& fields)
{
    QStringList names;
    const QStringList& captions = importer->GetFieldNames();
    for (int f = 0; f < fields.size(); ++f)
        if (fields[f] < 0)
            names << captions.value(f);
    return names;
}

}  // namespace

QString EiImporditudPohjus(const TStdImportRun& run, const std::function<QString(const QString&)>& keel)
{
    if (run.stored > 0)
        return {};
    const auto tekst = [&keel](const char* text) {
        const QString t = QString::fromUtf8(text);
        return keel ? keel(t) : t;
    };
    QString pohjus;
    if (run.read == 0)
        pohjus = tekst("failis ei ole ühtegi rida.");
    else if (run.skipped.Arv() > 0 && run.skipped.Olemas() == run.skipped.Arv())
        pohjus = tekst("kõik %1 rida on juba andmebaasis.").arg(run.skipped.Olemas());
    else
        pohjus = tekst("ükski rida ei sobinud importimiseks (põhjused on vahele jäetud ridade juures).");
    return tekst("Andmeid ei imporditud: ") + pohjus;
}

TStdImportResult ExecuteStandardImport(const QStringList& lines, TStdImportRun& run)
{
    const QString name = lineValue(lines, QStringLiteral("Name"));
    const QString file = lineValue(lines, QStringLiteral("File"));
    try {
        const Ref<TBaseBOList> found = makeRef<TBaseBOList>(IBOStandardImport::iid(), true);
        found->Load(opfService().GetFilterBuilder()->EqualNames(QStringLiteral("[Name]"), name), QString(), false);
        if (found->GetCount() != 1) {
            run.message = found->GetCount() == 0
                              ? QStringLiteral("Standardimporti \"%1\" ei ole.").arg(name)
                              : QStringLiteral("Standardimporte nimega \"%1\" on %2.").arg(name).arg(found->GetCount());
            return sirNoDefinition;
        }
        const Ref<IBOStandardImport> definition = found->itemAs<IBOStandardImport>(0);
        if (!driverIs(definition->GetDriver(), "ODBC") && !QFileInfo(file).isFile()) {
            run.message = QStringLiteral("Faili \"%1\" ei ole.").arg(file);
            // A folder, a FIFO or a device where the file should be: said so.
            if (QFileInfo::exists(file)) {
                try {
                    importtext::checkRegularFile(file);
                } catch (const EAppError& e) {
                    run.message = e.message();
                }
            }
            return sirNoFile;
        }
        return ExecuteStandardImport(definition.get(), file, run.progressor, run);
    } catch (const std::exception& e) {
        run.message = ErrorUserText(e);
        qCDebug(lcStdImp) << "standard import" << name << "on" << file << "failed:" << run.message;
        return sirFailed;
    }
}

TStdImportResult ExecuteStandardImport(IBOStandardImport* definition, const QString& file, IProgressor* progressor,
                                       TStdImportRun& run)
{
    const QString driver = definition->GetDriver();
    const QFileInfo info(file);
    const bool odbc = driverIs(driver, "ODBC");
    sources::SourceOptions options;
    options.noProgressMs = run.noProgressMs;
    options.helperPath = run.helperPath;
    // The source is read before the progressor has steps to count: JumpIt(0) lets the window that shows it run
    // (its "Katkesta" among it) between the records, and a cancel ends the read.
    if (progressor)
        options.cancelled = [progressor] {
            progressor->JumpIt(0);
            return progressor->GetIsCancelled();
        };
    QString database;
    if (driverIs(driver, "Excel")) {
        options.parameters = definition->GetFirstRowAsNames() ? QStringLiteral("HDR=YES") : QStringLiteral("HDR=NO");
    } else if (driverIs(driver, "Text")) {
        database = info.absolutePath();
        // The definition's section is handed to the driver, never written into the file's folder.
        options.schemaFile = info.fileName();
        options.schemaLines = schemaLines(definition->GetSchema());
    } else if (driverIs(driver, "dBase")) {
        database = info.absolutePath();
    } else if (odbc) {
        // The data source chosen in the editor; a file name never stands in for it.
        database = definition->GetDataDir();
        if (database.isEmpty())
            throw EAppError(QStringLiteral("Standardimpordil \"%1\" puudub ODBC andmeallikas.").arg(definition->GetName()));
    }
    if (database.isEmpty())
        database = info.absoluteFilePath();

    const QString sql = QueryForFile(definition->GetSQL(), file);
    qCDebug(lcStdImp) << "standard import" << definition->GetName() << "driver" << driver << "database" << database;
    run.database = database;
    const std::unique_ptr<sources::ImportSource> source = sources::ImportSource::open(driver, database, options);
    sources::SourceTable table;
    try {
        table = source->query(sql);
    } catch (const EAppError&) {
        if (progressor && progressor->GetIsCancelled())
            throw EImportKatkestatud();
        throw;
    }
    run.read = table.recordCount();
    run.warnings = table.warnings;
    if (run.sourceRead)
        run.sourceRead(run.read);

    const Ref<IImporditavStuff> importer = CreateImporter(definition->GetObjekt());
    if (!importer)
        throw EAppError(QStringLiteral("Standardimpordi \"%1\" objekti liik on tundmatu.").arg(definition->GetName()));
    TDBFieldsArray fields;
    if (!SetupDBFields(table, importer.get(), fields)) {
        run.missing = missingFields(importer.get(), fields);
        run.message = QStringLiteral("Päringu tulemuses puuduvad väljad: %1").arg(run.missing.join(QStringLiteral(", ")));
        return sirMissingFields;
    }
    if (progressor) {
        progressor->Setup(table.recordCount());
        progressor->SetInfoMsg(QStringLiteral("Andmete kontroll..."));
    }
    CollectDataToImporter(importer.get(), table, fields, progressor);
    // A cancelled collection stores nothing, not even the file: the rows collected so far are not the file.
    if (progressor && progressor->GetIsCancelled())
        throw EImportKatkestatud();

    const int invalid = importer->GetInvalidBOs()->GetCount();
    JataVigasedVahele(importer.get(), ImpordiLiigiKuvanimi(definition->GetObjekt()), run.skipped);
    const int valid = importer->GetValidBOs()->GetCount();
    if (run.collected)
        run.collected(valid);
    if (progressor) {
        progressor->Setup(valid);
        progressor->SetInfoMsg(QStringLiteral("Andmete salvestamine..."));
    }

    // The file is recorded with the rows it brought, all or none.
    auto* dm = supports<IOPFInternalService>(&opfService());
    TBOOPFInfo* defInfo = dm ? dm->GetBOOPFInfo(IBOStandardImport::iid()) : nullptr;
    auto* store = defInfo ? supports<IStdImportStore>(defInfo->mapper.get()) : nullptr;
    if (!store)
        throw EBOMngrError(QStringLiteral("Standardimpordi salvestajat ei ole!"));
    {
        // What planners committed meanwhile is what the rows meet (absences replace their items).
        const std::unique_ptr<IOPFWork> work = opfService().BeginCommittedWork();
        try {
            if (!odbc)
                store->SalvestaDataDir(definition, info.absoluteFilePath());
            const Ref<IBOImportBOs> carrier = opfService().CreateNew<IBOImportBOs>();
            carrier->SetData(importer.get());
            carrier->SetProgressor(progressor);
            carrier->Save();
            work->commit();
        } catch (...) {
            // Objects the save handed out stand for rows that are gone: the cached ones read their rows again.
            if (dm)
                dm->RefreshBOCache(importer->GetBOGUID());
            throw;
        }
    }
    run.stored = valid;
    // The stored DataDir and the row's new version are read on the definition's next read.
    if (!odbc)
        definition->Refresh();
    qCDebug(lcStdImp) << "standard import" << definition->GetName() << "read" << run.read << "stored" << valid
                      << "skipped" << invalid;
    return sirOk;
}
