#pragma once
// The contract filter of a system user, "Kasutajaõigused": which contracts the user may see, as conditions
// on the contract and the employee.

#include "forms/filters/FDlgBaseBuildList.h"

class TFDlgBuildUserRightsFilterWnd : public TFDlgBuildFilterBaseWnd {
    Q_OBJECT
public:
    explicit TFDlgBuildUserRightsFilterWnd(QWidget* parent = nullptr);

    TFilterObjSet GetMainObjects() const override { return {fioTooleping, fioTooline}; }
    bool GetAllowNamedParameters() const override { return false; }
    // The contract's and the employee's properties the rights may name.
    const TFilterTable& FilterTable() const override;
};

// Edits a user's contract filter (an empty stream: none yet) with complex conditions allowed; true on OK,
// the stream then holds the dialog's filter. A refused stream raises before the dialog shows.
bool EditUserRightsFilterDlg(QByteArray& stream, QWidget* parent = nullptr);
