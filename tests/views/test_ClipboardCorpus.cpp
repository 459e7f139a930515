// The clipboard fuzzer's corpus through the check the fuzzer runs.

#include "ClipboardCheck.h"

#include "support/CorpusReplay.h"

TEST(ClipboardCorpus, EveryCorpusInputReadsOrFailsCleanly)
{
    wextest::replayCorpus(QStringLiteral(CLIPBOARD_CORPUS), checkClipboardRecord);
}
