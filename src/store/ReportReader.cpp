/*
 * Opens a second attachment for report SQL and measures which rights it really got, instead of
 * assuming that the requested role was granted. attachReportReader copies main's parameters, asks
 * for ReportReaderRole and attaches; standingOf then queries the new attachment and guarded judges
 * the answer. On an embedded database an unguarded answer leads to one more attach under
 * ReportReaderLogin, which is measured afresh, since the first answer says nothing about the other
 * login. The outcome is a usable reader or an EAppError that names the report.
 */
#include "store/ReportReader.h"

#include "opf/AppError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "store/DBCreate.h"

namespace wexdb {

namespace {

// The role the attachment took, and whether its login holds rights the role does not give: every right of
// SYSDBA and of the database's owner, or a right on a generator granted to the login itself or to everyone.
struct Standing {
    QString role;
    // Starts as true, so that a standing query without a row counts as unguarded.
    bool ownRights = true;
};

Standing standingOf(fb::Database& db)
{
    fb::Transaction tr(db, fb::Transaction::Kind::Read);
    // One row answers both questions: the role first, then 1 or 0 for rights of the login's own. A
    // role that was asked for but not taken shows up here as another CURRENT_ROLE.
    fb::Statement st(tr,
                     QStringLiteral("SELECT TRIM(CURRENT_ROLE), CASE WHEN CURRENT_USER = 'SYSDBA' OR CURRENT_USER = (SELECT "
                                    "TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RDB$DATABASE') OR "
                                    "EXISTS(SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER IN (CURRENT_USER, 'PUBLIC') AND "
                                    "RDB$USER_TYPE = 8 AND RDB$OBJECT_TYPE = 14) THEN 1 ELSE 0 END FROM RDB$DATABASE"),
                     fb::Statement::Markers::Raw);
    st.execute();
    Standing s;
    if (st.hasRow()) {
        s.role = st.asString(0);
        s.ownRights = st.asInt(1) != 0;
    }
    st.close();
    // Nothing was written; the read ends here, before the caller may attach again with other
    // parameters.
    tr.rollback();
    return s;
}

bool guarded(const Standing& s) { return s.role == ReportReaderRole && !s.ownRights; }

}  // namespace

ReportReader attachReportReader(const fb::Database& main, const QString& reportName)
{
    fb::ConnectParams params = main.params();
    params.role = ReportReaderRole;
    ReportReader reader;
    reader.db = std::make_unique<fb::Database>();
    reader.db->attach(params);
    Standing standing = standingOf(*reader.db);
    // Either failing half leads here: a role not taken, or rights beyond it. A server never gets
    // this second try.
    if (!guarded(standing) && main.isEmbedded()) {
        params.user = ReportReaderLogin;
        params.password.clear();
        reader.db->attach(params);
        standing = standingOf(*reader.db);
        if (!guarded(standing))
            throw EAppError(QStringLiteral("Aruande \"%1\" päringut ei käivitatud: andmebaasis puudub aruannete lugemise roll %2!")
                                .arg(reportName, ReportReaderRole));
    }
    // An embedded attachment that comes this far is already guarded, so this stops a server login
    // without the role. Own rights beside the role do not stop it.
    if (standing.role != ReportReaderRole)
        throw EAppError(QStringLiteral("Aruande \"%1\" päringut ei käivitatud: kasutajal \"%2\" puudub aruannete lugemise roll %3 "
                                       "(administraator annab selle, kui salvestab kasutaja uuesti)!")
                            .arg(reportName, params.user, ReportReaderRole));
    // False only for a server login that took the role but has rights of its own.
    reader.guarded = guarded(standing);
    return reader;
}

}  // namespace wexdb
