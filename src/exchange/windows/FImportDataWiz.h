#pragma once
// "Impordi...": the import wizard. The first page names the kind of objects and the source file; the second
// hosts the source's setup page, chosen by the file's extension, which collects the rows into a new importer of
// the kind; the last lists every collected row for the user to tick, mend and import. The ticked rows are
// stored through the import carrier in one transaction, in a progress dialog whose "Katkesta" stores nothing.

#include "domain/BOImport.h"
#include "exchange/windows/FBaseImpSetup.h"
#include "exchange/windows/FBaseImportWiz.h"
#include "exchange/windows/FImpFinalSelection.h"
#include "forms/base/FBaseData.h"

#include <QPointer>

#include <functional>

class QComboBox;
class QPushButton;

class TFImportDataWizDlgWnd : public TFBaseImpDataWizDlgWnd {
    Q_OBJECT
public:
    explicit TFImportDataWizDlgWnd(QWidget* parent = nullptr);
    ~TFImportDataWizDlgWnd() override;

    // The wizard shown modally; its result.
    static int ShowImportDataWiz(QWidget* parent = nullptr);

    // The kind of the chosen line of the kind combo; ilUnknown when none is chosen.
    TImpordiLiik GetObjektiLiik() const;
    // The source format of the file's extension (in any case of letters): 1 for .csv and .tsv, 2 for .xml, 3 for
    // the database files (.mdb, .accdb, .xls, .xlsx, .dbf, .txt), 0 for any other.
    static int GetImportFormat(const QString& fileName);
    int GetImportFormat() const { return GetImportFormat(GetSourceFileName()); }
    // The editor that mends a row of the kind (none for absences, projects and door-log lines) and the row
    // list's columns of the kind; type is the importer's object type.
    static TDataWndClass GetEditorWndClass(TImpordiLiik kind, const QUuid& type);
    static QString GetFinalListColumns(TImpordiLiik kind);

    QComboBox* CBObject() const { return m_cbObject; }
    QWizardPage* WPImpSetup() const { return m_wpImpSetup; }
    QPushButton* BtnIgnoreeri() const { return m_btnIgnoreeri; }
    IImporditavStuff* Importer() const { return m_importer.get(); }
    TFBaseImpSetupWnd* SetupWnd() const { return m_setupWnd; }
    TFImpFinalSelectionWnd* FinalSelectionWnd() const { return m_finalSelection; }

    // A Finish this soon after the rows were collected is taken for the second click of a double click on Next.
    static constexpr qint64 FinishGuardMs = 3000;
    // The monotonic millisecond clock of that guard (tests put in their own; none: the steady clock).
    static void SetClock(std::function<qint64()> clock);

    bool CanFinish() override;
    void DoEnterSavePage() override;

protected:
    bool ValidatePage(int id) override;
    // The setup page of the source format in the host (format 1 the CSV page, 3 the database-file page); none for
    // a format that has no page.
    virtual TFBaseImpSetupWnd* CreateSetupWnd(int format, QWidget* host);

private:
    bool leaveEsileht();
    bool leaveImpSetup();
    // The kind or the file changed: the importer and both pages go, the next page starts afresh.
    void dropImport();
    void importi();

    QComboBox* m_cbObject = nullptr;
    QWizardPage* m_wpImpSetup = nullptr;
    QPushButton* m_btnIgnoreeri = nullptr;
    Ref<IImporditavStuff> m_importer;
    QPointer<TFBaseImpSetupWnd> m_setupWnd;
    QPointer<TFImpFinalSelectionWnd> m_finalSelection;
    qint64 m_kogutud = 0;  // the clock when the rows were collected
};
