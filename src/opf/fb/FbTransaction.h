#pragma once
// A transaction as a scope: started on creation, rolled back on destruction unless committed.

#include <vector>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;
class Statement;

class Transaction {
public:
    explicit Transaction(Database& db, bool start = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void rollback();
    bool isActive() const { return m_handle != nullptr; }

    Database& database() { return m_db; }
    Firebird::ITransaction* handle();

private:
    friend class Statement;
    // Open cursors end with the transaction; statements register so they can be closed first.
    void addStatement(Statement* s) { m_statements.push_back(s); }
    void removeStatement(Statement* s);
    void closeCursors();

    Database& m_db;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<Statement*> m_statements;
};

}  // namespace fb
