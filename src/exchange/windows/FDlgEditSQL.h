#pragma once
// "SQL": a query typed by hand over an import source, with the source's tables and a table's fields at hand;
// a double click on a field puts its name at the cursor.

#include "forms/base/FBaseDlg.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QsciScintilla;

class TFDlgEditSQLWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    // The fields of a table of the source; the page that opens the dialog reads them.
    using TFieldLister = std::function<QStringList(const QString& table)>;

    TFDlgEditSQLWnd(const QStringList& tableNames, TFieldLister fields, QWidget* parent = nullptr);

    QComboBox* CBTabel() const { return m_tabel; }
    QListWidget* LBFields() const { return m_fields; }
    QsciScintilla* SQLEditor() const { return m_editor; }

    void SetSQL(const QString& sql);
    // The editor's text without blanks at either end.
    QString GetSQL() const;

    // The name at the cursor, in square brackets when it holds a blank.
    void InsertFieldName(const QString& name);

public slots:
    // OK only while the editor holds text.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void CBTabelChange();

    QComboBox* m_tabel = nullptr;
    QListWidget* m_fields = nullptr;
    QsciScintilla* m_editor = nullptr;
    TFieldLister m_lister;
};
