#pragma once
// The base of the child windows on the import wizards' pages: it holds the importer the page works on. The
// wizard gives a new page the source file first (SetSourceFile), then the importer (SetImportData); leaving
// the page it asks the page to collect the source's rows into the importer (CollectData).

#include "domain/BOImport.h"
#include "forms/base/FBaseChild.h"

class TFBaseImpSetupWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFBaseImpSetupWnd(QWidget* host = nullptr);

    // Keeps the importer (none: the page has no importer any more).
    virtual void SetImportData(IImporditavStuff* importer);
    // Collects the source's rows into the importer; false keeps the page (the page has said why).
    virtual bool CollectData() = 0;
    virtual void SetSourceFile(const QString& fileName) = 0;

    IImporditavStuff* ImportData() const { return m_importer.get(); }

private:
    Ref<IImporditavStuff> m_importer;
};
