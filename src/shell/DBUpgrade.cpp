/*
 * Compares the database's version with the one the program needs and, when the database is behind,
 * joins the carried scripts into one byte stream for the upgrade dialog. The checks go in a fixed
 * order: version, complete chain of scripts, user, then the question, and the dialog opens only
 * after them. Reading a script file from disk is a separate path. Missing resources and unreadable
 * files end in EBOError, while a refused upgrade is a return code.
 */
#include "shell/DBUpgrade.h"

#include "shell/FDlgUpgradeDBProgr.h"
#include "shell/WEXGlobal.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "forms/base/MsgDlg.h"
#include "opf/BOBase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <memory>

namespace {

QString resourceName(int from, int to) { return QStringLiteral(":/dbus/DBUS_%1_%2.sql").arg(from).arg(to); }

}  // namespace

void AddScriptToStream(const QString& name, QByteArray& stream)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw EBOError(QStringLiteral("Ressurssi \"%1\" ei leitud!").arg(name));
    stream += f.readAll();
}

// Tries the longest step from the current version and shortens it until a script exists. From 3 to
// 6 with scripts 3_5 and 5_6: 3_6 is missing, 3_5 is taken, then 5_6. A step once taken is not
// reconsidered, so a dead end after it gives no chain. Equal versions also return none.
std::optional<QByteArray> BuildUpgradeScriptStream(int from, int to)
{
    std::optional<QByteArray> stream;
    int a = from;
    int b = to;
    while (a != to) {
        if (QFile::exists(resourceName(a, b))) {
            if (!stream)
                stream.emplace();
            // The version statement comes after its own script, so a step is recorded behind the
            // statements that carry it out.
            AddScriptToStream(resourceName(a, b), *stream);
            *stream += wexdb::versionStoreText(b).toUtf8();
            a = b;
            b = to;
        } else {
            --b;
            if (b <= a)
                return std::nullopt;
        }
    }
    return stream;
}

int UpdateDBVersion()
{
    const int v = sysOptions().GetDBVersion();
    if (v == RequiredDBVersion)
        return 0;
    if (v > RequiredDBVersion) {
        ShowWarningMsg(QStringLiteral("Programmi versioon on vanem kui andmebaasi jaoks vaja! Soovitav oleks "
                                      "installeerida programmist uus versioon, sest kõik funktsioonid ei pruugi "
                                      "korrektselt töödata!"));
        return 0;
    }
    // A negative version is never looked up and goes straight to the error message below.
    const std::optional<QByteArray> stream = v < 0 ? std::nullopt : BuildUpgradeScriptStream(v, RequiredDBVersion);
    if (!stream) {
        ShowErrorMsg(QStringLiteral("Andmebaasi versioon on vanem kui programmi tööks vaja (nõutav: %1; kasutusel: %2), "
                                    "kuid programmi antud versioon ei saa andmebaasi uuendust teha.\nPalun kontakteeru "
                                    "Zuvidor uue versiooni saamiseks.")
                         .arg(RequiredDBVersion)
                         .arg(v));
        return 2;
    }
    // Asked only once a chain is known to exist, so nobody is sent to log in again for an upgrade
    // the program can't do.
    if (!CurrentUserIsDOROROZO()) {
        ShowErrorMsg(QStringLiteral("Vaja on muuta andmebaasi struktuuri! Palun sulge kõik programmid mis andmebaasi "
                                    "kasutavad ja käivita WEX programm uuesti kasutajana \"DOROROZO\"!"));
        return 2;
    }
    // The question asks whether to stop: Yes stops.
    if (AskYesNo(QStringLiteral("Andmebaasi struktuur on vanem kui programmi tööks vaja.\n\nEnne andmebaasi struktuuri "
                                "uuendamist tuleks andmebaasist teha varukoopia! \nKas soovid andmebaasi struktuuri "
                                "uuendamise katkestada?")))
        return 2;
    TFDlgUpgradeDBProgrWnd dlg;
    return dlg.UpgradeDB(*stream) ? 1 : 2;
}

QByteArray ReadScriptFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw EBOError(QStringLiteral("Faili \"%1\" ei saa lugeda: %2").arg(path, f.errorString()));
        return f.readAll();
    }
    int err = 0;
    // The deleter discards the handle, which closes the archive without writing to it, on every
    // way out including the exceptions.
    std::unique_ptr<zip_t, decltype(&zip_discard)> za(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err),
                                                       &zip_discard);
    if (!za) {
        // After a failed open there is no archive to ask for the reason, so it is made from the
        // code. The text is copied before zip_error_fini releases the structure.
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw EBOError(QStringLiteral("Faili \"%1\" ei saa avada: %2").arg(path, why));
    }
    static const QRegularExpression sqlEntry(QStringLiteral("\\.sql$"), QRegularExpression::CaseInsensitiveOption);
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        if (!sqlEntry.match(QString::fromUtf8(st.name)).hasMatch())
            continue;
        // Declared after the archive and therefore destroyed before it: the entry is closed while
        // its archive is still open.
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> zf(zip_fopen_index(za.get(), static_cast<zip_uint64_t>(i), 0),
                                                               &zip_fclose);
        if (!zf)
            throw EBOError(QStringLiteral("Faili \"%1\" ei saa lugeda: %2")
                               .arg(QString::fromUtf8(st.name), QString::fromLocal8Bit(zip_strerror(za.get()))));
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        const zip_int64_t got = zip_fread(zf.get(), data.data(), st.size);
        // A short read is refused as well as a failed one, so half a script is never returned. The
        // negative test must come first, since the cast would turn -1 into a huge size.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            throw EBOError(QStringLiteral("Faili \"%1\" ei saa lugeda!").arg(QString::fromUtf8(st.name)));
        return data;
    }
    return {};
}
