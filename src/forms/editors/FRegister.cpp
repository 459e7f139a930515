/*
 * Builds the name field and, in the derived window, a code field below it, and turns a
 * duplicate-name error into a message at the name field.
 */
#include "forms/editors/FRegister.h"

#include "forms/base/FieldBinder.h"

TFRegisterWnd::TFRegisterWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    ENimi = Fields().Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name")).MaxLength(NimiLength).Required();
    setMinimumSize(320, 60);
}

void TFRegisterWnd::BOValidateError(const EBOValidateError& e)
{
    const Ref<IBOErrorList> errors = e.errors();
    // A missing or empty error list leaves this null, and the error then goes to the base class.
    const Ref<IBOErrorInfo> first = errors && errors->GetCount() > 0 ? errors->GetItem(0) : Ref<IBOErrorInfo>();
    // Only the first error is looked at, and the property name is compared without regard to case.
    if (first && first->GetErrorKind() == bekDuplicate
        && first->GetPropName().compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
        ShowValidateError(QStringLiteral("Nimetus \"%1\" on juba olemas!").arg(ENimi->text()), ENimi);
        return;
    }
    TFBaseDataWnd::BOValidateError(e);
}

TFRegisterExtWnd::TFRegisterExtWnd(QWidget* host, const QUuid& type) : TFRegisterWnd(host, type)
{
    EKood = Fields().Text(QStringLiteral("EKood"), QStringLiteral("&Kood"), QStringLiteral("ExternalID")).MaxLength(TFieldBinder::CodeLength);
    setMinimumSize(320, 90);
}
