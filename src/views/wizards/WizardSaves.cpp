/*
 * Writes the results of the batch wizards, each function in one unit of work that is committed
 * only after the last row. CheckStop runs before each row and throws on a cancel, which leaves the
 * function before the commit.
 */
#include "views/wizards/WizardSaves.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/wizards/WizardJobs.h"

void KinnitaGraafikuPlaanid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor& progressor)
{
    const int n = lepingud->GetCount();
    progressor.Setup(n);
    // The months with their items in a fixed number of statements.
    LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
    const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
    for (int i = 0; i < n; ++i) {
        CheckStop(progressor);
        const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IBOTooline> tooline = leping->GetTooline();
        progressor.SetInfoMsg(tooline ? tooline->GetTaisNimi() : QString());
        const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(aasta, kuu);
        // A contract without a month, or with a month that has no items, is passed over but still
        // counts as a step.
        if (graafik && graafik->GetGraafik()->GetCount() > 0)
            graafik->SetGraafikuPlaneeringuOlek(true);
        progressor.StepIt();
    }
    // This last check catches a cancel pressed during the final row; past it the commit goes
    // through.
    CheckStop(progressor);
    work->commit();
}

void SalvestaLisatasud(const std::vector<Ref<IBOLisatasuItm>>& lisatasud, IProgressor& progressor)
{
    const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
    for (const Ref<IBOLisatasuItm>& item : lisatasud) {
        CheckStop(progressor);
        item->Save();
        progressor.StepIt();
    }
    CheckStop(progressor);
    work->commit();
}
