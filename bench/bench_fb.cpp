// Inserting and fetching 10,000 rows through the database layer against the same work done with direct
// client-library calls, in one run on one database. Prints both times and their ratio.

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;
using Clock = std::chrono::steady_clock;

namespace {

// Both sides insert and read back this many rows, so their times can be divided directly.
constexpr int Rows = 10000;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Commits in a transaction of its own, so that a table created here exists for the transactions
// that the timed functions start afterwards.
void exec(fb::Database& db, const char* sql)
{
    fb::Transaction tr(db);
    fb::Statement(tr, QString::fromUtf8(sql)).execute();
    tr.commit();
}

// Test data made before the clocks start, so only the database work is timed.
const std::vector<QString>& qNames()
{
    // Built once, on the first call, and kept for all later rounds.
    static std::vector<QString> names = [] {
        std::vector<QString> v;
        for (int i = 0; i < Rows; ++i)
            v.push_back(QStringLiteral("Töötaja nr %1").arg(i));
        return v;
    }();
    return names;
}

// The same names already turned into UTF-8, so the direct side has no conversion in its timed
// part, while the layer is handed QStrings and its conversion counts as part of its cost.
const std::vector<std::string>& stdNames()
{
    static std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const QString& n : qNames())
            v.push_back(n.toStdString());
        return v;
    }();
    return names;
}

// The clock covers the transaction's start, preparing, inserting, reading back and the commit, the
// same span as on the direct side. Parameters and columns are addressed by position, in the order
// the SQL names them.
double viaLayer(fb::Database& db, const QString& table)
{
    const auto& names = qNames();
    const auto start = Clock::now();
    fb::Transaction tr(db);
    fb::Statement ins(tr, QStringLiteral("INSERT INTO %1 (UID, NIMI, SUMMA, KP) VALUES (:UID, :NIMI, :SUMMA, :KP)").arg(table));
    for (int i = 0; i < Rows; ++i) {
        ins.setInt(0, i);
        ins.setString(1, names[static_cast<size_t>(i)]);
        ins.setCurrency(2, Currency::fromRaw(i * 125));
        ins.setDateTime(3, 45000 + i % 365);
        ins.execute();
    }
    fb::Statement sel(tr, QStringLiteral("SELECT UID, NIMI, SUMMA, KP FROM %1").arg(table));
    sel.open();
    // Adding up all four columns makes the loop read and convert every value. Row 0 alone adds
    // 45000 for its date, so a sum of 0 means that nothing was read.
    qint64 sum = 0;
    while (sel.fetch())
        sum += sel.asInt(0) + sel.asString(1).size() + sel.asCurrency(2).raw + static_cast<qint64>(sel.asDateTime(3));
    tr.commit();
    const auto end = Clock::now();
    if (sum == 0)
        std::puts("unexpected empty result");
    return seconds(start, end);
}

