#pragma once
// Shared test helpers: exception texts and validation findings.

#include "opf/BOBaseImp.h"
#include "opf/fb/FbError.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace wextest {

// The message of the exception E the action raises (a failure when it raises none).
template <class E>
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    ADD_FAILURE() << "no exception was raised";
    return {};
}

// The texts IsValid finds, in order.
inline QStringList validationMessages(IBOBase* bo)
{
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    bo->IsValid(errors);
    QStringList texts;
    for (int i = 0; i < errors->GetCount(); ++i)
        texts << errors->GetItem(i)->GetMessage();
    return texts;
}

// A WEX database with the data manager logged in; SQL checks on the suite's second attachment.
class SqlDbTest : public WexDbTest {
protected:
    // A rule of the database's own, for as long as it lives: the rows of the table that meet the condition
    // (over NEW) are refused with the text, so that a save fails half way, after the rows before it. Made
    // and dropped on the suite's second attachment, it reaches the program once its kept statements go.
    class RefusedRows {
    public:
        RefusedRows(const QString& table, const QString& condition, const QString& text)
        {
            static int n = 0;
            m_name = QStringLiteral("Test_Keeld_%1").arg(++n);
            exec(QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS BEGIN "
                                "IF (%3) THEN EXCEPTION EXP_UM '%4'; END")
                     .arg(m_name, table, condition, text));
            wextest::forgetPreparedStatements();
        }
        ~RefusedRows()
        {
            exec(QStringLiteral("DROP TRIGGER ") + m_name);
            wextest::forgetPreparedStatements();
        }
        RefusedRows(const RefusedRows&) = delete;
        RefusedRows& operator=(const RefusedRows&) = delete;

    private:
        QString m_name;
    };
};

// The messages the program logs in one category while the recorder lives (one recorder at a time).
class LogRecorder {
public:
    explicit LogRecorder(const char* category) : m_category(category)
    {
        current() = this;
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            LogRecorder* r = current();
            if (r && context.category && r->m_category == context.category)
                r->texts << text;
            else if (r && r->m_previous)
                r->m_previous(type, context, text);
        });
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Everything logged, one message a line.
    QString all() const { return texts.join(u'\n'); }

    QStringList texts;

private:
    static LogRecorder*& current()
    {
        static LogRecorder* r = nullptr;
        return r;
    }
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace wextest
