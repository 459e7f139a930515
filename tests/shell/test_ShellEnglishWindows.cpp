// The windows an English user meets, opened after real logins on the demo organisation: what they show is
// English, and a later Estonian login in the same run shows the Estonian windows again.

#include "ShellTestSupport.h"

#include "domain/SysNames.h"
#include "exchange/windows/FDlgWizStdImport.h"
#include "exchange/windows/FImportDataWiz.h"
#include "exchange/windows/FStdImportDef.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "exchange/sources/TextTable.h"
#include "domain/BOStdImpDef.h"
#include "exchange/windows/FWizDlgSaveKelmoPalk.h"
#include "domain/TypGrView.h"
#include "forms/base/FormEnv.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"
#include "shell/windows/FBaseSetings.h"
#include "shell/windows/FDlgOptions.h"
#include "shell/windows/FDlgSysUsersList.h"
#include "views/widgets/FGDSPanels.h"
#include "views/widgets/FGrItmDetails.h"
#include "views/wizards/FDlgAvaLukustaKuu.h"
#include "views/wizards/FWizDlgAddTegevus.h"
#include "views/wizards/FWizDlgKinnitaGrPlaan.h"
#include "views/wizards/FWizDlgLisatasuAdd.h"
#include "views/wizards/FWizDlgRezGrJatka.h"
#include "views/wizards/FWizDlgReziimiGraafik.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <memory>

namespace {

using namespace wextest;

// Every caption a window shows or can show: dialog titles, labels, buttons, boxes, tabs, wizard pages and
// buttons, list headers, the items of a list without a header (a list of pages) and menu items, hidden pages
// included. Texts without letters are left out, and so are the rows of lists and the items of drop-down
// lists, which show data (names of holidays, fonts, units).
QStringList captions(QWidget* window)
{
    // The order of this list matters: the language test compares two logins' lists with plain
    // equality, so the widgets must be walked the same way at each call.
    QStringList texts;
    const auto add = [&texts](QString text) {
        // The mnemonic mark goes before the comparison, so "&Font" and "Font" count as one
        // caption.
        text.remove(u'&');
        text = text.trimmed();
        // \p{L} matches a letter of any script: "Õ" passes, while "12:00" or "..." is dropped.
        if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            texts << text;
    };
    // findChildren returns descendants only, so the window itself is put in front; without it a
    // dialog's title and tooltip would be missed.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    // A wizard's buttons are read from the wizard, those of its layout only (it keeps a commit button unused).
    QList<QWidget*> wizardButtons;
    // The loop covers the commit button and the third custom button too. The button branch below
    // skips whatever is collected here, and the wizard branch later adds back the texts it names.
    for (QWizard* wizard : window->findChildren<QWizard*>())
        for (int b = QWizard::BackButton; b < QWizard::NButtons; ++b)
            wizardButtons << wizard->button(QWizard::WizardButton(b));
    for (QWidget* w : widgets) {
        // A window with a parent is embedded and has no frame to show its title. Only the window
        // passed in can get through this test, not the forms nested in it.
        if (w == window && !w->parentWidget())  // the title of a window of its own
            add(w->windowTitle());
        add(w->toolTip());
        // Label, button and group box exclude one another, hence the else chain. The tests after
        // it stand alone, since one widget can match several of them: a QTreeWidget is also a
        // QTreeView.
        if (auto* label = qobject_cast<QLabel*>(w))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !wizardButtons.contains(w))
            add(button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            add(box->title());
        // Tab texts belong to the tab widget and are not found as labels or buttons, so they are
        // asked for by index.
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        // Titles are properties of the page. Pages not yet reached are children of the wizard as
        // well, so they are read without stepping through it.
        if (auto* page = qobject_cast<QWizardPage*>(w)) {
            add(page->title());
            add(page->subTitle());
        }
        if (auto* wizard = qobject_cast<QWizard*>(w))
            for (const QWizard::WizardButton b : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton,
                                                  QWizard::CancelButton, QWizard::HelpButton, QWizard::CustomButton1,
                                                  QWizard::CustomButton2})
                add(wizard->buttonText(b));
        // With the header hidden the items themselves serve as captions. The iterator also goes
        // down into nested items.
        if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && tree->isHeaderHidden())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    add((*it)->text(c));
        // This reads the columns of tree widgets too, even those with a hidden header. A header of
        // plain column numbers is dropped by the letter test.
        if (auto* view = qobject_cast<QTreeView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(view->model()->headerData(c, Qt::Horizontal).toString());
    }
    // Actions are not widgets, so the walk above has not met them.
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->isSeparator())
            add(a->text());
    // Keeps the first of equal texts and leaves the order as it was.
    texts.removeDuplicates();
    return texts;
}

