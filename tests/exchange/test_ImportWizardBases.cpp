// The import wizards' bases: the first page is left only with an existing source file (unless the wizard's
// source is no file), Finish imports, the file button fills the file edit through the file dialog, and the setup
// pages keep the importer they are given.

#include "FormsTestSupport.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FBaseImpSetup.h"
#include "exchange/windows/FBaseImportWiz.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWizard>
#include <QWizardPage>

using namespace wextest;

namespace {

// Puts a second page behind the base's first one, so that next() has somewhere to go and the name
// of the current page tells whether the first page let the user through.
class TTestImportWiz : public TFBaseImpDataWizDlgWnd {
public:
    TTestImportWiz()
    {
        m_next = new QWizardPage;
        m_next->setObjectName(QStringLiteral("WPNext"));
        AddPage(m_next);
    }
    // Read through the NeedsSourceFile override, so a test can switch the file check on or off on
    // a wizard that already exists.
    bool needsFile = true;

protected:
    bool NeedsSourceFile() const override { return needsFile; }

private:
    QWizardPage* m_next;
};

class TTestSetupPage : public TFBaseImpSetupWnd {
public:
    using TFBaseImpSetupWnd::TFBaseImpSetupWnd;
    bool CollectData() override { return true; }
    void SetSourceFile(const QString& fileName) override { file = fileName; }
    QString file;
};

class ImportWizardBases : public DemoWindowsTest {
protected:
    void SetUp() override { user = std::make_unique<LoggedInUser>(QStringLiteral("DEMO")); }
    // The user is let go here and not with the members: ini is declared after user and so would be
    // destroyed before it, while here the login ends with the ini still in place.
    void TearDown() override { user.reset(); }
    std::unique_ptr<LoggedInUser> user;
    PrivateIni ini;
};

}  // namespace

TEST_F(ImportWizardBases, FirstPageNeedsAnExistingFileAndFinishImports)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("andmed.csv"));
    // Opening for writing creates the file, and it stays empty: the page asks whether a file
    // exists, not what is in it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    struct Case {
        const char* what;
        QString text;
        bool needsFile;
        bool leaves;
    };
    const Case cases[] = {
        {"empty", QString(), true, false},
        {"blanks", QStringLiteral("   "), true, false},
        {"missing file", dir.filePath(QStringLiteral("puudub.csv")), true, false},
        {"a folder", dir.path(), true, false},
        {"existing file", file, true, true},
        {"existing file between blanks", QStringLiteral("  ") + file + QStringLiteral(" "), true, true},
        {"no file needed", QString(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder and a new wizard for each case keep one case's message out of the next
        // one's comparison.
        MsgRecorder msgs;
        TTestImportWiz wiz;
        wiz.needsFile = c.needsFile;
        wiz.show();
        pumpEvents();
        EXPECT_EQ(wiz.WizardObj()->buttonText(QWizard::FinishButton), QStringLiteral("&Impordi"));
        wiz.ESisendFail()->setText(c.text);
        wiz.WizardObj()->next();
        EXPECT_EQ(wiz.WizardObj()->currentPage()->objectName(),
                  c.leaves ? QStringLiteral("WPNext") : QStringLiteral("WPEsileht"));
        EXPECT_EQ(msgs.texts, c.leaves ? QStringList()
                                       : QStringList{QStringLiteral("Palun vali fail milles olevaid andmeid soovid importida!")});
    }
}

TEST_F(ImportWizardBases, FileButtonOffersTheFiltersAndKeepsTheFileOnCancel)
{
    TTestImportWiz wiz;
    wiz.SetFileFilter({QStringLiteral("A (*.a)"), QStringLiteral("B (*.b *.bb)"), QStringLiteral("All files (*)")}, 1);
    QStringList asked;
    QString answer = QStringLiteral("/x/y/uus.b");
    // The dialog captures asked and answer by reference, so changing answer later changes what the
    // next click gets.
    wiz.SetFileDialog([&](const QString&, const QString& filters, const QString& selected, const QString& folder) {
        asked << filters << selected << folder;
        return answer;
    });
    wiz.ESisendFail()->setText(QStringLiteral("/tmp/vana/fail.a"));
    wiz.BtnSisendFail()->click();
    // One click adds three texts: the filters joined by ";;", the filter at index 1 counted from
    // zero, and the folder of the file now in the edit.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("A (*.a);;B (*.b *.bb);;All files (*)"), QStringLiteral("B (*.b *.bb)"),
                                  QStringLiteral("/tmp/vana")}));
    EXPECT_EQ(wiz.ESisendFail()->text(), QStringLiteral("/x/y/uus.b"));
    // An empty file name is how the dialog reports a cancel; the edit must then keep the file
    // chosen before.
    answer.clear();
    wiz.BtnSisendFail()->click();
    EXPECT_EQ(wiz.ESisendFail()->text(), QStringLiteral("/x/y/uus.b"));
}

TEST_F(ImportWizardBases, SetupPageSitsInItsHostAndKeepsTheImporter)
{
    QWizardPage host;
    // The host is the page's Qt parent and deletes it, so the test must not. The importer,
    // declared later, goes before the page does.
    auto* page = new TTestSetupPage(&host);
    EXPECT_EQ(page->parentWidget(), &host);
    const Ref<IImporditavStuff> importer = CreateImporter(ilAllyksus);
    page->SetImportData(importer.get());
    EXPECT_EQ(page->ImportData(), importer.get());
    page->SetImportData(nullptr);
    EXPECT_EQ(page->ImportData(), nullptr);
}
