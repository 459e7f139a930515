/*
 * Asks the user for one file name, to write or to read, through Qt's own dialog. Both Ask
 * functions build the dialog on the stack, pass it through MakeProgramFileDialog, set its mode and
 * let askFile run it. While Qt's texts are Estonian, a proxy model between the file system model
 * and the list rewrites the size, type and date columns.
 */
#include "forms/base/FileDialogs.h"

#include "forms/base/QtLanguage.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The columns of Qt's file list: name, size, type, date modified.
constexpr int FileSizeColumn = 1;
constexpr int FileTypeColumn = 2;
constexpr int FileDateColumn = 3;

// "6 B", "12,5 KB", "3,1 MB".
QString estonianSize(qint64 bytes)
{
    // Smaller sizes stay whole bytes; from 1024 on the loop runs at least once, so the unit index
    // is never -1 below. 12800 bytes are divided once, to 12.5, and give "12,5 KB"; TB is the last
    // unit however large the size.
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = -1;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QLocale(QLocale::Estonian).toString(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

// The file list with its sizes, kinds and dates in Estonian: 12,5 KB, "XML-fail", "Kaust", 16.12.2025 10:05.
class TEstonianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the displayed text is replaced: other roles and the name column pass through
        // unchanged.
        if (!files || role != Qt::DisplayRole || index.column() < FileSizeColumn || index.column() > FileDateColumn)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == FileDateColumn)
            return info.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        if (index.column() == FileSizeColumn)
            return info.isDir() ? QString() : estonianSize(info.size());
        // Tested before the suffix, or a folder named "a.b" would show as "B-fail".
        if (info.isDir())
            return QStringLiteral("Kaust");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Fail") : suffix.toUpper() + QStringLiteral("-fail");
    }
};

QString askFile(QFileDialog& dialog, QString* chosenFilter)
{
    if (chosenFilter && !chosenFilter->isEmpty())
        dialog.selectNameFilter(*chosenFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Reached only on acceptance, so Cancel leaves the caller's filter as it was.
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

}  // namespace

void MakeProgramFileDialog(QFileDialog& dialog)
{
    // Set first, because the proxy and the tree view below belong to Qt's own dialog, not to a
    // native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (QtLanguage() != uilEstonian)
        return;
    // The proxy is a child of the dialog and is deleted with it.
    dialog.setProxyModel(new TEstonianFileColumns(&dialog));
    // Room for the whole date.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics fm(list->font());
        list->header()->resizeSection(FileDateColumn, fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
    }
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filters,
                        QString* chosenFilter, bool confirmOverwrite)
{
    QFileDialog dialog(parent, title, proposed, filters);
    MakeProgramFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the parameter, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return askFile(dialog, chosenFilter);
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filters,
                        QString* chosenFilter)
{
    QFileDialog dialog(parent, title, start, filters);
    MakeProgramFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return askFile(dialog, chosenFilter);
}
