#include "forms/editors/FTootaja.h"

#include "domain/BOTooleping.h"
#include "domain/Isikukood.h"
#include "domain/RunGlobals.h"
#include "forms/editors/AskSameCode.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int NimeLength = 80;
constexpr int IsikukoodLength = 11;
constexpr int KoodLength = 15;

}  // namespace

TFTootajaWnd::TFTootajaWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    TFieldBinder& f = Fields();
    EEesnimi = f.Text(QStringLiteral("EEesnimi"), QStringLiteral("&Eesnimi"), QStringLiteral("Eesnimi"))
                   .MaxLength(NimeLength)
                   .Required();
    EPerenimi = f.Text(QStringLiteral("EPerenimi"), QStringLiteral("&Perenimi"), QStringLiteral("Perenimi"))
                    .MaxLength(NimeLength)
                    .Required();
    // The employee's guarded code: empty for a user who may not see codes, and never written by one.
    EIsikukood = f.Text(QStringLiteral("EIsikukood"), QStringLiteral("&Isikukood"), QStringLiteral("Isikukood"))
                     .MaxLength(IsikukoodLength)
                     .Required()
                     .Filled([this] { return !naebIsikukoodi() || !EIsikukood->text().trimmed().isEmpty(); })
                     .OnShow([this](IBOBase* bo) {
                         const Ref<IBOTooline> t(supports<IBOTooline>(bo));
                         EIsikukood->setText(t ? t->GetIsikukood() : QString());
                     })
                     .OnCollect([this](IBOBase* bo) {
                         if (const Ref<IBOTooline> t(supports<IBOTooline>(bo)); t && naebIsikukoodi())
                             t->SetIsikukood(EIsikukood->text());
                     });
    EKood = f.Text(QStringLiteral("EKood"), QStringLiteral("&Tabeli nr"), QStringLiteral("ExternID"))
                .MaxLength(KoodLength)
                .Hint(QStringLiteral("Töölise kood väliste andmebaasidega sünkroniseerimiseks"));
    f.Form()->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setWindowTitle(QStringLiteral("Töötaja"));
    setMinimumSize(360, 130);
}

QUuid TFTootajaWnd::GetBOGUID() const { return IBOTooline::iid(); }

void TFTootajaWnd::DoSetControlsReadOnly(bool readOnly)
{
    TFBaseDataWnd::DoSetControlsReadOnly(readOnly);
    const bool naeb = naebIsikukoodi();
    EIsikukood->setEnabled(naeb);
    if (const TBoundField* field = Fields().Field(QStringLiteral("EIsikukood")); field && field->label)
        field->label->setEnabled(naeb);
}

bool TFTootajaWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    if (naebIsikukoodi()) {
        QString vead;
        if (!IsikukoodOnKorrektne(EIsikukood->text().trimmed(), vead)
            && AskYesNo(QStringLiteral("Isikukood ei ole korrektne:\r\n") + vead + QStringLiteral("\r\nKas soovid isikukoodi parandada?"),
                        this)) {
            EIsikukood->setFocus();
            return false;
        }
    }
    EKood->setText(EKood->text().trimmed());
    return AskSameCodeOthers(IBOTooline::iid(), QStringLiteral("[ExternID]"), EKood->text(), bo, QStringLiteral("tööline"),
                             QStringLiteral("töölise"), this);
}

void TFTootajaWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    if (language == uilEstonian)
        return;
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    const struct {
        const char* field;
        TColumnTootajaKind kind;
    } rows[] = {{"EEesnimi", ctkEesnimi}, {"EPerenimi", ctkPerenimi}, {"EKood", ctkKood}, {"EIsikukood", ctkIsikukood}};
    for (const auto& r : rows)
        if (const TBoundField* field = Fields().Field(QString::fromLatin1(r.field)); field && field->label)
            field->label->setText(QStringLiteral("&") + captions.value(r.kind));
}
