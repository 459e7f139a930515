/*
 * Binds four input fields to properties of the unit, builds a search filter from the typed name
 * and code, and follows the base class's validation with a question about codes already in use.
 */
#include "forms/editors/FAllyksus.h"

#include "domain/BOAllyksus.h"
#include "forms/editors/AskSameCode.h"
#include "forms/base/FieldBinder.h"
#include "opf/OPFGlobal.h"

TFAllyksusWnd::TFAllyksusWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    TFieldBinder& f = Fields();
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                .MaxLength(TFieldBinder::NameLength)
                .Required();
    EKood = f.Text(QStringLiteral("EKood"), QStringLiteral("&Kood"), QStringLiteral("ExternalID")).MaxLength(TFieldBinder::CodeLength);
    DEAlates = f.Date(QStringLiteral("DEAlates"), QStringLiteral("&Alates"), QStringLiteral("Alates"));
    DEKuni = f.Date(QStringLiteral("DEKuni"), QStringLiteral("K&uni"), QStringLiteral("Kuni"));
    setMinimumSize(340, 140);
}

QUuid TFAllyksusWnd::GetBOGUID() const { return IBOAllyksus::iid(); }

QString TFAllyksusWnd::GetFindFilter() const
{
    // A field left empty or holding just blanks adds no condition, so with both empty the filter
    // is an empty string.
    QStringList parts;
    if (const QString nimi = ENimi->text().trimmed(); !nimi.isEmpty())
        parts << OPFFilterBuilder->StartingWith(QStringLiteral("[Name]"), nimi);
    if (const QString kood = EKood->text().trimmed(); !kood.isEmpty())
        parts << OPFFilterBuilder->StartingWith(QStringLiteral("[ExternalID]"), kood);
    return parts.join(QStringLiteral("AND"));
}

bool TFAllyksusWnd::DoGUIValidation(IBOBase* bo)
{
    // The base checks run first, so nobody is asked about a shared code while those checks still
    // fail.
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    // The trimmed code is put back, so the field shows the text that is compared: " T1 " becomes
    // "T1".
    const QString kood = EKood->text().trimmed();
    EKood->setText(kood);
    return AskSameCodeOthers(IBOAllyksus::iid(), QStringLiteral("[ExternalID]"), kood, bo, QStringLiteral("allüksus"),
                             QStringLiteral("allüksuse"), this);
}
