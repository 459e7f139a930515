#pragma once
// The editor of a shift: its name, short mark, start and length. Start, length and end are coupled (the
// end is shown and typed but never stored: it follows from the start and the length). A new shift with
// the start and length of shifts already in the register is saved only after the user confirms; a new
// start or length that the database refuses for a shift in schedules is explained in plain words.

#include "forms/base/FBaseData.h"

class QLineEdit;
class TClockEdit;
class THoursMinutesEdit;

class TFVahetusWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // The help page of the refusal for a shift in schedules.
    static constexpr int GraafikusKasutuselHelp = 402;

    explicit TFVahetusWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    bool CanSaveBO() const override;
    bool SaveBO() override;

    QLineEdit* ENimi = nullptr;
    TClockEdit* EAlgKell = nullptr;
    THoursMinutesEdit* SEKestus = nullptr;
    TClockEdit* ELopKell = nullptr;
    QLineEdit* ETahis = nullptr;

protected:
    void DoCollectData(IBOBase* bo) override;
    // The fields' own checks, then the same-times question for a new shift.
    bool DoGUIValidation(IBOBase* bo) override;

private:
    int kestus() const;
    // The end follows the start and the length (the end's own rule stays out of it).
    void KestusChange();
    void EAlgKellChange();
    // A whole end after a whole start sets the length.
    void ELopKellChange();
    // Leaving a filled name with an empty mark proposes a free mark.
    void ENimiExit();
};
