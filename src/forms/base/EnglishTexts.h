#pragma once
// The English captions of a window with many texts: a table from each Estonian text to its English form,
// put in place by one call from the window's DoSetFormLanguage over its title, labels, buttons, group
// boxes, actions (with their hints), tabs, wizard pages, tree items and tooltips. Texts the window writes
// later (counts, page-dependent hints) choose their language where they are written (FormUILanguage).

#include <QHash>
#include <QString>

class QWidget;

using TEnglishTexts = QHash<QString, QString>;

// Every text of the window (and its children) that the table holds takes its English form.
void PutEnglishTexts(QWidget* window, const TEnglishTexts& texts);
// The English form of one text (the text itself when the table has none).
QString EnglishText(const TEnglishTexts& texts, const QString& text);
// The text in the interface language: its English form for an English user.
QString InUILanguage(const TEnglishTexts& texts, const QString& text);
