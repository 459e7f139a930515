#pragma once
// The hour exports of "Ekspordi andmed": the shown month's worked hours of a list of contracts as comma-separated
// lines for a spreadsheet or the payroll program, by department, by analytics code combination and by unit. The
// lines come from the schedule engine's month and overtime-period sums; the window only asks for the file.

#include "opf/uAppUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class IBOList;
class IProgressor;

// Each export gives its lines, or nothing when the progressor was cancelled. The contracts in list order.

// No header; per contract that worked in a department a line "payroll code full name", then per department its
// name and total, day, evening and night time in the format given (decimal hours or clock time).
std::optional<QStringList> JaoskondadeTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, TTimeStrKind formaat,
                                             IProgressor* progressor = nullptr);
// A header of code combinations (a column per combination, in the order the contracts first bring them), then per
// contract with analytics sums its description and its total decimal hours per column known so far.
std::optional<QStringList> AnalyytikaTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor = nullptr);
// The same with a column per unit the contracts worked in.
std::optional<QStringList> AllyksusteTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor = nullptr);

// A field of file 1: quoted (inner quotes doubled) when it holds the separator or a quote, else as it is.
QString CsvValjaTekst(const QString& text);

// The lines as the file holds them: each ended by CR LF, in Windows-1252.
QByteArray HourExportBytes(const QStringList& lines);
// Replaces the file with the lines (ReplaceFile); the file system's error as EAppError when it cannot be written.
void SaveHourExport(const QString& fileName, const QStringList& lines);
