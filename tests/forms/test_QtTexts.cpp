// Qt's own texts in the interface language: the boxes' and dialogs' buttons, the file and colour dialogs,
// the menus of text fields and spin boxes; Estonian by the program's translation, English without it.

#include "forms/base/FBaseDlg.h"
#include "forms/base/FileDialogs.h"
#include "forms/base/QtLanguage.h"
#include "forms/widgets/DateEdit.h"
#include "forms/pickers/FAskDlgs.h"

#include "FormsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// Every caption and tooltip a dialog shows: labels, buttons, item-view headers, without mnemonics.
QStringList shownTexts(QWidget* window)
{
    QStringList texts;
    // Drops the mnemonic marks and skips blank texts, so the entries can be compared with plain
    // words: "&Salvesta" is kept as "Salvesta".
    const auto add = [&texts](QString t) {
        t.remove(u'&');
        if (!t.trimmed().isEmpty())
            texts << t.trimmed();
    };
    // isVisibleTo asks whether the widget would show if the window did, so parts hidden inside the
    // dialog are left out, whatever the state of the window itself.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window))
            add(l->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window)) {
            add(b->text());
            add(b->toolTip());
        }
    // Header captions are not labels; they come from the model behind the view. Hidden sections
    // are skipped, as the user cannot see them.
    for (QHeaderView* h : window->findChildren<QHeaderView*>())
        if (h->isVisibleTo(window) && h->model())
            for (int c = 0; c < h->model()->columnCount(); ++c)
                if (!h->isSectionHidden(c))
                    add(h->model()->headerData(c, h->orientation()).toString());
    return texts;
}

QStringList buttonTexts(QDialogButtonBox* box)
{
    // The texts keep the order of buttons(), and the test compares whole lists, so that order is
    // part of what it expects.
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text().remove(u'&');
    return texts;
}

// The texts of the context menu that the event opens on the widget.
QStringList contextMenuOf(QWidget* widget)
{
    QStringList texts;
    // A spin box opens its menu in a nested event loop and returns only when the menu closes, so
    // the reader must be queued before the event is sent. The timer then fires inside that loop,
    // while texts is still alive for the captured reference.
    QTimer::singleShot(0, widget, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // An action's text may carry its shortcut after a tab; only the part before it is
            // kept, so "Kopeeri\tCtrl+C" gives "Kopeeri".
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text().section(u'\t', 0, 0).remove(u'&');
            // Closing the menu ends its nested loop and lets sendEvent below return; without this
            // the test would hang.
            menu->close();
        }
    });
    QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &e);
    return texts;
}

class QtTexts : public ::testing::Test {
protected:
    // The language holds for the whole process, so it is put back after each test, also when a
    // failed assertion ended the test early.
    void TearDown() override { SetQtLanguage(uilEnglish); }
};

TEST_F(QtTexts, MessageBoxAndButtonBoxButtonsSpeakTheInterfaceLanguage)
{
    // Builds both boxes afresh on each call, so their texts come from the language set just before
    // it.
    const auto boxButtons = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("WEX"), QStringLiteral("Kas?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Help);
        QStringList texts;
        // Each button is asked for by its role in the box, so the order in which the platform lays
        // them out does not matter.
        for (const auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Help})
            texts << box.button(b)->text().remove(u'&');
        QDialogButtonBox ok(QDialogButtonBox::Ok | QDialogButtonBox::Save | QDialogButtonBox::Close);
        return texts + buttonTexts(&ok);
    };
    // Asserted, because without the translation in place the comparisons below would say nothing
    // about the buttons.
    ASSERT_TRUE(SetQtLanguage(uilEstonian));
    EXPECT_EQ(boxButtons(), (QStringList{QStringLiteral("Jah"), QStringLiteral("Ei"), QStringLiteral("Tühista"),
                                         QStringLiteral("Abi"), QStringLiteral("OK"), QStringLiteral("Salvesta"),
                                         QStringLiteral("Sulge")}));
    // And back again in the same run.
    SetQtLanguage(uilEnglish);
    EXPECT_EQ(boxButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"),
                                         QStringLiteral("Help"), QStringLiteral("OK"), QStringLiteral("Save"),
                                         QStringLiteral("Close")}));
    // The third switch shows that going to English has not used up the translation: Estonian can
    // be set again.
    SetQtLanguage(uilEstonian);
    EXPECT_EQ(boxButtons().first(), QStringLiteral("Jah"));
    EXPECT_EQ(QtLanguage(), uilEstonian);
}

