#pragma once
// The editor of one team membership: the member's contract and the period of the membership. A period
// outside the contract's own is moved to the contract's dates on the user's Yes, else refused. The
// membership lives in its team's list until the team is saved: nothing is read again from the database.

#include "forms/base/FBaseData.h"

class TDateEdit;
class TPickerEdit;

class TFTeamMemberWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TFTeamMemberWnd(QWidget* host, const QUuid& type);

    // Shows the contract; a set start before the contract's start, or a set end after the contract's end,
    // becomes the contract's date.
    void SetTootaja(IBOTooleping* contract);

    TPickerEdit* CETootaja = nullptr;
    TDateEdit* DEAlates = nullptr;
    TDateEdit* DEKuni = nullptr;

protected:
    void DoPrepareForEditing(IBOBase*) override {}

private:
    bool DEAlatesValidate(TDateTime& date, QString& message);
    bool DEKuniValidate(TDateTime& date, QString& message);
    // The question whether the start (or the end) becomes the contract's date: Yes takes it into date.
    bool takeContractDate(bool start, TDateTime contractDate, const QString& question, const QString& refusal,
                          TDateTime& date, QString& message);
    Ref<IBOTooleping> contract() const;
};
