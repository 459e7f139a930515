/*
 * Runs Firebird backup and restore as service actions and hands their text output on line by line.
 * Each public function supplies a lambda that fills the start block; withService splits the
 * database path, attaches to the service manager of that host, calls the lambda, runs the action
 * and gives back the builder and the service on success and on failure alike. Errors travel as
 * exceptions from Status::check.
 */
#include "opf/fb/FbServices.h"

#include "opf/fb/FbApi.h"

#include <ibase.h>

using namespace Firebird;

namespace fb {

using detail::Status;

namespace {

// The caller owns the returned service and must detach it. With host "srv" the name becomes
// "srv:service_mgr"; without a host it is plain "service_mgr" and the providers are limited to the
// embedded engine.
IService* attachServices(const ConnectParams& db, const QString& host)
{
    Status st;
    IXpbBuilder* spb = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check();
    const QByteArray user = db.user.toUtf8();
    const QByteArray password = db.password.toUtf8();
    spb->insertString(&st, isc_spb_user_name, user.constData());
    if (!password.isEmpty())
        spb->insertString(&st, isc_spb_password, password.constData());
    if (host.isEmpty())
        spb->insertString(&st, isc_spb_config, "Providers=Engine12");
    const QByteArray name = (host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr")).toUtf8();
    // After a failed insert the attach is skipped, yet the builder is still disposed of before the
    // check below throws.
    IService* svc = st.failed() ? nullptr
                                : detail::provider()->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st),
                                                                           spb->getBuffer(&st));
    spb->dispose();
    st.check();
    return svc;
}

// Starts the action and reads its output to the end; a failure of the action arrives as a query error.
void runService(IService* svc, IXpbBuilder* start, const ServiceOutput& output)
{
    Status st;
    svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
    st.check();
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buf[8192];
    for (;;) {
        svc->query(&st, 0, nullptr, sizeof items, items, sizeof buf, buf);
        st.check();
        if (buf[0] != isc_info_svc_line)
            break;
        // A reply is one tag byte, a two-byte length and the text: a line of 5 bytes lies in
        // buf[3] to buf[7]. A zero length ends the reading.
        const auto len = detail::portableInt(buf + 1, 2);
        if (len == 0)
            break;
        if (output)
            output(QString::fromUtf8(reinterpret_cast<const char*>(buf + 3), static_cast<int>(len)));
    }
}

template <typename Fill>
void withService(const ConnectParams& db, Fill fill, const ServiceOutput& output)
{
    const auto [host, path] = splitDatabasePath(db.database);
    IService* svc = attachServices(db, host);
    Status st;
    IXpbBuilder* start = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    try {
        st.check();
        // The action gets the path without its host, because it runs on the host already attached
        // to.
        fill(start, st, path.toUtf8());
        st.check();
        runService(svc, start, output);
    } catch (...) {
        // The builder is null when creating it was what failed. Detaching uses a Status of its
        // own, so a second failure cannot replace the error being rethrown; release is needed only
        // when detach did not succeed.
        if (start)
            start->dispose();
        Status dst;
        svc->detach(&dst);
        if (dst.failed())
            svc->release();
        throw;
    }
    start->dispose();
    svc->detach(&st);
    if (st.failed())
        svc->release();
}

}  // namespace

void backupDatabase(const ConnectParams& db, const QStringList& backupFiles, const ServiceOutput& output)
{
    // Checked before attaching, so a call without files never contacts the server.
    if (backupFiles.isEmpty())
        throw Error(QStringLiteral("Varukoopia faili nimi on määramata!"));
    withService(db, [&](IXpbBuilder* b, Status& st, const QByteArray& path) {
        b->insertTag(&st, isc_action_svc_backup);
        b->insertString(&st, isc_spb_dbname, path.constData());
        for (const QString& f : backupFiles) {
            const QByteArray file = f.trimmed().toUtf8();
            b->insertString(&st, isc_spb_bkp_file, file.constData());
        }
        b->insertTag(&st, isc_spb_verbose);
    }, output);
}

void restoreDatabase(const QString& backupFile, const ConnectParams& target, bool replace, const ServiceOutput& output)
{
    withService(target, [&](IXpbBuilder* b, Status& st, const QByteArray& path) {
        const QByteArray file = backupFile.toUtf8();
        b->insertTag(&st, isc_action_svc_restore);
        b->insertString(&st, isc_spb_bkp_file, file.constData());
        b->insertString(&st, isc_spb_dbname, path.constData());
        // The create option makes the server refuse a database that already exists; replace
        // overwrites it.
        b->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        b->insertTag(&st, isc_spb_verbose);
    }, output);
}

}  // namespace fb
