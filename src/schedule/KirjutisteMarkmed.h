#pragma once
// What a month read knows of the writes other workstations may make after it (the notes of writes, table
// TAB_GrMuutus, tell them to a reload).

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// The server's running transactions taken just before a read of rows: every transaction numbered up to
// viimane and not among jooksvad had ended, so the rows read after show all it wrote, and a note of it is no
// news to them. One such record serves every month and extra-pay month the read (or a reload that found them
// unchanged) handed it; each holds it shared, whatever the number of notes.
struct KirjutisteMarkmed {
    qint64 alates = 0;   // the oldest running transaction's number (it may lag, never run ahead)
    qint64 viimane = 0;  // the last transaction number given
    std::vector<qint64> jooksvad;  // the writing transactions running then, sorted
    QDateTime aeg;  // the server's time then (UTC)
    std::chrono::steady_clock::time_point loetud = std::chrono::steady_clock::now();

    // Whether a note of the transaction may tell a write the rows read after this did not show.
    bool uus(qint64 tx) const
    {
        return tx >= alates && (tx > viimane || std::binary_search(jooksvad.begin(), jooksvad.end(), tx));
    }
};

using KirjutisteTeadmine = std::shared_ptr<const KirjutisteMarkmed>;
