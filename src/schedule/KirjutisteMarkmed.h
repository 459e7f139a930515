#pragma once
// What a month read knows of the notes of writes (table TAB_GrMuutus) on its contract versions and days.

#include <QDateTime>

#include <chrono>
#include <vector>

// The notes a read found before it read its rows: those of the transactions numbered from the oldest one still
// running then (the rows show every write of older ones), with the server's time then (UTC) and this process's
// clock. A reload takes a note of such a transaction that the read has not seen for a write of another
// workstation.
struct KirjutisteMarkmed {
    std::vector<qint64> uid;  // sorted
    QDateTime aeg;
    qint64 alates = 0;  // the oldest running transaction's number
    std::chrono::steady_clock::time_point loetud = std::chrono::steady_clock::now();
};
