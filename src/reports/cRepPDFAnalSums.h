#pragma once
// The month's work hours by analytics-code combination (report 34): per contract a block of one line per
// combination of codes its activities carried, optionally the line of hours without codes and the
// contract's "Kokku" line, and a summary block of every caption's sums with the closing "KOKKU".

#include "reports/cPDFBlockRowReports.h"

#include <QStringList>

#include <array>

class IPOOSummad;

class TPDFTootundideAnalyytikaSummaReport : public TPDFBlockRowReport {
public:
    TPDFTootundideAnalyytikaSummaReport();

    static const TLepinguSummaItms& PakutudSummad();

    bool IlmaAnalyytikata = false;
    bool TLSummaRida = false;
    bool KoguKokku = true;
    // Codes by name; off: by their code (ExternalID), a code without one by its name.
    bool KoodiNimed = true;
    QString KoodiEraldaja = QStringLiteral(" ; ");

    // The distinct line captions in the order first met, and their day, evening and night minutes.
    QStringList Pealdised;
    std::vector<std::array<qint32, 3>> PealdiseSummad;

protected:
    QString TitleText() const override;
    QString PreparingText() const override;
    int ExtraSteps() const override { return 2; }
    void InitRepData() override;
    qint32 CaptionColumnWidth() override;

private:
    // One line's texts from its minutes, which are added to the caption's and the contract's sums.
    TBlockLine SetColValsFromPOO(const QString& caption, qint32 paeva, qint32 ohtu, qint32 oo,
                                 std::array<qint32, 3>& lepinguSumma);
    std::vector<QString> sumTexts(const std::array<qint32, 3>& minutes, bool blankIfZero) const;
};
