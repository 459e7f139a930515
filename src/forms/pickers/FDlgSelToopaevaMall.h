#pragma once
// The shift template picker: shifts of working days, work shifts, absences, regimes with their days (and
// per day type under a day), typical days and "other" shifts, as the source of a day's shift and
// activities. Each kind's list is read when its node is first opened.

#include "forms/base/FBaseDlg.h"

#include <vector>

class IBOList;
class QTreeWidget;
class QTreeWidgetItem;

// The template kinds; a picker shows the kinds whose bit (1 << kind) is in its mask.
enum TMalliTyyp : quint8 { mtToopaevad, mtToovahetused, mtPuudumised, mtReziimid, mtTyyppaevad, mtMuu };
inline constexpr quint8 KoikMallid = 63;
// "Tööpäevad", "Töövahetused", "Puudumised", "Reziimid", "Tüüppäevad", "Muu".
const QStringList& MalliTyypCaptions();

class TFDlgSelToopaevaMallWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgSelToopaevaMallWnd(QWidget* parent = nullptr);

    // Shows the picker; the chosen template, or none on Cancel: a shift, a typical day, a regime day, a
    // day variant of a regime day, or for an "other" shift a new unsaved schedule item of it.
    Ref<IBOBase> Select();
    Ref<IBOBase> Select(quint8 mask);

    QTreeWidget* VTList() const { return m_tree; }
    // The object of a node (none for a kind's node).
    Ref<IBOBase> ObjectOf(QTreeWidgetItem* node) const;
    // The template the selected node gives (what OK returns); none when it gives none.
    Ref<IBOBase> SelectedTemplate() const;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    enum Role { RoleLevel = Qt::UserRole + 1, RoleKind, RoleObject, RoleVariant, RoleLoaded };

    void fillRoots();
    void expand(QTreeWidgetItem* node);
    Ref<IBOList> kindList(TMalliTyyp kind) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int level, const Ref<IBOBase>& bo, bool children, int variant = -1);
    bool canChoose(QTreeWidgetItem* node) const;

    QTreeWidget* m_tree = nullptr;
    quint8 m_mask = KoikMallid;
    std::vector<Ref<IBOBase>> m_objects;
};
