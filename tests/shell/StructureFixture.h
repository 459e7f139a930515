#pragma once
// The structure of a database as its system tables describe it, to compare an upgraded database with one the
// creation script made; and a database as an older creation script labelled 149 left it.

#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QStringList>

namespace wextest {

// One line per object and per part of one (columns, parameters, grants), sorted. Definitions are compared
// by a hash of their compiled form (the source text is not kept by every database), columns with their
// places in the table; what the database numbers by itself (the names of unnamed constraints, who granted a right, who owns an
// object) is left out, and so are whether a trigger is active (the schedule log's switch is a setting) and the
// roles of the program's users. The tables that hold the table numbers a killed upgrade left behind
// (WEX_NUMBER_*) hold nothing and are left out too.
inline QStringList structureOf(fb::Database& db)
{
    QStringList lines;
    const auto add = [&](const char* kind, const QString& sql) {
        for (const QString& row : rows(db, sql))
            lines << QString::fromLatin1(kind) + u'|' + row;
    };
    add("relation", QStringLiteral("SELECT RDB$RELATION_NAME, COALESCE(RDB$RELATION_TYPE, 0), HASH(RDB$VIEW_BLR) "
                                   "FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME NOT STARTING WITH 'WEX_NUMBER_'"));
    add("column", QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                                 "F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, COALESCE(RF.RDB$NULL_FLAG, 0), "
                                 "HASH(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE)), HASH(F.RDB$COMPUTED_BLR), "
                                 // the column's place among the table's columns (the numbers may have gaps)
                                 "(SELECT COUNT(*) FROM RDB$RELATION_FIELDS P WHERE P.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                 "AND P.RDB$FIELD_POSITION < RF.RDB$FIELD_POSITION) "
                                 "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                 "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                 "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$RELATION_NAME NOT STARTING WITH 'WEX_NUMBER_'"));
    add("procedure", QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_TYPE, HASH(RDB$PROCEDURE_BLR) FROM RDB$PROCEDURES "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("parameter", QStringLiteral("SELECT P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, "
                                    "P.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE "
                                    "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                                    "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"));
    add("function", QStringLiteral("SELECT RDB$FUNCTION_NAME, HASH(RDB$FUNCTION_BLR) FROM RDB$FUNCTIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("trigger", QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                                  "HASH(RDB$TRIGGER_BLR) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("index", QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                                "COALESCE(I.RDB$INDEX_TYPE, 0), HASH(I.RDB$EXPRESSION_BLR), "
                                "(SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                                "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$'"));
    add("constraint", QStringLiteral("SELECT CASE WHEN RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_' THEN '' ELSE RDB$CONSTRAINT_NAME "
                                     "END, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME, COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                     "GROUP BY 1, 2, 3"));
    add("generator", QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("exception", QStringLiteral("SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("role", QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    add("grant", QStringLiteral("SELECT DISTINCT RDB$USER, RDB$USER_TYPE, RDB$PRIVILEGE, COALESCE(RDB$GRANT_OPTION, 0), "
                                "RDB$RELATION_NAME, COALESCE(RDB$FIELD_NAME, ''), RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES "
                                "WHERE RDB$USER <> 'SYSDBA' AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
                                // the roles of the program's own users are its rows, not its structure
                                "AND NOT (RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8 AND RDB$USER <> 'DOROROZO') "
                                "AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$'"));
    lines.sort();
    return lines;
}

// The lines of one list that the other lacks, for a message.
inline QStringList missingFrom(const QStringList& have, const QStringList& want)
{
    QStringList missing;
    for (const QString& line : want)
        if (!have.contains(line))
            missing << line;
    return missing;
}

// A database of the current structure turned into one an older creation script labelled 149 made: objects and
// columns later scripts added are missing, a procedure has an older body, a view an older column list, the
// viewer holds rights it lost since and the planner lacks one it got, and the log trigger is switched off.
inline void makeOlder149(fb::Database& db)
{
    const auto run = [&](const QString& sql) { exec(db, sql); };
    for (const char* sql : {
             "DROP TABLE TAB_GraafikuLukk",
             "DROP TRIGGER SYS_ParamUsr_Omanik",
             "DROP TRIGGER TAB_REP_Usr_Params_Omanik",
             "DROP TRIGGER TAB_Filter_Omanik",
             "DROP PROCEDURE KontrolliOmaKirje",
             "DROP EXCEPTION EXP_OmaKirje",
             "DROP PROCEDURE TeeIDHulk",
             "DROP PROCEDURE IDHulgast",
             "DROP TABLE TMP_IDHulk",
             "DROP VIEW VIEW_Tiimid",
             "DROP INDEX UQ_USR_UserName",
             "DROP INDEX IX_Amet_UNimi",
             "ALTER TABLE TAB_TyypGrPaev DROP CONSTRAINT UQ_TGP_Paev",
             "ALTER TABLE TAB_TsooniLogBatch DROP InputSrc",
             "CREATE OR ALTER PROCEDURE LukustaVanaKuu AS BEGIN END",
             "GRANT INSERT, UPDATE, DELETE ON TAB_Graafik TO ROLE WEX_VAATLEJA",
             "REVOKE SELECT ON TAB_Tooleping FROM ROLE WEX_PLANEERIJA",
             "ALTER TRIGGER Gr_LogChange INACTIVE",
             "UPDATE SYS_ParamSys SET ParVal = '149' WHERE Name = 'DBVersioon'",
         })
        run(QString::fromLatin1(sql));
    // The item view before it carried the row version.
    const QString view = QStringLiteral("VIEW_GRAAFIK_CALC");
    QStringList columns = column(db, QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                                    "ORDER BY RDB$FIELD_POSITION").arg(view));
    columns.removeAll(QStringLiteral("VERSIOON"));
    QString source = scalar(db, QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(view));
    source.replace(QRegularExpression(QStringLiteral(",\\s*I\\.Versioon\\b")), QString());
    run(QStringLiteral("CREATE OR ALTER VIEW %1 (%2) AS %3").arg(view, columns.join(QStringLiteral(", ")), source));
}

}  // namespace wextest
