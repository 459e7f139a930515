/*
 * Edits a shift and keeps its start, length and end in step while the user types. A change of
 * start or length goes through KestusChange, which rewrites the end; a typed end goes through
 * ELopKellChange, which rewrites the length and then calls KestusChange. Each writes to the other
 * field under a signal blocker, so the two directions do not set each other off. Saving a new
 * shift passes CanSaveBO, the collecting of the fields and a question about shifts with equal
 * times.
 */
#include "forms/editors/FVahetus.h"

#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "store/cWEXQuerys.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

// The short mark's column holds 10 characters, whatever the setting asks.
constexpr int TahisColumnLength = 10;

int tahisLength()
{
    // Without SysOptions, or with a setting of zero or less, the mark gets the whole column: 6
    // gives 6, while 0 and 15 both give 10.
    const int setting = SysOptions ? SysOptions->GetVahetusTahisLen() : 0;
    return setting > 0 ? std::min(setting, TahisColumnLength) : TahisColumnLength;
}

}  // namespace

TFVahetusWnd::TFVahetusWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    TFieldBinder& f = Fields();
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                .Hint(QStringLiteral("Vahetuse nime pikk vorm"))
                .MaxLength(TFieldBinder::NameLength)
                .Required();
    // Shown from the start clock; stored as minutes, which keep the clock in step.
    EAlgKell = f.Clock(QStringLiteral("EAlgKell"), QStringLiteral("&Alates"), QStringLiteral("AlgKell"))
                   .Hint(QStringLiteral("Vahetuse alguskellaaeg"))
                   .OnCollect([this](IBOBase* bo) {
                       // Minutes() is negative when there is no start, and -1 cast to quint16
                       // would become 65535, so it is raised to 0 first.
                       supports<IBOVahetus>(bo)->SetAlgMinut(static_cast<quint16>(std::max(EAlgKell->Minutes(), 0)));
                   });
    SEKestus = f.HoursMinutes(QStringLiteral("SEKestus"), QStringLiteral("K&estus"), QStringLiteral("Kestus"), 0, 71)
                   .Hint(QStringLiteral("Vahetuse pikkus tundides ja minutites"));
    SEKestus->SetPartNames(QStringLiteral("SEHours"), QStringLiteral("SEMins"));
    // The end is never stored: it follows from the start and the length.
    auto* lopp = new TClockEdit(this);
    lopp->setObjectName(QStringLiteral("ELopKell"));
    ELopKell = f.Widget(lopp, QStringLiteral("&Kuni"))
                   .Hint(QStringLiteral("Vahetuse lõppemise kellaaeg"))
                   .OnClear([lopp] { lopp->clear(); });
    ETahis = f.Text(QStringLiteral("ETahis"), QStringLiteral("&Tähis"), QStringLiteral("Tahis"))
                 .Hint(QStringLiteral("Vahetuse lühike tähis"))
                 .MaxLength(tahisLength());

    // The handlers read all three time fields, so they are connected after the last of them
    // exists.
    connect(SEKestus, &THoursMinutesEdit::valueChanged, this, [this] { KestusChange(); });
    connect(EAlgKell, &QLineEdit::textChanged, this, [this] { EAlgKellChange(); });
    connect(ELopKell, &QLineEdit::textChanged, this, [this] { ELopKellChange(); });
    connect(ENimi, &QLineEdit::editingFinished, this, [this] { ENimiExit(); });
    setMinimumSize(330, 190);
}

QUuid TFVahetusWnd::GetBOGUID() const { return IBOVahetus::iid(); }

int TFVahetusWnd::kestus() const { return SEKestus->Minutes(); }

void TFVahetusWnd::KestusChange()
{
    // While the start is not a whole clock time, the end keeps its text.
    const int start = EAlgKell->WholeMinutes();
    if (start < 0)
        return;
    const QString end = TClockEdit::MinutesText(start + kestus());
    if (ELopKell->text() == end)
        return;
    // Without the blocker ELopKellChange would run and cut the length to less than a day: 30:00
    // would come back as 6:00.
    const QSignalBlocker quiet(ELopKell);
    ELopKell->setText(end);
}