// The windows, each made as the program makes it for the logged-in user.
struct WindowCase {
    // Serves as the key of the result map, so it has to be unique, and as part of the screenshot's
    // name: "norm hours" becomes "English_norm_hours_en".
    const char* name;
    // Gives a new window that the caller must delete; shownAs puts it straight into a unique_ptr.
    std::function<QWidget*()> make;
};

// A panel as the month window holds it: inside a host.
template <class W, class... Args>
QWidget* inHost(Args... args)
{
    // The panel's pointer is not kept. It is found again among the host's children and is deleted
    // with the host.
    auto* host = new QWidget;
    new W(host, args...);
    return host;
}

const QList<WindowCase>& windowCases()
{
    // The list is built once, but its functions run anew for each login, so no window is carried
    // over from one language to the next.
    static const QList<WindowCase> cases{
        {"settings", [] { return new TFOptionsDlgWnd; }},
        {"users", [] { return new TFDlgSysUsersListWnd; }},
        {"details", [] { return inHost<TFGrItmDetailsCPWnd>(); }},
        {"norm hours", [] { return inHost<TFGDSNormHKalWnd>(); }},
        {"regime", [] { return inHost<TFGDSReziimWnd>(); }},
        {"overtime", [] { return inHost<TFGDSYletunnidWnd>(); }},
        {"evening hours", [] { return inHost<TFGDSPaOhOoTooHWnd>(1); }},
        {"holiday hours", [] { return inHost<TFGDSPyhadeHWnd>(); }},
        {"working hours", [] { return inHost<TFGDSTootunnidWnd>(); }},
        {"extra pays", [] { return inHost<TFGDSLisatasudWnd>(); }},
        {"period overtime", [] { return inHost<TFGDSYleHPerWnd>(); }},
        {"working days", [] { return inHost<TFGDSToopaeviWnd>(); }},
        {"sick days", [] { return inHost<TFGDSHaigePWnd>(); }},
        {"vacations", [] { return inHost<TFGDSPuhkusePWnd>(); }},
        {"tags", [] { return inHost<TFTLDetailsTunnusedWnd>(); }},
        {"regime schedule", [] { return new TFWizDlgReziimiGraafikWnd(2025, 12, {}); }},
        {"employees into a shift", [] { return new TFWizDlgToolisedVahetusseWnd(2025, 12, {}); }},
        {"regime continuation", [] { return new TFWizDlgRezGrJatkaWnd(2025, 12, {}); }},
        {"plan confirmation", [] { return new TFWizDlgKinnitaGrPlaanWnd(2025, 12, {}); }},
        {"extra pays wizard", [] { return new TFWizDlgLisatasuAddWnd(2025, 12, {}); }},
        {"activity wizard", [] { return new TFWizDlgAddTegevusWnd(2025, 12, {}); }},
        {"month lock", [] { return new TFDlgAvaLukustaKuuWnd; }},
        {"payroll file", [] { return new TFWizDlgSaveKelmoPalkWnd(2025, 12, {}); }},
        {"import wizard", [] { return new TFImportDataWizDlgWnd; }},
        {"standard import wizard", [] { return new TFDlgWizStdImportWnd; }},
    };
    return cases;
}

