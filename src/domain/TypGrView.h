#pragma once
// The column vocabulary of the schedule views, shared by the month window, the details panel, the contract
// lists and the reports: contract, shift, sum and date columns with their captions and default widths, the
// month sums of a contract, the captions of the norm-hour kinds, the text of a contract column, and the
// interface words several windows share (GUITexts).
// Captions are in the interface language (Estonian until the login switches it).

#include "opf/EnumSet.h"
#include "opf/uAppUtils.h"

#include <QString>
#include <QStringList>

#include <vector>

class IBOTooleping;

enum TUILanguage : quint8 { uilEstonian = 0, uilEnglish = 1 };

// Columns of a contract.
enum TColumnTootajaKind : quint8 {
    ctkUserDefined,
    ctkEesnimi,
    ctkPerenimi,
    ctkKood,
    ctkIsikukood,
    ctkAmet,
    ctkAllyksus,
    ctkOsakond,
    ctkProjekt,
    ctkKoormus,
    ctkAlates,
    ctkKuni,
    ctkNormPH,
    ctkTariif,
    ctkYleHPeriood,
    ctkYleHPerAlgKuu,
    ctkNormHLiik,
    ctkTLAlates,
    ctkTLKuni,
    ctkTooHLiik,
    ctkLepNr,
    ctkUkseKaart,
};
constexpr int ColumnTootajaCount = ctkUkseKaart + 1;
using TColumnsTootaja = TEnumSet<TColumnTootajaKind, quint32>;

// Columns of a shift.
enum TColumnVahetusKind : quint8 {
    cvkNimi,
    cvkAlgKell,
    cvkLopKell,
    cvkKestus,
    cvkTahis,
    cvkLiik,
    cvkTooH,
    cvkPaH,
    cvkOhH,
    cvkOoH,
};
constexpr int ColumnVahetusCount = cvkOoH + 1;
using TColumnsVahetus = TEnumSet<TColumnVahetusKind, quint16>;

// Sum columns of the month grid.
enum TColumnSummadKind : quint8 {
    cskNormH,
    cskTooH,
    cskYleH,
    cskPaH,
    cskOhH,
    cskOoH,
    cskNVH,
    cskPyhaH,
    cskTooP,
    cskHaigeP,
    cskPuhkeP,
};
constexpr int ColumnSummadCount = cskPuhkeP + 1;
using TColumnsSummad = TEnumSet<TColumnSummadKind, quint16>;

// The month sums of a contract.
enum TLepinguSummaItem : quint8 {
    lsiPaevaH,
    lsiOhtuH,
    lsiOoH,
    lsiTooH,
    lsiNormH,
    lsiYleH,
    lsiQYleH,
    lsiLuusH,
    lsiNVH,
    lsiPyhaH,
    lsiTooP,
    lsiHaigeP,
    lsiPuhkusP,
    lsiLisatasuSum,
    lsiLahetP,
    lsiReziim,
    lsiValveH,
    lsiPlaanTooH,
    lsiYHPSaldoBOM,
    lsiYHPSaldoEOM,
    lsiVabastusP,
    lsiTooseisakH,
    lsiKoolitusH,
};
constexpr int LepinguSummaCount = lsiKoolitusH + 1;
using TLepinguSummaItms = TEnumSet<TLepinguSummaItem, quint32>;

// The shown sum columns in their order, as TLepinguSummaItem values.
using TSumColumnsArray = std::vector<quint8>;

// What the value of a month sum counts: minutes, days, money (in ten-thousandths) or a text (the regime).
enum TLepinguSummaLiik : quint8 { lslMinutid, lslPaevad, lslRaha, lslTekst };
TLepinguSummaLiik LepinguSummaLiik(TLepinguSummaItem item);

// One month sum of a contract. A sum the month does not have (no approved plan, no period sums) is not set.
struct TLepinguSumma {
    TLepinguSummaItem Item = lsiPaevaH;
    bool Olemas = false;
    qint64 Vaartus = 0;
    QString Tekst;  // of a text sum
};

