/*
 * Lets the user choose how much of one object type may be seen: all of it, none of it, or the
 * objects ticked in a list. The objects are loaded once, at construction, and the tree is rebuilt
 * from them whenever the choice changes. The ticks live in the tree alone: a rebuild asks the
 * handler again for each object, and GetCheckedItems reads the tree back through the index stored
 * in each row. So the handler has to be set before the access class, and the ticks have to be read
 * before the next rebuild.
 */
#include "shell/windows/FSysUsrStructObjs.h"

#include "opf/cBOList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFSysUsrStructObjsWnd::TFSysUsrStructObjsWnd(QWidget* host, const QUuid& type) : TFBaseChildWnd(host), m_type(type)
{
    setObjectName(QStringLiteral("FSysUsrStructObjsWnd"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    RBKoik = new QRadioButton(QStringLiteral("Kõik"), this);
    RBKoik->setObjectName(QStringLiteral("RBKoik"));
    RBMitteYksi = new QRadioButton(QStringLiteral("Mitte ükski"), this);
    RBMitteYksi->setObjectName(QStringLiteral("RBMitteYksi"));
    RBNimekiri = new QRadioButton(QStringLiteral("Nimekiri"), this);
    RBNimekiri->setObjectName(QStringLiteral("RBNimekiri"));
    ChBMaaramata = new QCheckBox(QStringLiteral("k.a. \"määramata\""), this);
    ChBMaaramata->setObjectName(QStringLiteral("ChBMaaramata"));
    for (QWidget* w : std::initializer_list<QWidget*>{RBKoik, RBMitteYksi, RBNimekiri, ChBMaaramata})
        bar->addWidget(w);
    bar->addStretch(1);
    col->addLayout(bar);
    VTObjects = new QTreeWidget(this);
    VTObjects->setObjectName(QStringLiteral("VTObjects"));
    VTObjects->setHeaderLabels({QStringLiteral("Nimi")});
    VTObjects->setRootIsDecorated(false);
    VTObjects->header()->resizeSection(0, 240);
    VTObjects->installEventFilter(this);
    col->addWidget(VTObjects, 1);
    // The small search window "Otsi...", opened by typing in the list.
    EOtsi = new QLineEdit(this);
    EOtsi->setObjectName(QStringLiteral("EOtsi"));
    EOtsi->setPlaceholderText(QStringLiteral("Otsi..."));
    // As a popup the field floats in a window of its own and closes on a click outside, yet this
    // widget still owns it.
    EOtsi->setWindowFlags(Qt::Popup);
    EOtsi->resize(160, EOtsi->sizeHint().height());
    connect(EOtsi, &QLineEdit::textChanged, this, &TFSysUsrStructObjsWnd::FindText);

    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load({}, QStringLiteral("[Name]"));
    m_objects = Ref<IBOList>(list.get());
    // clicked comes from the user alone, not from setChecked, so SetLPKlass can switch the buttons
    // without setting off a rebuild for each.
    for (QRadioButton* b : {RBKoik, RBMitteYksi, RBNimekiri})
        connect(b, &QRadioButton::clicked, this, &TFSysUsrStructObjsWnd::redraw);
    SetLPKlass(lpkNone);
}

// The box counts only while it is offered. After SetLPKlass(lpkListEx) with the box hidden, the
// answer is lpkList. isVisibleTo ignores whether the window itself is on screen, so the result
// also holds before the first show.
TLigipaasuKlass TFSysUsrStructObjsWnd::GetLPKlass() const
{
    if (RBKoik->isChecked())
        return lpkAll;
    if (RBNimekiri->isChecked())
        return ChBMaaramata->isChecked() && ChBMaaramata->isVisibleTo(this) ? lpkListEx : lpkList;
    return lpkNone;
}

// The buttons exclude each other, so checking one releases the rest. Going from lpkAll to lpkNone,
// RBKoik lets go when RBMitteYksi is checked. The rebuild is called by hand because setChecked
// sends no clicked.
void TFSysUsrStructObjsWnd::SetLPKlass(TLigipaasuKlass value)
{
    RBKoik->setChecked(value == lpkAll);
    RBMitteYksi->setChecked(value == lpkNone);
    RBNimekiri->setChecked(value == lpkList || value == lpkListEx);
    ChBMaaramata->setChecked(value == lpkListEx);
    redraw();
}

// Ticks the user has changed are lost here, as the rows come afresh from the handler. Without the
// list choice the tree stays empty, and GetCheckedItems then returns an empty list.
void TFSysUsrStructObjsWnd::redraw()
{
    VTObjects->clear();
    const bool list = RBNimekiri->isChecked();
    ChBMaaramata->setEnabled(list && !m_readOnly);
    VTObjects->setEnabled(list && !m_readOnly);
    if (!list)
        return;
    struct Row {
        QString name;
        bool checked;
        int index;
    };
    std::vector<Row> rows;
    for (int i = 0; i < m_objects->GetCount(); ++i) {
        const Ref<IBOBase> bo = m_objects->GetItem(i);
        // The index is the place in m_objects and has to travel with the row, since sorting breaks
        // the match between row and object. With no handler set, the rows start unticked.
        rows.push_back({bo->Description(), m_isChecked && m_isChecked(bo.get()), i});
    }
    // Checked first, then by name whatever the case.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // With "Tartu" ticked and "tallinn" and "Abja" not, the order is Tartu, Abja, tallinn.
        // Names that differ in case alone keep their loaded order.
        if (a.checked != b.checked)
            return a.checked;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const Row& r : rows) {
        auto* item = new QTreeWidgetItem(VTObjects, {r.name});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, r.index);
    }
}