// Words that are the same in both languages.
const QStringList& sameInBoth()
{
    // Captions are matched whole, which is why "Filter" and "Filter:" both stand here.
    static const QStringList words{QStringLiteral("OK"), QStringLiteral("Info"), QStringLiteral("Filter"),
                                   QStringLiteral("Filter:"), QStringLiteral("Paranoia"), QStringLiteral("Kelmo"),
                                   QStringLiteral("Font"), QStringLiteral("Server"), QStringLiteral("Port"),
                                   QStringLiteral("Import"), QStringLiteral("English"), QStringLiteral("Standard import"),
                                   // The language choice names each language in its own words.
                                   QStringLiteral("Eesti keel")};
    return words;
}

// Adds the language switch to the shell fixture: setLanguage stores the user's choice, and shownAs
// logs in with it and collects the captions of the listed windows by name.
class ShellEnglishWindows : public ShellTest {
protected:
    void TearDown() override
    {
        // The logins here change language settings that outlive a test. They are put back before
        // the base class cleans up, so that the next test does not start in the language of the
        // last login.
        SetSysNamesLocale_EE();
        SetTypGrViewLanguage(uilEstonian);
        SetWEXColumnsLanguage(uilEstonian);
        SetQtLanguage(uilEnglish);
        ShellTest::TearDown();
    }

    void setLanguage(const char* value)
    {
        // Deleting before inserting leaves a single row for the user however often the language is
        // switched. The value is the name of the language constant as text, such as uilEnglish.
        exec(QStringLiteral("DELETE FROM SYS_ParamUsr WHERE Name = 'UILanguage' AND UserID = "
                            "(SELECT UID FROM SYS_WEX_Users WHERE UserName = 'DOROROZO')"));
        // The user's UID comes from the SELECT, so nothing is inserted if there is no such user.
        exec(QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) SELECT GEN_ID(GEN_SYS_ParamUsr, 1), UID, "
                            "'UILanguage', '%1' FROM SYS_WEX_Users WHERE UserName = 'DOROROZO'")
                 .arg(QLatin1String(value)));
    }

    // Each window's captions in the login's language (the administrator sees every settings page).
    QMap<QString, QStringList> shownAs(const char* language)
    {
        // The order is needed: the old login is released, the stored choice changed, and only then
        // does the new login start with it.
        ReleaseLogin();
        setLanguage(language);
        EXPECT_TRUE(login(QStringLiteral("DOROROZO")));
        QMap<QString, QStringList> shown;
        for (const WindowCase& c : windowCases()) {
            // Owned for one round of the loop, so each window is gone before the next one is made.
            std::unique_ptr<QWidget> w(c.make());
            // The cast gives null for the plain host made by inHost; the form inside it is
            // finished by the loop below.
            if (auto* form = qobject_cast<TFBaseFormWnd*>(w.get()))
                form->FinishConstruction();
            for (auto* inner : w->findChildren<TFBaseFormWnd*>())
                inner->FinishConstruction();
            // Read after FinishConstruction, so that texts set there are included.
            QStringList texts = captions(w.get());
            // The settings dialog: every page it has.
            if (auto* options = qobject_cast<TFOptionsDlgWnd*>(w.get()))
                for (int node = 0; node < TFOptionsDlgWnd::NodeCount; ++node) {
                    // The page gets a panel of the dialog passed in, yet the unique_ptr deletes it
                    // at the end of the round. That comes before the dialog goes, so it is not
                    // deleted twice.
                    std::unique_ptr<TFBaseSetingsWnd> page(TFOptionsDlgWnd::CreatePage(node, options->PnlCfgWnd()));
                    page->FinishConstruction();
                    texts << captions(page.get());
                }
            // Needed again, because a page may repeat captions of the dialog or of another page.
            texts.removeDuplicates();
            shown[QString::fromLatin1(c.name)] = texts;
            if (QString::fromLatin1(language) == QStringLiteral("uilEnglish"))
                saveWindowShot(w.get(), QStringLiteral("English_") + QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral("_en"));
        }
        return shown;
    }
};

