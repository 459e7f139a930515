#pragma once
// The program's file dialogs: Qt's own (not the desktop's), so that the program's translation of Qt's texts
// reaches them, and while that translation is in place the file list's date and type columns are Estonian
// too (Qt writes them in the system's language and from the desktop's English file kinds).

#include <QString>

class QFileDialog;
class QWidget;

// The file to write (empty on Cancel); proposed may hold a folder and a name. chosenFilter, when given,
// selects a filter first and receives the one chosen.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filters,
                        QString* chosenFilter = nullptr, bool confirmOverwrite = true);
// The existing file to read (empty on Cancel), starting in the folder or at the file given.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filters,
                        QString* chosenFilter = nullptr);
// Makes the dialog the program's: Qt's own, its list's dates and file kinds in Estonian while Qt speaks it.
void MakeProgramFileDialog(QFileDialog& dialog);
