/*
 * Stores the importer the page works on, replacing any earlier one.
 */
#include "exchange/windows/FBaseImpSetup.h"

TFBaseImpSetupWnd::TFBaseImpSetupWnd(QWidget* host) : TFBaseChildWnd(host) {}

void TFBaseImpSetupWnd::SetImportData(IImporditavStuff* importer) { m_importer = Ref<IImporditavStuff>(importer); }
