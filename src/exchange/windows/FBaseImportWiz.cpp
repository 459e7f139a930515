/*
 * Runs the part the import wizards share: the check of the source file on the first page, the
 * focus on each page change and the file row with its dialog. The file edit is the one place the
 * source name is kept; the dialog writes into it, and GetSourceFileName reads it for both the page
 * check and the dialog's start folder. Subclasses add rows above the file row and may set their
 * own filters or folder.
 */
#include "exchange/windows/FBaseImportWiz.h"

#include "forms/base/FileDialogs.h"

#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWizard>
#include <QWizardPage>

TFBaseImportWizDlgWnd::TFBaseImportWizDlgWnd(QWidget* parent)
    : TFBaseWizardDlgWnd(QDate::currentDate().year(), QDate::currentDate().month(), {}, parent)
{
    WizardObj()->setButtonText(QWizard::FinishButton, QStringLiteral("&Impordi"));
    // Each page starts on its first field, not on the wizard's buttons.
    connect(WizardObj(), &QWizard::currentIdChanged, this, [this] {
        // The zero timer waits until the wizard has finished changing pages, so that the focus set
        // here is not taken away by the change itself.
        QTimer::singleShot(0, this, [this] { FocusFirstField(); });
    });
}

void TFBaseImportWizDlgWnd::FocusFirstField()
{
    QWizardPage* page = WizardObj()->currentPage();
    if (!page)
        return;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the page and passes over widgets that lie outside it, such as the wizard's buttons.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TFBaseImportWizDlgWnd::ValidatePage(int id)
{
    if (WizardObj()->page(id) != WPEsileht() || !NeedsSourceFile())
        return true;
    const QString file = GetSourceFileName();
    // isFile is false for a folder as well as for a path that does not exist.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        CantLeavePage(QStringLiteral("Palun vali fail milles olevaid andmeid soovid importida!"));
        return false;
    }
    return true;
}

void TFBaseImportWizDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseWizardDlgWnd::DoSetFormLanguage(language);
    // The constructor has set the Estonian caption already, so only English needs another.
    if (language == uilEnglish)
        WizardObj()->setButtonText(QWizard::FinishButton, QStringLiteral("&Import"));
}

TFBaseImpDataWizDlgWnd::TFBaseImpDataWizDlgWnd(QWidget* parent) : TFBaseImportWizDlgWnd(parent)
{
    m_form = new QFormLayout(WPEsileht());
    m_eSisendFail = new QLineEdit(WPEsileht());
    m_eSisendFail->setObjectName(QStringLiteral("ESisendFail"));
    m_btnSisendFail = new QToolButton(WPEsileht());
    m_btnSisendFail->setObjectName(QStringLiteral("BtnSisendFail"));
    m_btnSisendFail->setText(QStringLiteral("..."));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_eSisendFail, 1);
    row->addWidget(m_btnSisendFail);
    auto* label = new QLabel(QStringLiteral("&Sisend"), WPEsileht());
    label->setObjectName(QStringLiteral("LabSisend"));
    label->setBuddy(m_eSisendFail);
    m_form->addRow(label, row);
    connect(m_btnSisendFail, &QToolButton::clicked, this, [this] { BtnSisendFailClick(); });
    SetFileFilter(ImportFileFilters(), AllImportFormats);
}

const QStringList& TFBaseImpDataWizDlgWnd::ImportFileFilters()
{
    // AllImportFormats is a 0-based index into this list: 5 is the sixth entry. Adding or moving
    // entries before it means changing that constant too.
    static const QStringList filters{
        QStringLiteral("Komaga eraldatud väärtused (*.csv)"),
        QStringLiteral("MS Access andmebaas (*.mdb *.accdb)"),
        QStringLiteral("MS Excel (*.xls *.xlsx)"),
        QStringLiteral("Tekstifailid (*.txt)"),
        QStringLiteral("dBase failid (*.dbf)"),
        QStringLiteral("Kõik importformaadid (*.csv *.txt *.mdb *.accdb *.xls *.xlsx *.dbf)"),
        QStringLiteral("Kõik failid (*)"),
    };
    return filters;
}

QString TFBaseImpDataWizDlgWnd::GetSourceFileName() const { return m_eSisendFail->text().trimmed(); }

void TFBaseImpDataWizDlgWnd::SetFileFilter(const QStringList& filters, int selected)
{
    m_filters = filters;
    m_filterIndex = selected;
}

void TFBaseImpDataWizDlgWnd::InsertFirstPageRow(int row, QWidget* label, QWidget* field)
{
    // The buddy lets the label's & shortcut move the focus to the field.
    if (auto* l = qobject_cast<QLabel*>(label))
        l->setBuddy(field);
    m_form->insertRow(row, label, field);
}

QString TFBaseImpDataWizDlgWnd::FileDialogFolder() const
{
    const QString file = GetSourceFileName();
    // With "/data/in/rows.csv" in the edit the dialog starts in "/data/in".
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void TFBaseImpDataWizDlgWnd::BtnSisendFailClick()
{
    const QString title = QStringLiteral("Sisend");
    const QString filters = m_filters.join(QStringLiteral(";;"));
    // An index outside the list preselects no filter.
    QString selected = m_filterIndex >= 0 && m_filterIndex < m_filters.size() ? m_filters[m_filterIndex] : QString();
    const QString folder = FileDialogFolder();
    // A dialog set by SetFileDialog takes the place of the standard one. A filter the user
    // switches to is not remembered: selected is local and m_filterIndex stays.
    const QString chosen = m_fileDialog ? m_fileDialog(title, filters, selected, folder)
                                        : AskOpenFileName(this, title, folder, filters, &selected);
    // Giving up the dialog keeps the file named before.
    if (!chosen.isEmpty())
        m_eSisendFail->setText(chosen);
}