Ref<IBOList> TFSysUsrStructObjsWnd::GetCheckedItems() const
{
    Ref<TBaseBOList> result = makeRef<TBaseBOList>(m_type, false);
    for (int i = 0; i < VTObjects->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VTObjects->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            result->Add(m_objects->GetItem(item->data(0, Qt::UserRole).toInt()).get());
    }
    return Ref<IBOList>(result.get());
}

// Repeats the enabling rules of redraw instead of calling it, because a rebuild would throw away
// the ticks. The two places must agree.
void TFSysUsrStructObjsWnd::SetReadOnly(bool value)
{
    m_readOnly = value;
    for (QWidget* w : std::initializer_list<QWidget*>{RBKoik, RBMitteYksi, RBNimekiri})
        w->setEnabled(!value);
    const bool list = RBNimekiri->isChecked();
    ChBMaaramata->setEnabled(list && !value);
    VTObjects->setEnabled(list && !value);
}

bool TFSysUsrStructObjsWnd::GetCanBeMaaramata() const { return ChBMaaramata->isVisibleTo(this); }

void TFSysUsrStructObjsWnd::SetCanBeMaaramata(bool value) { ChBMaaramata->setVisible(value); }

bool TFSysUsrStructObjsWnd::FindText(const QString& text)
{
    for (int i = 0; i < VTObjects->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VTObjects->topLevelItem(i);
        if (!text.isEmpty() && item->text(0).contains(text, Qt::CaseInsensitive)) {
            VTObjects->setCurrentItem(item);
            VTObjects->scrollToItem(item);
            return true;
        }
    }
    return false;
}

bool TFSysUsrStructObjsWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == VTObjects && e->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Control characters and the space (32) go on to the tree, so Enter keeps its usual work
        // there and the space still toggles a tick. Anything above opens the search.
        if (!text.isEmpty() && text.at(0).unicode() > 32) {
            EOtsi->move(VTObjects->mapToGlobal(QPoint(-50, -80)));
            EOtsi->show();
            // Setting the text fires textChanged, so FindText already runs for the first letter.
            // The key is then swallowed, and further typing goes to the field, which takes the
            // focus.
            EOtsi->setText(text);
            EOtsi->setFocus();
            return true;
        }
    }
    return TFBaseChildWnd::eventFilter(watched, e);
}
