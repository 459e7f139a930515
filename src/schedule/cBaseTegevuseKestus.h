#pragma once
// An activity of a shift-with-activities owner: a timed item with an activity type and a pay type, placed
// among the owner's other activities by the placement and overlap rules below.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/cBaseKestusBO.h"
#include "schedule/IGraafik.h"

class TBaseTegevuseKestus : public TBaseKestusBO, public virtual IOwnedBO, public virtual IBOTegevuseKestus {
    WEX_BO_CLASS(TBaseTegevuseKestus)
public:
    WEX_REF_FIELD(IBOTooLiik, Tooliik, m_tooliik)
    WEX_REF_FIELD(IBOTasuliik, Tasuliik, m_tasuliik)
    Ref<IBOBase> GetOwner() override;
    // Takes the value as a shift-with-activities; any other object clears the owner.
    void SetOwner(IBOBase* value) override;
    Ref<IVahetusToodega> GetOwnerVT();

    // The start clock of the owner's shift; the empty date without owner or shift.
    TDateTime GetBigBangTime() override;
    // "hh:nn..hh:nn" and the activity type's name.
    QString Description() override;

    // The timed checks and a required activity type. A type-10 activity (work before the shift) must start
    // before the shift, the others not before it: regime days allow work before the shift as schedule days do. Placement among the owner's activities is the subclass's
    // choice (ValidateTegevusteKattuvus).
    bool IsValid(IBOErrorList* errors) override;
    // Placement in the owner's shift and overlap with the owner's other activities; findings only.
    void ValidateTegevusteKattuvus(IBOErrorList* errors);

    // From an activity the type and pay type too; the owner is never copied.
    void Assign(IBOBase* source) override;
    void Clone(IBOBase* source) override;

    // The owner as it is, without loading; and forgetting it without a change mark when it lets this go.
    IVahetusToodega* GetOwnerRaw() const { return m_owner.get(); }
    void DetachOwner() { m_owner.reset(); }

protected:
    void DoSetEmpty() override;
    // On an ordinary shift: pay type of a reducing type, placement by type, overlap with the others.
    void validateTavaline(IBOErrorList* errors, ITegevusteList* tegevused, IBOVahetus* vahetus);
    // The finding of an activity that reaches past the end of the shift.
    virtual QString valjaspoolVahetust(IBOVahetus* vahetus);
    // The two layers of a shift whose hours come from its activities, once the type is set: overlap within
    // this activity's layer (with every other activity of the list, saved or not), a reducing activity inside
    // a work-giving one, a work-giving one within a day. Returns the work-giving activity that contains a
    // reducing one, for the caller's comparison of what they book to.
    Ref<IBOTegevuseKestus> validateKihid(IBOErrorList* errors, ITegevusteList* tegevused);
    // Whether the list's activity is this one: the same object, or the same stored ID.
    bool onSama(IBOTegevuseKestus* teine);

private:
    void copyActivityFields(IBOBase* source);
    void validateTegevustest(IBOErrorList* errors, ITegevusteList* tegevused);

    Ref<IBOTooLiik> m_tooliik;
    Ref<IBOTasuliik> m_tasuliik;
    TOwnerRef<IVahetusToodega> m_owner;  // the owner holds the list that holds this activity
};

// Whether the activity's type lowers the work time (false without a type).
bool VahendabTootunde(IBOTegevuseKestus* tegevus);
// The ID of the activity's type; 0 without one.
TBOID TooliigiID(IBOTegevuseKestus* tegevus);
