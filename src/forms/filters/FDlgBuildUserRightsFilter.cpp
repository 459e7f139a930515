/*
 * Puts the rights caption, header text and property table on the shared filter builder and runs it
 * modally over a serialized filter. The caller's byte array is both input and output: it is loaded
 * before the dialog runs and assigned the new filter only after OK, so the load has to come before
 * exec.
 */
#include "forms/filters/FDlgBuildUserRightsFilter.h"

#include <QLabel>
#include <QVBoxLayout>

TFDlgBuildUserRightsFilterWnd::TFDlgBuildUserRightsFilterWnd(QWidget* parent) : TFDlgBuildFilterBaseWnd(parent)
{
    setWindowTitle(QStringLiteral("Kasutajaõigused"));
    auto* text = new QLabel(QStringLiteral("Kasutaja võib näha töötajaid kelle puhul on täidetud"), ClientArea());
    text->setObjectName(QStringLiteral("LabMainQ"));
    ChoiceHeaderLayout()->addWidget(text);
}

const TFilterTable& TFDlgBuildUserRightsFilterWnd::FilterTable() const
{
    using namespace FilterOps;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TFilterTable table{
        {fioTooleping, {fipAllyksus, fipAmet, fipTeam, fipTooHLiik, fipNormHLiik, fipYleHAlgKuu}, E},
        {fioTooleping, {fipOsakond, fipProjekt, fipTLTunnus}, EN},
        {fioTooleping, {fipNormHPaev, fipYleHPer}, EC},
        {fioTooleping, {fipKoikTood, fipLeidubToo}, SubCondition},
        {fioTooleping, {fipGrPlaan}, N},
        {fioTooline, {fipTooline, fipTooleping}, E},
        {fioTooline, {fipIsikukood}, ES},
        // Offered without an operation of its own.
        {fioTegevus, {fipProjekt}, {}},
    };
    return table;
}

bool EditUserRightsFilterDlg(QByteArray& stream, QWidget* parent)
{
    TFDlgBuildUserRightsFilterWnd dlg(parent);
    dlg.SetAllowSubexpressions(true);
    if (!stream.isEmpty())
        dlg.LoadFilterFromStream(stream);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    stream = dlg.SaveFilterToStream();
    return true;
}
