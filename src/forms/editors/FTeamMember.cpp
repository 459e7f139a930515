/*
 * Edits one membership: a contract picker and the start and end dates, held against the contract's
 * own period. Picking a contract trims dates already set without asking. Each date has a
 * validator, which first compares start with end and then the date with the contract. A date
 * outside the contract goes on to takeContractDate, shared by both validators, which asks whether
 * to use the contract's date and either rewrites the date or refuses it with a message.
 */
#include "forms/editors/FTeamMember.h"

#include "domain/BOTooleping.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PickerEdit.h"

namespace {

const QString LaterStart = QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev!");

QString longDate(TDateTime date) { return FormDateText(QStringLiteral("dd mmmm yyyy"), date); }

}  // namespace

TFTeamMemberWnd::TFTeamMemberWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    CETootaja = Fields().Picker(QStringLiteral("CETootaja"), QStringLiteral("&Töötaja"), QStringLiteral("Tooleping"),
                                IBOTooleping::iid()).Required();
    DEAlates = Fields().Date(QStringLiteral("DEAlates"), QStringLiteral("&Alates"), QStringLiteral("Alates"))
                   .Hint(QStringLiteral("Kuupäev millest alates töötaja on brigaadi liige")).Required();
    DEKuni = Fields().Date(QStringLiteral("DEKuni"), QStringLiteral("&Kuni"), QStringLiteral("Kuni"))
                 .Hint(QStringLiteral("Kuupäev milleni töötaja on brigaadi liige"));
    for (TDateEdit* edit : {DEAlates, DEKuni}) {
        edit->SetShowButton(false);
        edit->setMaximumWidth(110);
    }
    DEAlates->SetValidate([this](TDateTime& date, QString& message) { return DEAlatesValidate(date, message); });
    DEKuni->SetValidate([this](TDateTime& date, QString& message) { return DEKuniValidate(date, message); });
    CETootaja->SetNextFocus(DEAlates);
    // The picker already holds the new contract here, so SetTootaja only has the dates to adjust.
    connect(CETootaja, &TPickerEdit::userChanged, this, [this] { SetTootaja(contract().get()); });
    setMinimumSize(460, 100);
}

Ref<IBOTooleping> TFTeamMemberWnd::contract() const { return CETootaja->ObjectAs<IBOTooleping>(); }

void TFTeamMemberWnd::SetTootaja(IBOTooleping* leping)
{
    // Setting the object again is skipped when the picker already holds it, as it does when the
    // call comes from the picker's own userChanged.
    if (CETootaja->Object().get() != static_cast<IBOBase*>(leping))
        CETootaja->SetObject(Ref<IBOBase>(leping));
    if (!leping)
        return;
    // With a contract from 1 March to 30 June, a start of 15 February becomes 1 March and an end
    // of 31 July becomes 30 June. Empty dates stay empty, and a contract without an end leaves the
    // end alone.
    if (!DEAlates->IsEmpty() && leping->GetAlates() > DEAlates->Date())
        DEAlates->SetDate(leping->GetAlates());
    const TDateTime kuni = leping->GetKuni();
    if (!DEKuni->IsEmpty() && !isEmptyDate(kuni) && kuni < DEKuni->Date())
        DEKuni->SetDate(kuni);
}

bool TFTeamMemberWnd::DEAlatesValidate(TDateTime& date, QString& message)
{
    if (!DEKuni->IsEmpty() && DEKuni->Date() < date) {
        message = LaterStart;
        return false;
    }
    const Ref<IBOTooleping> leping = contract();
    if (!leping || leping->GetAlates() <= date)
        return true;
    const QString algus = longDate(leping->GetAlates());
    return takeContractDate(true, leping->GetAlates(),
                            QStringLiteral("Töötaja ei saa olla brigaadi liige enne töölepingu alguskuupäeva!\r\nKas soovid "
                                           "panna brigaadi liikmeks olemise alguskuupäevaks töölepingu alguskuupäeva (%1)?")
                                .arg(algus),
                            QStringLiteral("Töötaja ei saa olla brigaadi liige enne töölepingu alguskuupäeva (%1)").arg(algus),
                            date, message);
}

bool TFTeamMemberWnd::DEKuniValidate(TDateTime& date, QString& message)
{
    if (!DEAlates->IsEmpty() && date < DEAlates->Date()) {
        message = QStringLiteral("%1 %2 > %3").arg(LaterStart, TDateEdit::DateText(DEAlates->Date()), TDateEdit::DateText(date));
        return false;
    }
    const Ref<IBOTooleping> leping = contract();
    // No contract and a contract with an open end look the same here: kuni is empty and the date
    // is accepted.
    const TDateTime kuni = leping ? leping->GetKuni() : EmptyDate;
    if (isEmptyDate(kuni) || kuni >= date)
        return true;
    const QString lopp = longDate(kuni);
    return takeContractDate(false, kuni,
                            QStringLiteral("Töötaja ei saa olla brigaadi liige peale töölepingu lõppkuupäeva!\r\nKas soovid "
                                           "panna brigaadi liikmeks olemise lõppkuupäevaks töölepingu lõppkuupäeva (%1)?")
                                .arg(lopp),
                            QStringLiteral("Töötaja ei saa olla brigaadi liige peale töölepingu lõppkuupäeva (%1)").arg(lopp),
                            date, message);
}

bool TFTeamMemberWnd::takeContractDate(bool start, TDateTime contractDate, const QString& question, const QString& refusal,
                                       TDateTime& date, QString& message)
{
    // The date is written only on the successful way out, so both refusals leave it as it was
    // passed in. With a contract starting on 10 March and a membership end of 5 March, a start of
    // 1 March passes the first check in DEAlatesValidate, but Yes would move it past the end and
    // is refused with LaterStart.
    if (!AskYesNo(question, this)) {
        message = refusal;
        return false;
    }
    // Moved to the contract's date, the start must still not pass the end.
    const TDateTime alates = start ? contractDate : DEAlates->Date();
    const TDateTime kuni = start ? DEKuni->Date() : contractDate;
    if (!isEmptyDate(alates) && !isEmptyDate(kuni) && kuni < alates) {
        message = LaterStart;
        return false;
    }
    date = contractDate;
    return true;
}
