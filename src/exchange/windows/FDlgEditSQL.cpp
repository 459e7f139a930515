/*
 * Lets the user write a query by hand, with the source's tables and fields as a help for typing.
 * Choosing a table asks the lister given by the caller for its fields, and a double click on a
 * field puts its name into the editor. The caller sets the text with SetSQL and reads it back with
 * GetSQL.
 */
#include "exchange/windows/FDlgEditSQL.h"

#include "exchange/windows/ImpSetupTexts.h"
#include "exchange/windows/SqlEdit.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFDlgEditSQLWnd::TFDlgEditSQLWnd(const QStringList& tableNames, TFieldLister fields, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_lister(std::move(fields))
{
    setWindowTitle(QStringLiteral("SQL"));
    resize(640, 380);
    SetRemembersBounds(true);
    ActBtnClose()->setText(QStringLiteral("Tühista"));

    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(8, 8, 8, 8);
    auto* left = new QVBoxLayout;
    m_tabel = new QComboBox(ClientArea());
    m_tabel->setObjectName(QStringLiteral("CBTabel"));
    m_tabel->addItems(tableNames);
    // No table is chosen at first, so no fields are read until the user picks one. The signal is
    // connected further down and does not fire for this.
    m_tabel->setCurrentIndex(-1);
    m_fields = new QListWidget(ClientArea());
    m_fields->setObjectName(QStringLiteral("LBFields"));
    auto* labTabel = new QLabel(QStringLiteral("&Tabel"), ClientArea());
    labTabel->setBuddy(m_tabel);
    auto* labFields = new QLabel(QStringLiteral("&Väljad"), ClientArea());
    labFields->setBuddy(m_fields);
    left->addWidget(labTabel);
    left->addWidget(m_tabel);
    left->addWidget(labFields);
    left->addWidget(m_fields, 1);
    row->addLayout(left, 1);

    m_editor = new TSqlEdit(ClientArea());
    m_editor->setObjectName(QStringLiteral("SQLEditor"));
    row->addWidget(m_editor, 3);

    // The lister is the caller's code; runGuarded keeps its exceptions from leaving the slot.
    connect(m_tabel, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { CBTabelChange(); }); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        InsertFieldName(item->text());
        m_editor->setFocus();
    });
}

void TFDlgEditSQLWnd::SetSQL(const QString& sql) { m_editor->setText(sql); }

QString TFDlgEditSQLWnd::GetSQL() const { return m_editor->text().trimmed(); }

void TFDlgEditSQLWnd::InsertFieldName(const QString& name)
{
    // Without a selection the name goes in at the cursor. "Order date" becomes "[Order date]",
    // while "Price" goes in as it is.
    m_editor->replaceSelectedText(name.contains(u' ') ? u'[' + name + u']' : name);
}

// GetSQL trims, so a text of nothing but blanks leaves OK disabled.
void TFDlgEditSQLWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(!GetSQL().isEmpty()); }

void TFDlgEditSQLWnd::CBTabelChange()
{
    // Cleared first, so the old table's fields are gone even when the lister fails.
    m_fields->clear();
    if (m_tabel->currentIndex() < 0 || !m_lister)
        return;
    m_fields->addItems(m_lister(m_tabel->currentText()));
}

void TFDlgEditSQLWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, ImpSetupEnglishTexts());
}
