/*
 * Edits one holiday: its name, kind, year range, date rule and the shortened day before it. Simple
 * fields are bound by property name, while kind and rule have their own show, collect and clear
 * handlers because they refer to other objects. The kind combo mirrors m_liigid position by
 * position, and that list is filled by LoadHelperData from within the constructor. Two handlers on
 * the year boxes keep the last year from lying before the first.
 */
#include "shell/windows/FPyha.h"

#include "domain/BOPyhad.h"
#include "forms/base/FieldBinder.h"
#include "opf/cBOList.h"
#include "shell/windows/FWizDlgPyhaAlgo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

// A null type falls back to the holiday interface, so the window can be made without naming one.
TFPyhaWnd::TFPyhaWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type.isNull() ? IBOPyha::iid() : type)
{
    setObjectName(QStringLiteral("FPyhaWnd"));
    TFieldBinder& f = Fields();
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                .Hint(QStringLiteral("Püha nimi"))
                .MaxLength(TFieldBinder::NameLength);
    CBLiik = f.Widget(new QComboBox(this), QStringLiteral("&Liik"))
                 .Hint(QStringLiteral("Püha liik"))
                 .OnShow([this](IBOBase* bo) {
                     const Ref<IBOPyhaLiik> liik = supports<IBOPyha>(bo)->GetLiik();
                     // A holiday without a kind, or a list not yet loaded, shows as no selection.
                     CBLiik->setCurrentIndex(m_liigid && liik ? m_liigid->IndexOf(liik.get()) : -1);
                 })
                 .OnCollect([this](IBOBase* bo) {
                     const int i = CBLiik->currentIndex();
                     // No selection is collected as a null kind, the counterpart of the handler
                     // above.
                     supports<IBOPyha>(bo)->SetLiik(i >= 0 && m_liigid ? m_liigid->itemAs<IBOPyhaLiik>(i).get() : nullptr);
                 })
                 .OnClear([this] { CBLiik->setCurrentIndex(-1); });
    CBLiik->setObjectName(QStringLiteral("CBLiik"));
    SEAlgA = f.Spin(QStringLiteral("SEAlgA"), QStringLiteral("&Alates"), QStringLiteral("AlgAasta"), 0, 9999)
                 .Hint(QStringLiteral("Aasta millest alates see püha on kalendris"));
    SELopA = f.Spin(QStringLiteral("SELopA"), QStringLiteral("&Kuni"), QStringLiteral("LopAasta"), 0, 9999)
                 .Hint(QStringLiteral("Aasta milleni see püha on kalendris"));
    // 0 is no year: it shows empty.
    SEAlgA->setSpecialValueText(QStringLiteral(" "));
    SELopA->setSpecialValueText(QStringLiteral(" "));
    CEAlgo = f.Widget(new TPickerEdit(this), QStringLiteral("Algorit&m"))
                 .Hint(QStringLiteral("Kuidas leida kuupäev millele püha langeb"))
                 .OnShow([this](IBOBase* bo) { CEAlgo->SetObject(Ref<IBOBase>(supports<IBOPyha>(bo)->GetCalcAlgo().get())); })
                 .OnCollect([this](IBOBase* bo) {
                     supports<IBOPyha>(bo)->SetCalcAlgo(CEAlgo->ObjectAs<IBOPyhaCalcAlgo>().get());
                 })
                 .OnClear([this] { CEAlgo->Clear(); });
    CEAlgo->setObjectName(QStringLiteral("CEAlgo"));
    CEAlgo->SetPicker([this](const QString&, Ref<IBOBase>& bo) {
        Ref<IBOPyhaCalcAlgo> rule = CEAlgo->ObjectAs<IBOPyhaCalcAlgo>();
        // A cancelled wizard leaves bo untouched, and the picker keeps its present rule.
        if (!EditPyhaAlgo(rule, this))
            return false;
        bo = Ref<IBOBase>(rule.get());
        // The same object changed in place still shows its new description.
        CEAlgo->Clear();
        return true;
    });
    ChBLyhendab = f.Check(QStringLiteral("ChBLyhendab"), QStringLiteral("&Eelnev tööpäev on lühendatud"),
                          QStringLiteral("LyhendabToopaeva"))
                      .Hint(QStringLiteral("Kas antud pühale eelnev tööpäev on lühendatud"));

    // The last year never lies before the first: a later first year drops it, an earlier last year is
    // raised to the first.
    connect(SEAlgA, &QSpinBox::valueChanged, this, [this] {
        // Raising the first year to 2020 while the last year is 2015 resets the last year to 0,
        // meaning none. An empty last year is left alone.
        if (SELopA->value() != 0 && SELopA->value() < SEAlgA->value())
            SELopA->setValue(0);
    });
    // Called here so that the kinds are in the combo once the window exists. In a constructor the
    // call reaches this class's version even if a derived class overrides it.
    LoadHelperData();
    // Waits until editing is finished: while 2025 is being typed the value passes through 2, which
    // would at once be raised to the first year. Once finished, a last year of 2015 with a first
    // year of 2020 becomes 2020.
    connect(SELopA, &QSpinBox::editingFinished, this, [this] {
        if (SELopA->value() != 0 && SELopA->value() < SEAlgA->value())
            SELopA->setValue(SEAlgA->value());
    });
}

void TFPyhaWnd::LoadHelperData()
{
    TFBaseDataWnd::LoadHelperData();
    // The kinds are read once, when the window is made.
    if (m_liigid)
        return;
    // Ordered by UID; combo positions and list positions must agree, since show and collect
    // convert between them by index.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOPyhaLiik::iid(), false);
    list->Load({}, QStringLiteral("UID"));
    m_liigid = Ref<IBOList>(list.get());
    QStringList names;
    m_liigid->GetDescriptions(names);
    CBLiik->clear();
    CBLiik->addItems(names);
    // Filling a combo can select its first entry, so the selection is removed again.
    CBLiik->setCurrentIndex(-1);
}
