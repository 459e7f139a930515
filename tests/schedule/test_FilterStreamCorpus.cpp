// The filter-stream fuzzer's corpus through the check the fuzzer runs.

#include "FilterStreamCheck.h"

#include "support/CorpusReplay.h"

TEST(FilterStreamCorpus, EveryCorpusInputReadsOrFailsCleanly)
{
    wextest::replayCorpus(QStringLiteral(FILTERSTREAM_CORPUS), checkFilterStream);
}
