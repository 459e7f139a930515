#pragma once
// Shared test helpers: readable QString output, exception texts, validation findings and SQL checks
// through a suite's own attachment.

#include "opf/BOBaseImp.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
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

// A WEX database with the data manager logged in, plus SQL helpers on the suite's second attachment.
class SqlDbTest : public WexDbTest {
protected:
    static QStringList column(const QString& sql)
    {
        fb::Transaction tr(db());
        fb::Statement st(tr, sql);
        st.open();
        QStringList values;
        while (st.fetch())
            values << (st.isNull(0) ? QStringLiteral("<NULL>") : st.asString(0).trimmed());
        st.close();
        tr.commit();  // a procedure may have written rows (GET_KuuCalcParams)
        return values;
    }

    static QString scalar(const QString& sql) { return column(sql).value(0); }

    static void exec(const QString& sql)
    {
        fb::Transaction tr(db());
        fb::Statement(tr, sql).execute();
        tr.commit();
    }
};

}  // namespace wextest
