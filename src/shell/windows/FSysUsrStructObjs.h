#pragma once
// The units or departments a system user may see: all, none, or a checked list (with or without the
// contracts that have none), over every object of one type.

#include "forms/base/FBaseChild.h"

#include "domain/BOSysUserIntf.h"
#include "opf/BOList.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class TFSysUsrStructObjsWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    // Asked for every object as it is listed: whether it starts checked.
    using TIsCheckedEvent = std::function<bool(IBOBase* bo)>;

    TFSysUsrStructObjsWnd(QWidget* host, const QUuid& type);

    TLigipaasuKlass GetLPKlass() const;
    // Sets the radio buttons and lists the objects again.
    void SetLPKlass(TLigipaasuKlass value);
    // A new list of the checked objects, in the list's order.
    Ref<IBOList> GetCheckedItems() const;
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool GetCanBeMaaramata() const;
    void SetCanBeMaaramata(bool value);
    void SetOnIsChecked(TIsCheckedEvent handler) { m_isChecked = std::move(handler); }
    // Selects the first object whose name holds the text (any case), as the search window does.
    bool FindText(const QString& text);

    QRadioButton* RBKoik;
    QRadioButton* RBMitteYksi;
    QRadioButton* RBNimekiri;
    QCheckBox* ChBMaaramata;
    QTreeWidget* VTObjects;
    QLineEdit* EOtsi;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void redraw();

    QUuid m_type;
    Ref<IBOList> m_objects;
    TIsCheckedEvent m_isChecked;
    bool m_readOnly = false;
};