TEST_F(QtTexts, TheMenusOfTextFieldsAndSpinBoxesAreEstonian)
{
    SetQtLanguage(uilEstonian);
    QLineEdit edit;
    edit.setText(QStringLiteral("Õie"));
    // createStandardContextMenu hands the menu over to the caller, hence the unique_ptr. The field
    // need not be shown, as the menu is only read and never opened.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(u'\t', 0, 0).remove(u'&');
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Võta tagasi"), QStringLiteral("Tee uuesti"), QStringLiteral("Lõika"),
                                  QStringLiteral("Kopeeri"), QStringLiteral("Kleebi"), QStringLiteral("Kustuta"),
                                  QStringLiteral("Vali kõik")}));

    QSpinBox spin;
    spin.setValue(5);
    // Here the menu is really opened, so the spin box is shown first and its pending events are
    // handled.
    spin.show();
    pumpEvents();
    const QStringList spinMenu = contextMenuOf(&spin);
    // The spin box adds its step actions to the menu of its text field, so only the entries of
    // interest are looked for, not the whole list.
    EXPECT_TRUE(spinMenu.contains(QStringLiteral("Samm üles"))) << qPrintable(spinMenu.join(u'|'));
    EXPECT_TRUE(spinMenu.contains(QStringLiteral("Samm alla")));
    EXPECT_TRUE(spinMenu.contains(QStringLiteral("Vali kõik")));
}

// Words of Qt's English that must not stay in a translated dialog.
const QStringList EnglishWords{QStringLiteral("Look in:"),  QStringLiteral("File name:"), QStringLiteral("Files of type:"),
                               QStringLiteral("Save"),      QStringLiteral("Open"),       QStringLiteral("Cancel"),
                               QStringLiteral("Back"),      QStringLiteral("Forward"),    QStringLiteral("Parent Directory"),
                               QStringLiteral("Create New Folder"), QStringLiteral("List View"), QStringLiteral("Detail View"),
                               QStringLiteral("Name"),      QStringLiteral("Size"),       QStringLiteral("Type"),
                               QStringLiteral("Date Modified"), QStringLiteral("Hue:"),   QStringLiteral("Sat:"),
                               QStringLiteral("Val:"),      QStringLiteral("Red:"),       QStringLiteral("Green:"),
                               QStringLiteral("Blue:"),     QStringLiteral("Basic colors"),
                               QStringLiteral("Custom colors"), QStringLiteral("Add to Custom Colors"),
                               QStringLiteral("Pick Screen Color")};

TEST_F(QtTexts, TheFileAndColourDialogsAreQtsOwnAndEstonian)
{
    SetQtLanguage(uilEstonian);
    QFileDialog files(nullptr, QStringLiteral("Salvesta graafik..."));
    // A native dialog is not built from Qt widgets, so shownTexts would find no captions in it.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilters({QStringLiteral("Exceli fail (*.xlsx)")});
    files.setDirectory(QDir::tempPath());
    files.show();
    pumpEvents();
    const QStringList fileTexts = shownTexts(&files);
    // contains compares whole entries, not parts of them: "Name" does not match "File name:",
    // which is why both stand in the list.
    for (const QString& english : EnglishWords)
        EXPECT_FALSE(fileTexts.contains(english)) << qPrintable(english);
    for (const QString& estonian : {QStringLiteral("Faili nimi:"), QStringLiteral("Salvesta"), QStringLiteral("Tühista"),
                                    QStringLiteral("Kaust:"), QStringLiteral("Nimi"), QStringLiteral("Muudetud")})
        EXPECT_TRUE(fileTexts.contains(estonian)) << qPrintable(estonian) << " in " << qPrintable(fileTexts.join(u'|'));
    wextest::saveWindowShot(&files, QStringLiteral("qt-file-dialog-et"));
    files.close();

    QColorDialog colours(Qt::red);
    colours.setOption(QColorDialog::DontUseNativeDialog);
    colours.setWindowTitle(QStringLiteral("Vali värvus..."));
    colours.show();
    pumpEvents();
    const QStringList colourTexts = shownTexts(&colours);
    for (const QString& english : EnglishWords)
        EXPECT_FALSE(colourTexts.contains(english)) << qPrintable(english);
    for (const QString& estonian : {QStringLiteral("Toon:"), QStringLiteral("Punane:"), QStringLiteral("Põhivärvid"),
                                    QStringLiteral("OK"), QStringLiteral("Tühista")})
        EXPECT_TRUE(colourTexts.contains(estonian)) << qPrintable(estonian) << " in " << qPrintable(colourTexts.join(u'|'));
    wextest::saveWindowShot(&colours, QStringLiteral("qt-colour-dialog-et"));
}

