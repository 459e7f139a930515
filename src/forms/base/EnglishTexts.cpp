/*
 * Swaps a window's captions for their English forms by looking up the text each widget shows now.
 * PutEnglishTexts walks the window, its descendants and its actions, while EnglishText and
 * InUILanguage do the same lookup for a single string. The match is exact, so a key must hold the
 * caption's ampersands, dots and line breaks just as the widget has them.
 */
#include "forms/base/EnglishTexts.h"

#include "forms/base/FormEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWizard>
#include <QWizardPage>

QString EnglishText(const TEnglishTexts& texts, const QString& text) { return texts.value(text, text); }

QString InUILanguage(const TEnglishTexts& texts, const QString& text)
{
    return FormUILanguage() == uilEnglish ? EnglishText(texts, text) : text;
}

void PutEnglishTexts(QWidget* window, const TEnglishTexts& texts)
{
    // Calls the setter only when the table has the text, so captions it does not know are not
    // written at all.
    const auto put = [&texts](const QString& text, const auto& set) {
        if (const auto it = texts.constFind(text); it != texts.constEnd())
            set(*it);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose title and tooltip need the swap as well.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        put(w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
        put(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
        // Only the placeholder of a line edit is swapped; its text is the user's data and stays
        // untouched.
        if (auto* label = qobject_cast<QLabel*>(w))
            put(label->text(), [label](const QString& t) { label->setText(t); });
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            put(button->text(), [button](const QString& t) { button->setText(t); });
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            put(box->title(), [box](const QString& t) { box->setTitle(t); });
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            put(edit->placeholderText(), [edit](const QString& t) { edit->setPlaceholderText(t); });
        // Only the shown text of an entry changes, not its position or data. Code that tells
        // entries apart by their text will see the English one from here on.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                put(combo->itemText(i), [combo, i](const QString& t) { combo->setItemText(i, t); });
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                put(tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        if (auto* page = qobject_cast<QWizardPage*>(w)) {
            put(page->title(), [page](const QString& t) { page->setTitle(t); });
            put(page->subTitle(), [page](const QString& t) { page->setSubTitle(t); });
        }
        // QWizard manages its button texts itself, so they are set through the wizard, which keeps
        // them, and not only on the button widgets.
        if (auto* wizard = qobject_cast<QWizard*>(w))
            for (const QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CommitButton,
                                                      QWizard::FinishButton, QWizard::CancelButton, QWizard::HelpButton,
                                                      QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3})
                put(wizard->buttonText(which), [wizard, which](const QString& t) { wizard->setButtonText(which, t); });
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* header = tree->headerItem();
            for (int c = 0; header && c < header->columnCount(); ++c)
                put(header->text(c), [header, c](const QString& t) { header->setText(c, t); });
            // The iterator also reaches nested items, including those under collapsed parents.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    put((*it)->text(c), [item = *it, c](const QString& t) { item->setText(c, t); });
        }
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        // The text goes before the tooltip: an action without a tooltip of its own reports one
        // made from its text, which by then is already English.
        put(a->text(), [a](const QString& t) { a->setText(t); });
        put(a->toolTip(), [a](const QString& t) { a->setToolTip(t); });
        // The hint the status bar shows while the pointer is over the action.
        put(a->statusTip(), [a](const QString& t) { a->setStatusTip(t); });
    }
}
