/*
 * Checks that errors raised in different parts of the program can be caught as EAppError with
 * their message unchanged, and that a handler for a specific type still sees that type and its
 * details. A table of raising callables drives one parameterized test; two plain tests cover
 * handler order and a reference read with no data manager. The accessor rows and the last test
 * need the run-wide objects unset, so a test here that set one and left it set would change their
 * outcome.
 */
#include "opf/AppError.h"

#include "domain/BORegistrid.h"
#include "domain/RunGlobals.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbError.h"
#include "opf/uAppUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every error a window shows is caught as the one base, with its own message and its own type intact.
struct RaiseCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and spaces.
    const char* what;
    std::function<void()> raise;
    QString message;
};

class AppErrorBase : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(AppErrorBase, IsCaughtAsTheBaseWithItsMessage)
{
    QString caught;
    try {
        GetParam().raise();
        // ADD_FAILURE records the failure without leaving the test, so the message comparison
        // below still runs, on an empty text.
        ADD_FAILURE() << "no exception was raised";
    } catch (const EAppError& e) {
        caught = e.message();
        // fromStdString decodes UTF-8, so the rows with Estonian letters also check the encoding
        // of what().
        EXPECT_EQ(QString::fromStdString(e.what()), caught);
    }
    EXPECT_EQ(caught, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, AppErrorBase,
    ::testing::Values(
        RaiseCase{"object", [] { throw EBOError::CreateBOErr(nullptr, QStringLiteral("Viga")); }, QStringLiteral("Viga")},
        RaiseCase{"validation", [] { throw EBOValidateError::CreateBOErrList(nullptr); },
                  QStringLiteral("EBOValidateError.CreateBOErrList")},
        RaiseCase{"manager", [] { throw EBOMngrError(QStringLiteral("Salvestamine ebaõnnestus"), 2, 335544466); },
                  QStringLiteral("Salvestamine ebaõnnestus")},
        RaiseCase{"database", [] { throw fb::Error(QStringLiteral("violation of FOREIGN KEY"), 335544466); },
                  QStringLiteral("violation of FOREIGN KEY")},
        RaiseCase{"conversion", [] { Str2Minutes(tsMinutes, QStringLiteral("kümme")); },
                  QStringLiteral("\"kümme\" ei ole korrektne täisarv")},
        RaiseCase{"filter", [] {
                      makeRef<TOPFFireBirdFilterBuilder>()->Expression(QStringLiteral("[Name]"), QStringLiteral("'A'"), static_cast<TFilterExpressionKind>(9));
                  },
                  QStringLiteral("Unknown expression kind: 9 (Field: [Name]; Value: 'A')")},
        // The run-wide objects are not set in this suite: each accessor names the missing one.
        RaiseCase{"no data manager", [] { opfService(); },
                  QStringLiteral("Andmehaldur puudub (OPFService ei ole määratud)!")},
        RaiseCase{"no settings", [] { sysOptions(); },
                  QStringLiteral("Süsteemi seaded puuduvad (SysOptions ei ole määratud)!")},
        RaiseCase{"no calendar", [] { workTimeCalendar(); },
                  QStringLiteral("Tööaja kalender puudub (WorkTimeCalendar ei ole määratud)!")}),
    [](const ::testing::TestParamInfo<RaiseCase>& row) {
        std::string name = row.param.what;
        // GoogleTest takes only letters, digits and underscores in these names: "no data manager"
        // becomes "no_data_manager".
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(AppErrorBase, KeepsTheSpecificTypeAndItsDetails)
{
    try {
        throw EBOMngrError(QStringLiteral("x"), 2, 146);
    } catch (const EBOError&) {
        // This handler must stand before the manager one: handlers are tried in order, so it would
        // win if EBOMngrError derived from EBOError.
        ADD_FAILURE() << "a manager error is no object error";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.kind(), 2);
        EXPECT_EQ(e.code(), 146);
    }
}

// A reference object read with no data manager: the accessor's error reaches the caller and the object stays a
// reference that a later read (with a data manager) loads.
TEST(OPFServiceAccessor, ReadOfAReferenceWithoutDataManagerFailsAndKeepsTheReference)
{
    // An assertion, not an expectation: with a data manager present the read below would not test
    // the missing one.
    ASSERT_FALSE(OPFService);
    Ref<TBOAmet> amet = newBO<TBOAmet>();
    amet->SetID(5);
    try {
        amet->GetName();
        ADD_FAILURE() << "no exception was raised";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Andmehaldur puudub (OPFService ei ole määratud)!"));
    }
    // The failed read must not mark the object as loaded or drop its ID, since a later load needs
    // both.
    EXPECT_EQ(amet->GetState(), boID);
    EXPECT_EQ(amet->GetID(), 5);
}

}  // namespace
