// The import-text fuzzer's corpus through the check the fuzzer runs.

#include "ImportTextsCheck.h"

#include "support/CorpusReplay.h"

TEST(ImportTextsCorpus, EveryCorpusInputEndsInAValueOrTheRowsError)
{
    wextest::replayCorpus(QStringLiteral(IMPORT_TEXTS_CORPUS), checkImportTexts);
}
