#pragma once
// The pick dialog of an ODBC data source: the data sources unixODBC knows (user and system) with their
// drivers; OK (or a double click) takes the selected one.

#include "exchange/sources/OdbcSource.h"
#include "forms/base/FBaseDlg.h"

class QTreeWidget;

class TFDlgSelectDsnWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    // The list to choose from; the one named current is selected.
    TFDlgSelectDsnWnd(const QList<sources::DataSourceName>& sources, const QString& current, QWidget* parent = nullptr);

    QTreeWidget* VTList() const { return m_list; }
    // The selected data source's name (empty: none).
    QString Selected() const;

    // The dialog over unixODBC's data sources: true and the chosen name in dsn after OK.
    static bool Select(QWidget* parent, QString& dsn);

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QTreeWidget* m_list = nullptr;
};