// The program's file dialogs list the sizes, kinds and dates of files in Estonian while Qt's texts are (6 B,
// "XML-fail", "Kaust", 16.12.2025 10:05; Qt would write the desktop's English kinds and the system's dates), and give back
// the file and the filter chosen; under the English switch the list is Qt's own.
TEST_F(QtTexts, TheFileDialogsListShowsKindsAndDatesInTheInterfaceLanguage)
{
    // A folder of its own, deleted with the object, so the list holds just the file and the
    // subfolder made below.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("palk.xml"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Six characters, which the list is to show as "6 B".
        f.write("<wex/>");
    }
    {
        // Opened again only to set the date: the first block has closed the file by now, so no
        // late write can move the time on. Append keeps the six bytes, where WriteOnly alone would
        // empty the file.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 12, 16), QTime(10, 5)), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("arhiiv")));
    // The list's rows by name, each with its type and date, once the model has read the folder.
    const auto listed = [](QFileDialog* dlg) {
        QMap<QString, QStringList> rows;
        // The view is found by the object name it has inside Qt's own dialog. If there is none,
        // the map stays empty and the checks on the rows fail instead of the test crashing.
        auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view)
            return rows;
        // The file model reads folders in another thread and delivers the rows through events, so
        // these must be processed while waiting. Two rows are due, the file and the subfolder;
        // after 500 rounds with a 10 ms sleep in each, at least five seconds, it goes on with what
        // there is.
        for (int wait = 0; wait < 500 && view->model()->rowCount(view->rootIndex()) < 2; ++wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            const auto cell = [&](int c) { return view->model()->index(r, c, view->rootIndex()).data().toString(); };
            // Column 0, the name, is the key; the list holds columns 1 to 3, so value(0) is the
            // size, value(1) the kind and value(2) the date.
            rows[cell(0)] = {cell(1), cell(2), cell(3)};
        }
        return rows;
    };
    const QString filters = QStringLiteral("XML failid (*.xml);;Kõik failid (*)");

    SetQtLanguage(uilEstonian);
    QMap<QString, QStringList> estonian;
    QObject context;
    // Set up before AskSaveFileName is called, since that call does not return until the dialog
    // has been closed from in here.
    wextest::whenModal<QFileDialog>(&context, [&](QFileDialog* dlg) {
        dlg->setViewMode(QFileDialog::Detail);
        estonian = listed(dlg);
        wextest::saveWindowShot(dlg, QStringLiteral("qt-file-dialog-columns"));
        // Typed as a user types it.
        if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("valitud.xml"));
        // accept is protected in QFileDialog, so it is called by name through the meta-object. No
        // file called valitud.xml exists in the folder, so no question about overwriting comes in
        // between.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    // Goes in as the second of the two filters: a dialog that started on the first and reported
    // that one would fail the check below.
    QString chosen = QStringLiteral("Kõik failid (*)");
    // The result must be the typed name in the starting folder, not the suggested uus.xml.
    EXPECT_EQ(AskSaveFileName(nullptr, QStringLiteral("Vali väljundfail"), dir.filePath(QStringLiteral("uus.xml")), filters, &chosen),
              dir.filePath(QStringLiteral("valitud.xml")));
    EXPECT_EQ(chosen, QStringLiteral("Kõik failid (*)"));
    EXPECT_EQ(estonian.value(QStringLiteral("palk.xml")),
              (QStringList{QStringLiteral("6 B"), QStringLiteral("XML-fail"), QStringLiteral("16.12.2025 10:05")}));
    // value() gives an empty list for a missing row and an empty string for a missing cell, so an
    // absent folder fails the check without an access out of range.
    EXPECT_EQ(estonian.value(QStringLiteral("arhiiv")).value(1), QStringLiteral("Kaust"));

    SetQtLanguage(uilEnglish);
    QMap<QString, QStringList> english;
    wextest::whenModal<QFileDialog>(&context, [&](QFileDialog* dlg) {
        dlg->setViewMode(QFileDialog::Detail);
        english = listed(dlg);
        dlg->reject();
    });
    // The dialog is rejected above, and a cancelled choice comes back as an empty string.
    EXPECT_EQ(AskOpenFileName(nullptr, QStringLiteral("Open"), dir.path(), filters), QString());
    // Asserted first, because with the row missing the kind would be empty and the inequality
    // below would pass for nothing.
    ASSERT_TRUE(english.contains(QStringLiteral("palk.xml")));
    // Only the difference is checked, as the wording of Qt's own kind depends on the system.
    EXPECT_NE(english.value(QStringLiteral("palk.xml")).value(1), QStringLiteral("XML-fail"));
}

// Our own words under the English switch: a dialog's "Tühista" becomes Cancel (not Close), the date
// field's placeholder the English picture.
TEST_F(QtTexts, TheEnglishWindowKeepsNoEstonianWordOfTheBase)
{
    wextest::PrivateIni ini;
    wextest::LoggedInUser john(QStringLiteral("JOHN"), uilEnglish);
    TFDlgAskIntegerWnd ask;
    ask.FinishConstruction();
    EXPECT_EQ(ask.BtnClose()->text(), QStringLiteral("Cancel"));
    // The same button in the plain base dialog keeps the meaning of closing, so the two captions
    // must stay apart in English.
    TFBaseBtnDlgWnd plain;
    plain.FinishConstruction();
    EXPECT_EQ(plain.BtnClose()->text(), QStringLiteral("Close"));
    TDateEdit date;
    EXPECT_EQ(date.placeholderText(), QStringLiteral("dd.mm.yyyy"));

    // The second user is set up while the first still exists; being locals, they are undone in
    // reverse order. A new date field is made, so the placeholder is read from one constructed
    // under the Estonian user.
    wextest::LoggedInUser mari(QStringLiteral("MARI"), uilEstonian);
    TDateEdit kuupaev;
    EXPECT_EQ(kuupaev.placeholderText(), QStringLiteral("pp.kk.aaaa"));
}

}  // namespace
