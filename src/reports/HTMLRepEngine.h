#pragma once
// HTML reports: the definition's PHP template runs in the embedded engine (PHPRuntime.h) and asks the
// program for its data through the wex_ functions; what it prints is the page. Values handed over as
// structures are PHP serialization texts (uBOToStr.h).

#include "reports/PHPRuntime.h"
#include "reports/RepEngine.h"

class IBOGraafikuItm;
class IBOTooleping;

class THTMLReportEngine : public TBaseReportEngine {
public:
    THTMLReportEngine();
    ~THTMLReportEngine() override;

    // Opens the data source; an SQL one also has its rows counted for the progress bar.
    void SetupQuery(const QueryParts& parts) override;
    // The wex_ functions by number (WexPhpFunction order), made once.
    void RegisterPHPFunctions();

    // One wex_ call of the running template.
    TPHPValue Call(int function, const std::vector<TPHPValue>& args);
    // The SQL cursor's row: "a:<fields>:{...}" by the columns' SQL types; null and blob fields "N;".
    QByteArray CurrentRowAsPHPArray() const;
    // "@method:arguments" of a contract; "" for other objects and unknown methods.
    QByteArray ExecBOMethod(IBOBase* bo, const QString& text);

    // The page of the last run (empty when none was made).
    QString ProducedFile;

protected:
    void PrintPreview() override;

private:
    Ref<IBOBase> rowItem(qint64 row) const;
    Ref<IBOTooleping> rowContract(qint64 row) const;
    TPHPValue reportParamValue(const QString& name, const QString& prop);
    TPHPValue tlItem(qint64 row, qint64 itm);
    TPHPValue graafikuReaSumma(qint64 row, qint64 itm);
    TPHPValue graafikuPaev(qint64 row, qint64 paev);
    TPHPValue rowItemAsArray(qint64 row);
    TPHPValue rowItem(qint64 row, const QString& prop);
    TPHPValue variable(qint64 id);
    void checkMonth() const;

    using Handler = std::function<TPHPValue(const std::vector<TPHPValue>&)>;
    std::vector<Handler> m_functions;
    // The arguments of the method call being evaluated.
    QStringList m_methodArgs;
    qsizetype m_rowCount = 0;
};

// The clock times of a day cell (code 7): the items' own times, or the times on the day they fall (the
// previous day's shift that runs into this day first). vars: separator, mark after a start whose shift runs
// past midnight, prefix of such a shift's end on the next day.
QString KellaajadSamalPaeval(IBOList* items, const QStringList& vars);
QString KellaajadOigelPaeval(IBOList* previousDay, IBOList* items, const QStringList& vars);

// Makes the launcher's HTML engine this one.
void RegisterHTMLReportEngine();