// The text of a month sum: minutes as signed time text in the caller's format, days as an integer, money with
// two decimals (halves away from zero) and the locale's separator, a text sum as it is; empty when the sum
// is not set, and for a 0 when blank-if-zero is asked.
QString LepinguSummaTekst(const TLepinguSumma& summa, TTimeStrKind timeFormat, bool blankIfZero);

// The shared interface words of the windows (GUITexts), by index.
enum TGUIText : quint8 {
    gtNadal,            // " nädal"
    gtGrupeeri,
    gtSorteeri,
    gtTootaja,
    gtValiVeerud,
    gtReaIndikaator,
    gtPlaneering,
    gtKokku,
    gtSummadeRida,
    gtVeergLiikumatu,
    gtLeping,
    gtBrigaad,
    gtTyhista,
    gtSalvesta,
    gtSulge,
    gtOtsi,
    gtAasta,
    gtKuu,
    gtKuupaev,
    gtNadalavahetus,
    gtKoostas,
    gtKooskolastas,
    gtKinnitas,
    gtTaust,
    gtVarskenda,
};
constexpr int GUITextCount = gtVarskenda + 1;

// The caption tables in force; each is indexed by its enumeration's value.
struct TGUIConstants {
    QStringList GUITexts;                       // by TGUIText
    QStringList ColumnTootajaCaptions;
    QStringList ColumnVahetusCaptions;
    QStringList ColumnSummadCaptions;
    QStringList LepinguSummaItemCaptions;       // long captions
    QStringList LepinguSummaItemShortCaptions;  // short captions
    QStringList KuupaevaColumnCaptions;         // day, weekday, calendar
    QStringList POOCaptions;                    // day, evening and night hours
    QStringList NormtundideLiikCaptions;        // by TNormtundideLiik
    QStringList GrDetailModeCaptions;           // the details panel's modes 0..6; mode 0 has none
    QStringList TLDetailsCaptions;              // contract rows: change from, change till, norm month length
    QStringList TimeFormatItems;                // decimal hours, clock time
};

// What a day cell shows.
enum TCellTextKind : quint8 {
    cckDesc = 0,      // shift descriptions
    cckTahis = 1,     // shift symbols
    cckLiik = 2,      // symbols of the shift kinds
    cckVahH = 3,      // work hours of the shifts
    cckPaevH = 4,     // work hours of the day
    cckCount = 5,     // count of shifts, employees or days
    cckLisatasu = 6,  // extra pays
    cckKellad = 7,    // start and end times
};
constexpr int CellTextKindCount = cckKellad + 1;

const TGUIConstants& GUIConstants();
// The two time-format choices in the interface language as a comma text ("\"Tunnid (8.5)\",\"Kellaaeg (8:30)\"").
QString GUITimeFormatItems();
// One shared interface word in the interface language.
QString GUIText(TGUIText text);
// The captions of the interface language, for the language switch at login: English replaces the texts that
// have an English form and keeps the rest Estonian; Estonian is the start.
void SetTypGrViewLanguage(TUILanguage keel);

// The enumeration names of the values, as the property tables and set choosers name them.
const QStringList& ColumnTootajaKindNimed();
const QStringList& ColumnVahetusKindNimed();
const QStringList& ColumnSummadKindNimed();
const QStringList& LepinguSummaItemNimed();

// Captions of the norm-hour kinds, indexed by TNormtundideLiik; the language switch has no English for them.
const QStringList& NormtundideLiikCaptions();

// Default widths in pixels; 0 for a value outside the enumeration.
int ColumnTootajaWidth(TColumnTootajaKind kind);
int ColumnVahetusWidth(TColumnVahetusKind kind);
// Day 0, weekday 1, calendar 2.
int KuupaevaColumnWidth(int veerg);

// The contract's property path that a list column of the kind shows.
QString ColumnTootajaPropPath(TColumnTootajaKind kind);

// The column spec of a contract list: per column of the set in enumeration order a double-quoted item of
// caption (blanks as "_"), property path and width, the items joined by ",".
QString BuildSelectTLepColumnListDefinitionStr(TColumnsTootaja columns);

// The text of one contract column for the contract version; the time format is the caller's. A kind
// outside the enumeration gives its name (its number when it has none).
QString GetTLColValue(IBOTooleping* leping, TColumnTootajaKind kind, TTimeStrKind timeFormat);
