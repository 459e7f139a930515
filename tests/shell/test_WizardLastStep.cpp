// "Viimane samm" in every wizard of the program, pressed on a first page that refuses: the refusal is said
// once and the page stays, so the user can mend the page or leave the wizard.

#include "ShellTestSupport.h"

#include "domain/BOAllyksus.h"
#include "exchange/windows/FDlgWizStdImport.h"
#include "exchange/windows/FImportDataWiz.h"
#include "exchange/windows/FWizDlgSaveKelmoPalk.h"
#include "views/wizards/FWizDlgAddTegevus.h"
#include "views/wizards/FWizDlgKinnitaGrPlaan.h"
#include "views/wizards/FWizDlgLisatasuAdd.h"
#include "views/wizards/FWizDlgRezGrJatka.h"
#include "views/wizards/FWizDlgReziimiGraafik.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"

#include <QAbstractButton>
#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>

using namespace wextest;

namespace {

// Each case makes one wizard and names the text with which its first page refuses. The test logs
// in, makes and shows the wizard, and presses the last-step button twice under a TrapRecorder,
// which takes the place of the message boxes. After each press one box must have come and the page
// must be the same; then Cancel has to close the wizard.
struct LastStepCase {
    const char* name;
    // The wizard as its menu item makes it, on a first page that refuses.
    std::function<std::unique_ptr<TFBaseWizardDlgWnd>()> make;
    const char* refusal;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const LastStepCase& c, std::ostream* os) { *os << c.name; }

// W appears in no argument, so it has to be named at the call. The empty preset leaves the first
// page without a choice, which is what makes it refuse.
template <class W>
std::unique_ptr<TFBaseWizardDlgWnd> onMonth(const Ref<IBOBase>& preset = {})
{
    return std::make_unique<W>(2025, 12, preset, nullptr);
}

// The table is built before any test runs, so it holds functions: a wizard is made only when its
// test calls make, after the login.
const LastStepCase lastStepCases[] = {
    {"regime continuation", [] { return onMonth<TFWizDlgRezGrJatkaWnd>(); }, "Palun vali töölepingute filter"},
    {"regime schedule", [] { return onMonth<TFWizDlgReziimiGraafikWnd>(); },
     "Palun vali:\n- reziim mille graafikut soovid töötaja(tele) luua\n- mis kuupäevani soovid graafikut koostada"},
    {"employees into a shift", [] { return onMonth<TFWizDlgToolisedVahetusseWnd>(); },
     "Palun vali vahetus millesse soovid töötaja(d) määrata!"},
    {"activity", [] { return onMonth<TFWizDlgAddTegevusWnd>(); }, "Palun vali tegevus mida soovid graafikusse lisada!"},
    {"extra pays", [] { return onMonth<TFWizDlgLisatasuAddWnd>(); }, "Palun vali lisatasu liik"},
    {"plan confirmation", [] { return onMonth<TFWizDlgKinnitaGrPlaanWnd>(); }, "Palun vali töölepingute filter"},
    {"payroll file with its unit emptied",
     [] {
         // This wizard is given a unit as its preset, which is then taken away again to bring
         // about the refusal.
         auto wiz = std::make_unique<TFWizDlgSaveKelmoPalkWnd>(2025, 12, Ref<IBOBase>(OPFService->Get<IBOAllyksus>(1).get()));
         wiz->SetFilterBO({});
         return std::unique_ptr<TFBaseWizardDlgWnd>(std::move(wiz));
     },
     "Palun vali Allüksus"},
    {"standard import without a definition", [] { return std::make_unique<TFDlgWizStdImportWnd>(); },
     "Palun vali impordi tüüp!"},
    {"import with empty fields", [] { return std::make_unique<TFImportDataWizDlgWnd>(); },
     "Palun vali fail milles olevaid andmeid soovid importida!"},
};

// Records the boxes; one that comes back again and again is a trap, which ends the press instead of hanging the run.
class TrapRecorder {
public:
    // The handler keeps a pointer to this recorder, which is why the recorder cannot be copied.
    TrapRecorder()
    {
        m_old = SetMsgHandler([this](QWidget*, const TMsgRequest& r) {
            texts << r.text;
            // Five boxes are let through and the sixth throws. The count is that of texts, so
            // clearing the list starts it anew.
            if (texts.size() > 5)
                throw std::runtime_error("the refusal came back after it was closed");
            return r.question ? TMsgAnswer::No : TMsgAnswer::Ok;
        });
    }
    // The earlier handler is put back even when the test ends at a failed assertion.
    ~TrapRecorder() { SetMsgHandler(std::move(m_old)); }
    TrapRecorder(const TrapRecorder&) = delete;
    TrapRecorder& operator=(const TrapRecorder&) = delete;

    QStringList texts;

private:
    TMsgHandler m_old;
};

class WizardLastStep : public ShellTest, public ::testing::WithParamInterface<LastStepCase> {};

TEST_P(WizardLastStep, ARefusingPageSaysWhyOnceAndStays)
{
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // The wizard is declared before the recorder and so outlives it: the earlier handler is back
    // by the time the wizard is destroyed.
    const std::unique_ptr<TFBaseWizardDlgWnd> wiz = GetParam().make();
    wiz->show();
    pumpEvents();
    QWizard* control = wiz->WizardObj();
    QWizardPage* first = control->currentPage();
    // Staying on the page proves something only if the wizard starts on its front page.
    ASSERT_EQ(first, wiz->WPEsileht());

    TrapRecorder boxes;
    const auto lastStep = [&] {
        // The recorder's exception comes out through the click, and is turned into a test failure
        // here.
        try {
            control->button(QWizard::CustomButton2)->click();  // "Viimane samm"
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    };
    lastStep();
    // Comparing whole lists checks the wording and the number of boxes at once.
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(GetParam().refusal)});
    EXPECT_EQ(control->currentPage(), first);
    EXPECT_TRUE(wiz->isVisible());
    saveWindowShot(wiz.get(), QStringLiteral("LastStep_") + QString::fromLatin1(GetParam().name).replace(u' ', u'_'));

    // Nothing is locked: each press asks once more, and the wizard still closes.
    boxes.texts.clear();
    lastStep();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(control->currentPage(), first);
    control->button(QWizard::CancelButton)->click();
    EXPECT_FALSE(wiz->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryWizard, WizardLastStep, ::testing::ValuesIn(lastStepCases),
                         [](const ::testing::TestParamInfo<LastStepCase>& p) {
                             // Test names may not hold spaces, so "extra pays" becomes
                             // "extra_pays"; the names must also differ from one another.
                             QString name = QString::fromLatin1(p.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

}  // namespace