TEST_F(ShellEnglishWindows, AnEnglishLoginShowsNoEstonianCaptionAndAnEstonianOneAfterItShowsEstonianAgain)
{
    MsgRecorder boxes;
    // The Estonian captions are the yardstick: they are collected first and used for both
    // comparisons below.
    const QMap<QString, QStringList> estonian = shownAs("uilEstonian");
    ASSERT_EQ(FormUILanguage(), uilEstonian);
    const QMap<QString, QStringList> english = shownAs("uilEnglish");
    ASSERT_EQ(FormUILanguage(), uilEnglish);
    const QRegularExpression estonianLetters(QStringLiteral("[õäöüšžÕÄÖÜŠŽ]"));
    for (const WindowCase& c : windowCases()) {
        const QString name = QString::fromLatin1(c.name);
        // Guards against an empty success: a window without captions would pass the check for
        // leftovers whatever its language.
        EXPECT_FALSE(estonian[name].isEmpty()) << c.name;
        QStringList left;
        // A caption is left over if the same window showed it in Estonian or if it has an Estonian
        // letter, unless it is listed as common. "Nimi" has no such letter and is caught only by
        // the first test; "Töötaja" is caught by the second too.
        for (const QString& text : english[name])
            if ((estonian[name].contains(text) || text.contains(estonianLetters)) && !sameInBoth().contains(text))
                left << text;
        EXPECT_TRUE(left.isEmpty()) << c.name << ": " << left.join(QStringLiteral(" | ")).toStdString();
    }
    // A third login in the same run. The maps must match window by window, including the order of
    // the captions.
    EXPECT_EQ(shownAs("uilEstonian"), estonian);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// The import windows' kinds of data and the source's warning about a file's letters follow the login's language.
TEST_F(ShellEnglishWindows, TheImportKindsAndTheSourcesWarningFollowTheLanguage)
{
    MsgRecorder boxes;
    // The bytes are UTF-8 while the option says ANSI, and the "Õ" takes two bytes, which brings
    // the warning. The table is parsed once and its warning is used for both languages.
    const sources::SourceTable table = sources::parseTextTable(QStringLiteral("nimi\nÕun\n").toUtf8(),
                                                               {QStringLiteral("CharacterSet=ANSI")}, QStringLiteral("puu.csv"));
    ASSERT_EQ(table.warnings.size(), 1);
    const auto kinds = [](QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    };
    QMap<QString, QStringList> shown;
    for (const char* language : {"uilEstonian", "uilEnglish"}) {
        ReleaseLogin();
        setLanguage(language);
        ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
        // Both windows are made after the login, as they take their texts then. The host stands
        // before the definition, so the definition is destroyed first and the host does not delete
        // an object on the stack.
        TFImportDataWizDlgWnd wizard;
        QWidget host;
        TFStdImportDefWnd definition(&host, IBOStandardImport::iid());
        EXPECT_EQ(kinds(wizard.CBObject()), kinds(definition.CBObjekt)) << language;
        // The warning is appended after the kinds: 14 kinds and one warning make the 15 entries
        // expected below.
        shown[QString::fromLatin1(language)] = kinds(wizard.CBObject()) << SourceWarningsText(table.warnings);
    }
    const QStringList et = shown.value(QStringLiteral("uilEstonian")), en = shown.value(QStringLiteral("uilEnglish"));
    ASSERT_EQ(et.size(), 15);
    EXPECT_EQ(et.first(), QStringLiteral("Allüksused"));
    // In Estonian the source's text is shown unchanged; in English it goes through
    // warningInEnglish.
    EXPECT_EQ(et.last(), table.warnings[0]);
    ASSERT_EQ(en.size(), 15);
    EXPECT_EQ(en.mid(0, 4), (QStringList{QStringLiteral("Departments"), QStringLiteral("Sections"), QStringLiteral("Positions"),
                                         QStringLiteral("Employees")}));
    EXPECT_EQ(en.last(), sources::warningInEnglish(table.warnings[0]));
    const QRegularExpression estonianLetters(QStringLiteral("[õäöüšžÕÄÖÜŠŽ]"));
    // Index 14 holds the warning, already compared above, so the loop stops after the kinds.
    for (const QString& text : en.mid(0, 14))
        EXPECT_FALSE(et.contains(text) || text.contains(estonianLetters)) << text.toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

}  // namespace
