#include "exchange/uImpDataCmn.h"

#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "exchange/cImpAllyksus.h"
#include "exchange/cImpLisatasuItm.h"
#include "exchange/cImpProjekt.h"
#include "exchange/cImpPuudumine.h"
#include "exchange/cImpRegister.h"
#include "exchange/cImpTasuliik.h"
#include "exchange/cImpTooline.h"
#include "exchange/cImpTooliik.h"
#include "exchange/cImpToolepingud.h"
#include "exchange/cImpUkseLogItm.h"
#include "exchange/cImpVahetus.h"
#include "opf/AppError.h"
#include "opf/Progressor.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

Ref<IImporditavStuff> CreateImporter(int liik)
{
    switch (liik) {
    case ilAllyksus: return makeRef<TImpordiAllyksused>();
    case ilOsakond: return makeRef<TImpordiRegisterEx>(IBOOsakond::iid(), QStringLiteral("jaoskond"), QStringLiteral("jaosk_id"));
    case ilAmet: return makeRef<TImpordiRegisterEx>(IBOAmet::iid(), QStringLiteral("amet"), QStringLiteral("amet_id"));
    case ilTootaja: return makeRef<TImpordiToolised>();
    case ilTooleping: return makeRef<TImpordiToolepingud>();
    case ilTooliik: return makeRef<TImpordiTooliik>();
    case ilVahetus: return makeRef<TImpordiVahetus>();
    case ilAnalKood:
        return makeRef<TImpordiRegisterEx>(IBOAnalyytikakood::iid(), QStringLiteral("analyytika"), QStringLiteral("anal_kood"));
    case ilLisaTLiik:
        return makeRef<TImpordiRegisterEx>(IBOLisatasu::iid(), QStringLiteral("lisatasu"), QStringLiteral("lisatasu_kood"));
    case ilTasuliik: return makeRef<TImpordiTasuliik>();
    case ilLisatasu: return makeRef<TImpordiLisatasud>();
    case ilPuudumine: return makeRef<TImpordiPuudumine>();
    case ilProjekt: return makeRef<TImpordiProjekt>();
    case ilUkseSLogi: return makeRef<TImpordiUkseLogItem>();
    default: return {};
    }
}

int GetImportItems(std::vector<TImpordiLiigiRida>& items)
{
    for (int liik = ilAllyksus; liik <= ilUkseSLogi; ++liik)
        items.push_back({ImpordiLiigiKuvanimi(TImpordiLiik(liik)), TImpordiLiik(liik)});
    return static_cast<int>(items.size());
}

bool SetupDBFields(const sources::SourceTable& table, IImporditavStuff* importer, TDBFieldsArray& fields)
{
    fields = TDBFieldsArray(importer->GetFieldCount(), -1);
    for (int column = 0; column < table.columns.size(); ++column) {
        const int field = importer->IsHeaderElement(table.columns[column].name);
        if (field >= 0 && field < fields.size() && fields[field] < 0)
            fields[field] = column;
    }
    return !fields.contains(-1);
}

QString SourceValueText(const QVariant& value, sources::ColumnKind kind)
{
    using sources::ColumnKind;
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The importers read clock texts; minutes as digits ("510") would read as 510 hours.
    case ColumnKind::Time: return value.toTime().toString(QStringLiteral("HH:mm"));
    case ColumnKind::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case ColumnKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::Decimal: {
        const double v = value.toDouble();
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        QString text = QString::number(v, 'f', 10);
        while (text.endsWith(u'0'))
            text.chop(1);
        return text;
    }
    default: return value.toString().trimmed();
    }
}

void CollectDataToImporter(IImporditavStuff* importer, const sources::SourceTable& table,
                           const TDBFieldsArray& fields, IProgressor* progressor)
{
    QStringList values;
    importer->StartCollectingData();
    try {
        for (int r = 0; r < table.rows.size(); ++r) {
            const QVariantList& row = table.rows[r];
            values.clear();
            for (int f = 0; f < fields.size(); ++f) {
                const int column = fields[f];
                values << (column >= 0 && column < row.size() ? SourceValueText(row[column], table.columns[column].kind)
                                                               : QString());
            }
            importer->AddRecord(values, r + 1);
            if (progressor) {
                if (progressor->GetIsCancelled())
                    break;
                progressor->StepIt();
            }
        }
    } catch (...) {
        importer->EndCollectingData();
        throw;
    }
    importer->EndCollectingData();
}

QString QueryForFile(const QString& sql, const QString& filePath)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{file_name\\}"), QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(placeholder))
        return sql;
    const QString name = QFileInfo(filePath).fileName();
    for (const QChar c : name)
        if (c == u'\'' || c == u'"' || c == u'[' || c == u']' || c == u'`' || c == u';' || c.category() == QChar::Other_Control)
            throw EAppError(QStringLiteral("Faili nimi \"%1\" ei sobi päringusse.").arg(name));
    QString out = sql;
    out.replace(placeholder, name);
    return out;
}
