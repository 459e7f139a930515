/*
 * Builds the Estonian texts for failed or cancelled reads and throws them as exceptions;
 * CancelCheck turns a cancel request into EReadStopped.
 */
#include "exchange/sources/SourceErrors.h"

#include "exchange/ImportTextFile.h"
#include "opf/AppError.h"

namespace sources {

QString importCancelledMessage()
{
    return QStringLiteral("Andmete lugemine katkestati.");
}

QString brokenFileMessage(const QString& file)
{
    return importtext::cannotReadMessage(file, QStringLiteral("fail on vigane või loetamatu."));
}

void throwCannotRead(const QString& file, const QString& reason)
{
    throw EAppError(importtext::cannotReadMessage(file, reason));
}

void CancelCheck::now() const
{
    // A default-built check holds no function, so it passes here without asking.
    if (m_cancelled && m_cancelled())
        throw EReadStopped(importCancelledMessage());
}

}  // namespace sources