// Does the work of viaLayer with bare client calls: one message buffer is laid out from the
// statement's metadata and refilled for each row. The status wrapper throws on an error, so the
// calls need no checks between them.
double direct(fb::Database& db, const char* table)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = db.attachment();
    const auto& names = stdNames();
    const auto start = Clock::now();
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    const std::string insSql = std::string("INSERT INTO ") + table + " (UID, NIMI, SUMMA, KP) VALUES (?, ?, ?, ?)";
    IStatement* ins = att->prepare(&st, tra, 0, insSql.c_str(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = ins->getInputMetadata(&st);
    std::vector<unsigned char> buf(in->getMessageLength(&st));
    // The offsets are looked up once before the loop, leaving only copies and the execute call for
    // each row.
    const unsigned o0 = in->getOffset(&st, 0), o1 = in->getOffset(&st, 1), o2 = in->getOffset(&st, 2), o3 = in->getOffset(&st, 3);
    // A null flag of 0 marks the field as having a value; no row changes the flags, so they are
    // set once for all.
    for (unsigned f = 0; f < 4; ++f)
        *reinterpret_cast<short*>(&buf[in->getNullOffset(&st, f)]) = 0;
    for (int i = 0; i < Rows; ++i) {
        std::memcpy(&buf[o0], &i, sizeof i);
        const std::string& name = names[static_cast<size_t>(i)];
        // A VARCHAR in the message is a two-byte length followed by the bytes. The length is in
        // bytes, not characters: "Töötaja nr 9999" has 15 characters but takes 17.
        const auto len = static_cast<unsigned short>(name.size());
        std::memcpy(&buf[o1], &len, 2);
        std::memcpy(&buf[o1 + 2], name.data(), len);
        // The column's integer is scaled by four decimals, so row 8 stores 1000, which reads as
        // 0.1000.
        const ISC_INT64 sum = i * 125;  // NUMERIC(18,4)
        std::memcpy(&buf[o2], &sum, sizeof sum);
        // The client library counts days from an earlier day zero than the layer's day numbers;
        // 15018 is the gap, so 45000 becomes 60018 and both sides store the same dates.
        const ISC_DATE d = 45000 + i % 365 + 15018;
        std::memcpy(&buf[o3], &d, sizeof d);
        ins->execute(&st, tra, in, buf.data(), nullptr, nullptr);
    }
    const std::string selSql = std::string("SELECT UID, NIMI, SUMMA, KP FROM ") + table;
    // Prepared in the inserting transaction, which sees its own rows before they are committed.
    IStatement* sel = att->prepare(&st, tra, 0, selSql.c_str(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* out = sel->getOutputMetadata(&st);
    std::vector<unsigned char> row(out->getMessageLength(&st));
    const unsigned r0 = out->getOffset(&st, 0), r1 = out->getOffset(&st, 1), r2 = out->getOffset(&st, 2), r3 = out->getOffset(&st, 3);
    IResultSet* rs = sel->openCursor(&st, tra, nullptr, nullptr, out, 0);
    qint64 total = 0;
    while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
        int uid; unsigned short len; ISC_INT64 sum; ISC_DATE d;
        std::memcpy(&uid, &row[r0], sizeof uid);
        std::memcpy(&len, &row[r1], sizeof len);
        // Copies the text into a string of its own for each row, as a caller would need it, so
        // that the fetch is compared with asString on like terms.
        const std::string name(reinterpret_cast<const char*>(&row[r1 + 2]), len);
        std::memcpy(&sum, &row[r2], sizeof sum);
        std::memcpy(&d, &row[r3], sizeof d);
        // This total differs from the layer's, as names count in bytes and dates from the other
        // day zero; it is only tested for 0.
        total += uid + static_cast<qint64>(name.size()) + sum + d;
    }
    // The cursor is closed before its statement is freed, and both before the commit; this
    // clean-up falls within the timed span.
    rs->close(&st);
    sel->free(&st);
    ins->free(&st);
    in->release();
    out->release();
    tra->commit(&st);
    const auto end = Clock::now();
    st.dispose();
    if (total == 0)
        std::puts("unexpected empty result");
    return seconds(start, end);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Has to be set before the first database call, because the engine reads it when it starts;
    // its lock files then stay in the temporary folder.
    qputenv("FIREBIRD_LOCK", dir.filePath(QStringLiteral("lock")).toLocal8Bit());
    // Declared after the folder and so destroyed before it: the database is closed by the time its
    // file is removed.
    fb::Database db;
    fb::ConnectParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    db.create(p);

    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    // Start values far above any real time, so the first round replaces them.
    double bestLayer = 1e9, bestDirect = 1e9;
    for (int r = 0; r < rounds; ++r) {
        // New tables each round, BL0 and BD0 in the first, so that every insert starts with an
        // empty table and index and the UIDs from 0 never repeat within one.
        const std::string a = "BL" + std::to_string(r), b = "BD" + std::to_string(r);
        for (const std::string& t : {a, b})
            exec(db, ("CREATE TABLE " + t + " (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(40), "
                      "SUMMA NUMERIC(18,4), KP DATE)").c_str());
        // Alternate the order so neither side always meets a warmer cache.
        if (r % 2 == 0) {
            bestLayer = std::min(bestLayer, viaLayer(db, QString::fromStdString(a)));
            bestDirect = std::min(bestDirect, direct(db, b.c_str()));
        } else {
            bestDirect = std::min(bestDirect, direct(db, b.c_str()));
            bestLayer = std::min(bestLayer, viaLayer(db, QString::fromStdString(a)));
        }
    }
    // The fastest round of each side is the one least disturbed by other work on the machine; the
    // two may come from different rounds.
    std::printf("%d rows inserted and fetched, best of %d rounds\n", Rows, rounds);
    std::printf("  direct client calls: %8.1f ms\n", bestDirect * 1000);
    std::printf("  database layer:      %8.1f ms\n", bestLayer * 1000);
    // Above 1 the layer is slower: 1.250 means that it takes a quarter more time than the direct
    // calls.
    std::printf("  ratio layer/direct:  %8.3f\n", bestLayer / bestDirect);
    return 0;
}
