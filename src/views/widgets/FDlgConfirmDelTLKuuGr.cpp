/*
 * Asks which parts of an employee's month schedule to delete, with one check box for the entered
 * days and one for the extra pays. The constructor builds the dialog in Estonian,
 * DoSetFormLanguage swaps in English texts, and SetContractMonth fills in the question for one
 * employee and month. The delete button depends on the boxes: each toggle asks for its action to
 * be updated, and ActBtnOKUpdate decides whether it is enabled.
 */
#include "views/widgets/FDlgConfirmDelTLKuuGr.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The Estonian texts are the lookup keys, so a caption changed in the constructor must be changed
// here too. The table is built once, on the first call.
const TEnglishTexts& confirmDelTexts()
{
    static const TEnglishTexts texts{
        {QStringLiteral("Palun kinnita..."), QStringLiteral("Please confirm...")},
        {QStringLiteral("graafikusse sisestatud päevad"), QStringLiteral("days entered in the schedule")},
        {QStringLiteral("lisatasud"), QStringLiteral("extra pays")},
        {QStringLiteral("Andmete kustutamiseks vajuta nupule [Kustuta], kui soovid andmed graafikusse alles jätta, siis "
                        "vajuta nupule [Tühista]"),
         QStringLiteral("To delete the data press [Delete]; to keep it in the schedule press [Cancel]")},
        {QStringLiteral("Kustuta"), QStringLiteral("Delete")},
    };
    return texts;
}

}  // namespace

TFDlgConfirmDelTLKuuGrWnd::TFDlgConfirmDelTLKuuGrWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun kinnita..."));
    auto* layout = new QVBoxLayout(ClientArea());
    STxtMsg = new QLabel(ClientArea());
    STxtMsg->setObjectName(QStringLiteral("STxtMsg"));
    STxtMsg->setWordWrap(true);
    STxtMsg->setMinimumHeight(57);
    STxtMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(STxtMsg);
    const auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), ClientArea());
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        // Without this the delete button would not follow the boxes as they are ticked and
        // cleared.
        connect(b, &QCheckBox::toggled, this, [this] { UpdateActions({ActBtnOK()}); });
        return b;
    };
    ChBGraafik = box("ChBGraafik", "graafikusse sisestatud päevad");
    ChBLisatasud = box("ChBLisatasud", "lisatasud");
    // With no current user the test stops at the null pointer and the box stays disabled, as it
    // does for a user without the right to set extra pays.
    ChBLisatasud->setEnabled(CurrentSysUser && CurrentSysUser->GetLisatasuMaaramine());
    STxtHelp = new QLabel(QStringLiteral("Andmete kustutamiseks vajuta nupule [Kustuta], kui soovid andmed graafikusse alles "
                                         "jätta, siis vajuta nupule [Tühista]"),
                          ClientArea());
    STxtHelp->setObjectName(QStringLiteral("STxtHelp"));
    STxtHelp->setWordWrap(true);
    layout->addWidget(STxtHelp);
    layout->addStretch(1);
    ActBtnOK()->setText(QStringLiteral("Kustuta"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    // Enter without a choice cancels.
    BtnOK()->setDefault(false);
    // Qt makes an auto-default button the default when it gets the focus, so the flag is cleared
    // here as well.
    BtnOK()->setAutoDefault(false);
    BtnClose()->setAutoDefault(true);
    BtnClose()->setDefault(true);
    setMinimumWidth(380);
}

void TFDlgConfirmDelTLKuuGrWnd::SetContractMonth(const QString& employee, int year, int month)
{
    // The month's name is in the user's language, and so is the sentence around it.
    const QString when = LongMonthName(month) + u' ' + QString::number(year);
    // The two sentences order their placeholders differently, hence the swapped arguments. Passing
    // both to one arg call replaces them in a single pass, so a "%2" inside a name is left alone.
    STxtMsg->setText(FormUILanguage() == uilEnglish
                         ? QStringLiteral("Please confirm that you want to delete the %1 schedule of the employee \"%2\"")
                               .arg(when, employee)
                         : QStringLiteral("Palun kinnita, et soovid töötajalt \"%1\" kustutada %2 graafikust").arg(employee, when));
}

void TFDlgConfirmDelTLKuuGrWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    // Other languages need no step here, as the constructor's texts are already Estonian.
    if (language == uilEnglish)
        PutEnglishTexts(this, confirmDelTexts());
}

void TFDlgConfirmDelTLKuuGrWnd::ActBtnOKUpdate(QAction* action)
{
    // A tick in a disabled extra pays box does not count: with only that one set, deleting stays
    // unavailable.
    action->setEnabled(ChBGraafik->isChecked() || (ChBLisatasud->isEnabled() && ChBLisatasud->isChecked()));
}