void TFVahetusWnd::EAlgKellChange() { KestusChange(); }

void TFVahetusWnd::ELopKellChange()
{
    const int start = EAlgKell->WholeMinutes();
    const int end = ELopKell->WholeMinutes();
    if (start < 0 || end < 0)
        return;
    // Adding a day before the remainder carries the shift past midnight: 22:00 to 06:00 is (360 -
    // 1320 + 1440) % 1440 = 480 minutes. Equal clocks give 0, which CanSaveBO refuses.
    const int length = (end - start + 1440) % 1440;
    // setText in KestusChange moves the cursor to the end of the text, so its place is kept here
    // and put back, within the new text, afterwards.
    const int caret = ELopKell->cursorPosition();
    {
        const QSignalBlocker quiet(SEKestus);
        SEKestus->SetMinutes(length);
    }
    // The end is written back as the length gives it (25:30 becomes 01:30).
    KestusChange();
    ELopKell->setCursorPosition(std::min<int>(caret, static_cast<int>(ELopKell->text().size())));
}

void TFVahetusWnd::ENimiExit()
{
    if (GetAknaOlek() != aoLisamine && GetAknaOlek() != aoMuutmine)
        return;
    const Ref<IBOVahetus> vahetus = supports<IBOVahetus>(GetCurrentBO());
    // A mark that is already filled in is not replaced.
    if (!vahetus || !ETahis->text().isEmpty() || ENimi->text().isEmpty())
        return;
    runGuarded([&] { ETahis->setText(vahetus->GenerateNewTahis(ENimi->text())); });
}

bool TFVahetusWnd::CanSaveBO() const
{
    return TFBaseDataWnd::CanSaveBO() && kestus() > 0 && EAlgKell->text().trimmed().size() > 2;
}

void TFVahetusWnd::DoCollectData(IBOBase* bo)
{
    TFBaseDataWnd::DoCollectData(bo);
    // A new shift from the register is a user shift; a stored one keeps what it is.
    if (const Ref<IBOVahetus> vahetus = supports<IBOVahetus>(bo); vahetus && vahetus->GetID() == 0)
        vahetus->SetSysteemne(false);
}

bool TFVahetusWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFBaseDataWnd::DoGUIValidation(bo))
        return false;
    // The question concerns new shifts, which have ID 0; a stored shift would find itself among
    // those with the same times.
    if (!bo || bo->GetID() != 0)
        return true;
    const int start = EAlgKell->Minutes();
    if (start < 0)
        return true;  // no start: the object's own rules say so
    const Ref<IBOList> samad = EnsureWEXQuerys().GetSamaAjagaVahetused(static_cast<quint16>(start),
                                                                      static_cast<quint16>(kestus()));
    // A missing list counts as no match.
    const int count = samad ? samad->GetCount() : 0;
    if (count == 0)
        return true;
    QString text = QStringLiteral("Registris on juba ")
                 + (count == 1 ? QStringLiteral("vahetus") : QString::number(count) + QStringLiteral(" vahetust"))
                 + QStringLiteral(" mis algab kell ") + EAlgKell->text() + QStringLiteral(" ja lõppeb kell ")
                 + ELopKell->text() + QStringLiteral("\r\n\r\n");
    for (int i = 0; i < count; ++i)
        text += u'\t' + samad->itemAs<IBOVahetus>(i)->GetName() + QStringLiteral("\r\n");
    text += QStringLiteral("\r\nKas soovid siiski lisada uut vahetust samade kellaaegadega?");
    // Answering no fails the validation, so the new shift is not saved.
    return AskYesNo(text, this);
}

bool TFVahetusWnd::SaveBO()
{
    return SaveBOExplained(VahetusGraafikusKasutuselTeade, GraafikusKasutuselHelp);
}
