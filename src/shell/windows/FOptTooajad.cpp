#include "shell/windows/FOptTooajad.h"

#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "forms/widgets/PickerEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TFTooajadOptWnd::TFTooajadOptWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FTooajadOptWnd"));
    QFormLayout* form = Group(QStringLiteral(" Vaikimisi parameetrid "), QStringLiteral("GBVaikimisi"));
    auto row = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        form->addRow(label, w);
        return label;
    };
    CETooHLiik = new TPickerEdit(this);
    CETooHLiik->setObjectName(QStringLiteral("CETooHLiik"));
    CETooHLiik->SetPickType(IBOTooHMeetod::iid());
    row(QStringLiteral("&Töötundide meetod"), CETooHLiik);
    SEYleHPer = new QSpinBox(this);
    SEYleHPer->setObjectName(QStringLiteral("SEYleHPer"));
    SEYleHPer->setRange(1, 12);
    CETooHLiik->SetNextFocus(SEYleHPer);
    row(QStringLiteral("Ületundide &periood"), SEYleHPer);
    CBYHPAlgKuu = new QComboBox(this);
    CBYHPAlgKuu->setObjectName(QStringLiteral("CBYHPAlgKuu"));
    CBYHPAlgKuu->addItems(SysNames().LongMonthNames);
    row(QStringLiteral("&Algkuu"), CBYHPAlgKuu);
    CBNHLiik = new QComboBox(this);
    CBNHLiik->setObjectName(QStringLiteral("CBNHLiik"));
    const QStringList& liigid = NormtundideLiikCaptions();
    for (int i = 0; i < liigid.size(); ++i)
        CBNHLiik->addItem(liigid.at(i), i);
    CBNHLiik->setToolTip(QStringLiteral("Normtundide meetod"));
    row(QStringLiteral("&Norm.h. meetod"), CBNHLiik)->setToolTip(QStringLiteral("Normtundide meetod"));
    PageLayout()->addStretch(1);

    const bool doro = CurrentUserIsDOROROZO();
    for (QWidget* w : std::initializer_list<QWidget*>{CETooHLiik, SEYleHPer, CBYHPAlgKuu, CBNHLiik})
        w->setEnabled(doro);
}

bool TFTooajadOptWnd::CfgInfoIsValid()
{
    // The spin keeps its value within 1..12; the text typed into it must read as one.
    const int v = SEYleHPer->text().trimmed().toInt();
    return v >= 1 && v <= 12;
}

void TFTooajadOptWnd::SetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    CETooHLiik->SetObject(Ref<IBOBase>(options.GetDefaultTooHLiik().get()));
    SEYleHPer->setValue(options.GetDefaultYleHPer());
    CBYHPAlgKuu->setCurrentIndex(options.GetDefaultYHPAlgKuu() - 1);
    CBNHLiik->setCurrentIndex(CBNHLiik->findData(static_cast<int>(options.GetDefaultNormHLiik())));
}

void TFTooajadOptWnd::GetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    if (!CurrentUserIsDOROROZO())
        return;
    options.SetDefaultTooHLiik(CETooHLiik->ObjectAs<IBOTooHMeetod>().get());
    options.SetDefaultYleHPer(static_cast<quint16>(SEYleHPer->value()));
    options.SetDefaultYHPAlgKuu(static_cast<quint16>(CBYHPAlgKuu->currentIndex() + 1));
    const QVariant liik = CBNHLiik->currentData();
    options.SetDefaultNormHLiik(static_cast<TNormtundideLiik>(liik.isValid() ? liik.toInt() : 0));
}
