#pragma once
// The editor of a work-hours method: the day, evening and night windows (each a start, an end and a
// length, coupled within the window and to its neighbours, since together they must tile the day), the
// pre-holiday shortening, the month of a shift crossing a month border and the two holiday rules. A new
// method starts from 06:00-18:00, 18:00-22:00, 22:00-06:00 and a shortening of 3 hours.

#include "forms/editors/FRegister.h"
#include "forms/base/CouplingGuard.h"

#include <array>

class QCheckBox;
class QComboBox;
class QSpinBox;
class TClockEdit;
class THoursMinutesEdit;

class TFTooHMeetodWnd : public TFRegisterWnd {
    Q_OBJECT
public:
    enum TAken { akPaev = 0, akOhtu = 1, akOo = 2 };

    explicit TFTooHMeetodWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;

    // The controls of one window.
    struct TTimeset {
        TClockEdit* alg = nullptr;
        TClockEdit* lop = nullptr;
        THoursMinutesEdit* kestus = nullptr;
        // Its hours and minutes.
        QSpinBox* hr = nullptr;
        QSpinBox* mi = nullptr;
    };
    const TTimeset& Timeset(TAken aken) const { return m_aknad[aken]; }

    QComboBox* CBTapsus = nullptr;
    TClockEdit *EAlgPaev = nullptr, *ELopPaev = nullptr, *EAlgOhtu = nullptr, *ELopOhtu = nullptr, *EAlgOo = nullptr,
               *ELopOo = nullptr;
    QSpinBox *SEPaevHr = nullptr, *SEPaevMi = nullptr, *SEOhtuHr = nullptr, *SEOhtuMi = nullptr, *SEOoHr = nullptr,
             *SEOoMi = nullptr;
    THoursMinutesEdit* SEPyhLyh = nullptr;
    QCheckBox* ChBAlatiLyhenda = nullptr;
    QCheckBox* ChBPyhaTHTapne = nullptr;

protected:
    void DoShowBO(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    // The fields' own checks, then the windows must follow each other and add up to 24 hours.
    bool DoGUIValidation(IBOBase* bo) override;

    // The window before and after (day <- night, evening <- day, night <- evening; and on round).
    static TAken GetPrevTimeset(TAken aken) { return static_cast<TAken>((aken + 2) % 3); }
    static TAken GetNextTimeset(TAken aken) { return static_cast<TAken>((aken + 1) % 3); }
    // The length of the window from its start and end clocks.
    void AdjustKestus(TAken aken);
    // The change rules of the start, end and length of a window.
    void EAlgkellaaegChange(TAken aken);
    void ELopkellaaegChange(TAken aken);
    void SEKestusChange(TAken aken);

private:
    int kestus(TAken aken) const;
    void setKestus(TAken aken, int minutes);
    void computeKestus(TAken aken);
    void addTimeset(TAken aken, const QString& title, const QString& name, const QStringList& labels);

    std::array<TTimeset, 3> m_aknad;
    TCouplingGuard m_guard;
};
