#pragma once
// The details panel on a stored item of the demo organisation, as the month window sets it up: the item's
// cell, contract, date and shift as its providers, a changed item becoming the cell's.

#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "views/widgets/FGrDetails.h"

#include "FormsTestSupport.h"
#include "support/TestDatabase.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wextest {

class DetailsPanel : public DemoWindowsTest {
protected:
    void SetUp() override
    {
        user = std::make_unique<LoggedInUser>(QStringLiteral("planeerija"));
        CurrentSysUser->SetGrMuutmine(true);
        CurrentSysUser->SetLisatasuNagemine(true);
        CurrentSysUser->SetLisatasuMaaramine(true);
    }
    void TearDown() override
    {
        panel.reset();
        user.reset();
    }

    // A stored item of the shift kind in the latest months (the demo locks only its first month); skip
    // passes over the first ones, so that tests that delete take items of their own.
    static Ref<IBOGraafikuItm> item(int kind, int skip)
    {
        const QString uid = scalar(QStringLiteral("SELECT FIRST 1 SKIP %1 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                                  "WHERE v.Liik = %2 ORDER BY g.Kuupaev DESC, g.UID")
                                       .arg(skip)
                                       .arg(kind));
        return uid.isEmpty() ? Ref<IBOGraafikuItm>() : OPFService->Get<IBOGraafikuItm>(uid.toInt());
    }

    // The panel on the item's cell: its contract, date, shift and the item as the cell's list.
    TFGrDetailsVTWnd* open(const Ref<IBOGraafikuItm>& grItm)
    {
        current = grItm;
        panel = std::make_unique<TFGrDetailsVTWnd>();
        panel->OnGetCurrentCellList = [this] {
            Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false);
            if (current && current->GetID() != 0)
                list->Add(current.get());
            return Ref<IBOList>(list.get());
        };
        panel->OnGetCurrentTooleping = [this] { return current ? Ref<IBOBase>(current->GetTooleping().get()) : Ref<IBOBase>(); };
        panel->OnGetCurrentDate = [this] { return current ? current->GetKuupaev() : EmptyDate; };
        panel->OnGetCurrentVahetus = [this] { return current ? Ref<IBOBase>(current->GetVahetus().get()) : Ref<IBOBase>(); };
        // As the month window does: a changed item becomes the cell's.
        panel->OnDataChanged = [this](IBOBase* bo) {
            ++changes;
            if (const Ref<IBOGraafikuItm> changed = supports<IBOGraafikuItm>(Ref<IBOBase>(bo)))
                current = changed;
        };
        int y = 0, m = 0, d = 0;
        decodeDate(grItm->GetKuupaev(), y, m, d);
        panel->SetCurrentMonth(static_cast<quint16>(y), static_cast<quint16>(m));
        panel->resize(380, 640);
        panel->show();
        pumpEvents();
        panel->SetDetailMode(gdmPaevaItemid);
        return panel.get();
    }

    // A stored activity of the default type on the item.
    static Ref<IBOTegevus> addWork(IBOGraafikuItm* it, int start, quint16 length)
    {
        const Ref<IBOTegevus> too = OPFService->CreateNew<IBOTegevus>();
        too->SetGraafik(it);
        too->SetTooliik(defaultActivityKind());
        too->SetAlgIntervall(start);
        too->SetKestus(length);
        too->Save();
        return too;
    }

    static QStringList texts(QTreeWidget* list, int column, bool shownOnly = true)
    {
        QStringList r;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!shownOnly || !list->topLevelItem(i)->isHidden())
                r << list->topLevelItem(i)->text(column);
        return r;
    }

    static void focusRow(TFGrDetailsVTWnd* p, int row)
    {
        p->VTCellDetails->setCurrentItem(p->VTCellDetails->topLevelItem(row));
        pumpEvents();
    }

    // Every window of a test keeps its setup apart from other tests' and runs' (the panel is gone before it).
    PrivateIni ini;
    std::unique_ptr<LoggedInUser> user;
    std::unique_ptr<TFGrDetailsVTWnd> panel;
    Ref<IBOGraafikuItm> current;
    int changes = 0;
};

}  // namespace wextest
