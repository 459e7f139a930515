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
class SqlDbTest : public WexDbTest {};

}  // namespace wextest
