#pragma once
// HTML report runs for the tests: a definition in memory with a template and its parameters, run through
// the engine with a recording host; the page's bytes or the run's message come back.

#include "domain/BOSysReport.h"
#include "opf/IniFile.h"
#include "reports/HTMLRepEngine.h"

#include "RecordingRunHost.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace reptest {

struct HTMLRun {
    QByteArray page;     // the produced page; empty when none was made
    QString error;       // the message of a failed run
    QString file;        // the page's path
};

struct HTMLDefinition {
    QByteArray php;
    TRepDataSource source = dsPar;
    QByteArray query;
    QByteArray params = "[Proov]\r\nask=\r\n";
    QByteArray varMap = "template=mall.php\r\n";
    QList<QPair<QString, QByteArray>> files;  // further items of the package
    QString name = QStringLiteral("Proov");
};

inline Ref<IBOSysReport> htmlDefinition(const HTMLDefinition& d)
{
    Ref<TBOSysReport> r = newBO<TBOSysReport>();
    r->SetSysID(90);
    r->SetName(d.name);
    r->SetReportEngine(reHTML);
    r->SetDataSource(d.source);
    r->SetQuery(d.query);
    r->SetParams(d.params);
    r->SetVarMap(d.varMap);
    auto add = [&](const QString& name, const QByteArray& data) {
        Ref<TBOSysRepItem> item = newBO<TBOSysRepItem>();
        item->SetName(name);
        item->SetData(data);
        r->AddItem(item.get());
    };
    add(QStringLiteral("mall.php"), d.php);
    for (const auto& [name, data] : d.files)
        add(name, data);
    return Ref<IBOSysReport>(r.get());
}

// One run of a definition (in memory or registered); setParams fills the parameter values.
inline HTMLRun runHTML(RecordingRunHost& host, IBOSysReport* report,
                       const std::function<void(TReportParamEng&)>& setParams = {})
{
    HTMLRun result;
    TReportParamEng params(report);
    if (setParams)
        setParams(params);
    THTMLReportEngine engine;
    try {
        engine.Execute(report, params);
    } catch (const EAppError& e) {
        result.error = e.message();
    }
    if (!host.errors.isEmpty())
        result.error = host.errors.takeLast();
    result.file = engine.ProducedFile;
    if (!engine.ProducedFile.isEmpty()) {
        QFile f(engine.ProducedFile);
        if (f.open(QIODevice::ReadOnly))
            result.page = f.readAll();
    }
    return result;
}

inline HTMLRun runHTML(RecordingRunHost& host, const HTMLDefinition& d,
                       const std::function<void(TReportParamEng&)>& setParams = {})
{
    return runHTML(host, htmlDefinition(d).get(), setParams);
}

}  // namespace reptest
