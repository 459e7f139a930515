/*
 * Loads the stored objects that share a code and puts them to the user one by one; the result is
 * true only when no answer was No.
 */
#include "forms/editors/AskSameCode.h"

#include "forms/base/MsgDlg.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/cBOList.h"

bool AskSameCodeOthers(const QUuid& type, const QString& codeProperty, const QString& code, IBOBase* edited,
                       const QString& what, const QString& whose, QWidget* parent)
{
    if (code.isEmpty())
        return true;
    Ref<TBaseBOList> same = makeRef<TBaseBOList>(type, false);
    // In the order they were stored, so that the questions come in the same order each time.
    same->Load(same->GetFilterBuilder()->EqualStrings(codeProperty, code), QStringLiteral("UID"));
    // 0 means there is no stored object to leave out, as with a new one; otherwise the loop skips
    // the edited object itself, which its own unchanged code would match.
    const TBOID editedID = edited ? edited->GetID() : 0;
    for (int i = 0; i < same->GetCount(); ++i) {
        const Ref<IBOBase> other = same->GetItem(i);
        if (editedID != 0 && other->GetID() == editedID)
            continue;
        if (!AskYesNo(QStringLiteral("Andmebaasis on juba %1 koodiga \"%2\" - %3. Kas soovid lisada uue %4 sama koodiga?")
                          .arg(what, code, other->Description(), whose),
                      parent))
            return false;
    }
    return true;
}
