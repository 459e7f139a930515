#pragma once
// "Impordi töötajate andmed Kelmo failist" / "Impordi puudumised Kelmo failist": the personnel product's export
// file (plain, or inside a zip archive) read and fed through the importers. One dialog imports once; the rows
// it left out are listed with their reasons.

#include "forms/base/FBaseDlg.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TProgressorJvXPPrgBar;

class TFImpKelmoFailDlgWnd : public TFBaseDlgWnd {
    Q_OBJECT
public:
    enum class TReziim { Isikud, Puudumised };
    // The file dialog: title and filter in, the chosen file out (empty: given up).
    using TFailiValik = std::function<QString(const QString& title, const QString& filter)>;
    // The archive's password (nothing: given up).
    using TParooliKysija = std::function<std::optional<QString>()>;

    explicit TFImpKelmoFailDlgWnd(TReziim reziim, QWidget* parent = nullptr);
    ~TFImpKelmoFailDlgWnd() override;

    // The persons file: 20 columns; the dialog shown modally, its result returned.
    static int ImpordiIsikud(QWidget* parent = nullptr);
    // The absences file: 6 columns.
    static int ImpordiPuudumised(QWidget* parent = nullptr);

    QLineEdit* EAndmefail() const { return m_eAndmefail; }
    QToolButton* BtnAndmefail() const { return m_btnAndmefail; }
    QPushButton* BtnOK() const { return m_btnOK; }
    QPushButton* BtnCancel() const { return m_btnCancel; }
    QLabel* LabInfo() const { return m_labInfo; }
    QLabel* LabAmetid() const { return m_labAmetid; }
    QLabel* LabOsakonnad() const { return m_labOsakonnad; }
    QLabel* LabAllyksused() const { return m_labAllyksused; }
    QLabel* LabIsikud() const { return m_labIsikud; }
    QLabel* LabLepingud() const { return m_labLepingud; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    // The rows left out, with their reasons; hidden while there are none.
    QPlainTextEdit* MVahelejaetud() const { return m_mVahelejaetud; }

    static const QString FailiFilter;
    void SetFailiValik(TFailiValik valik) { m_failiValik = std::move(valik); }
    void SetParooliKysija(TParooliKysija kysija) { m_parooliKysija = std::move(kysija); }

    // "Impordi": checks the file and runs the mode's import.
    void BtnOKClick();
    void BtnCancelClick();
    void EAndmefailChange();
    void BtnAndmefailClick();

protected:
    void DoSetFormLanguage(TUILanguage language) override;
    bool FormCloseQuery() override;
    // Escape: stops a running import; after the import it closes with OK, as "Sulge" does.
    void reject() override;

private:
    // Finds and checks the file's text (the mode's columns); raises the refusal.
    QStringList InitImpDlg();
    void impordi();
    std::optional<QString> kysiParooli();

    TReziim m_reziim;
    QLineEdit* m_eAndmefail = nullptr;
    QLabel* m_labAndmefail = nullptr;
    QToolButton* m_btnAndmefail = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labInfo = nullptr;
    QLabel* m_labAmetid = nullptr;
    QLabel* m_labOsakonnad = nullptr;
    QLabel* m_labAllyksused = nullptr;
    QLabel* m_labIsikud = nullptr;
    QLabel* m_labLepingud = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_mVahelejaetud = nullptr;
    std::unique_ptr<TProgressorJvXPPrgBar> m_progressor;
    TFailiValik m_failiValik;
    TParooliKysija m_parooliKysija;
    bool m_tootab = false;  // the import runs
    bool m_lopetatud = false;  // the import ended: "Sulge" gives OK
};
