/*
 * Builds a small edit form by declaring each field once through the field binder, with an object
 * name, a caption and the name of the property it edits. The window supplies the type id it edits
 * and its own save; the rest is left to the base window.
 */
#include "forms/editors/FTooLiik.h"

#include "domain/BORegistrid.h"
#include "forms/base/FieldBinder.h"
#include "forms/pickers/WEXDlgs.h"
#include "store/cWEXQuerys.h"

TFTooLiikWnd::TFTooLiikWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Tegevus"));
    TFieldBinder& f = Fields();
    ENimi = f.Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                .MaxLength(TFieldBinder::NameLength)
                .Required();
    CETasuliik = f.Picker(QStringLiteral("CETasuliik"), QStringLiteral("&Tasuliik"), QStringLiteral("Tasuliik"),
                          IBOTasuliik::iid());
    // Every pay type by name; no new pay type from here.
    CETasuliik->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        return SelectFromFilterListDlg(EnsureWEXQuerys().GetTasuliigid(), text, false, bo);
    });
    ChBVahNormH = f.Check(QStringLiteral("ChBVahNormH"), QStringLiteral("Vähendab n&ormtunde"),
                          QStringLiteral("VahendabNormtunde"));
    ChBVahTooH = f.Check(QStringLiteral("ChBVahTooH"), QStringLiteral("Ei lähe &kirja tööajana"),
                         QStringLiteral("VahendabTootunde"));
    CETasuliik->SetNextFocus(ChBVahNormH);
    setMinimumSize(330, 130);
}

QUuid TFTooLiikWnd::GetBOGUID() const { return IBOTooLiik::iid(); }

bool TFTooLiikWnd::SaveBO()
{
    // The refusal text and its help page are handed to the inherited save, so that a failure over
    // a type used in schedules can be shown with that explanation.
    return SaveBOExplained(TooLiikGraafikusKasutuselTeade, GraafikusKasutuselHelp);
}
