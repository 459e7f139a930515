// The personnel-file fuzzer's corpus through the check the fuzzer runs.

#include "KelmoFailCheck.h"

#include "support/CorpusReplay.h"

TEST(KelmoFailCorpus, EveryCorpusInputEndsInCheckedLinesOrARefusal)
{
    wextest::replayCorpus(QStringLiteral(KELMO_FAIL_CORPUS), checkKelmoFail);
}
