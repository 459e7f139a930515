#pragma once
// The editor of a regime: its unique name, the weekdays and holidays it works on, its cycle of numbered
// days (each edited in TFTyypGrPaevExWnd, kept in the regime until it is saved) and a month preview of the
// schedule it composes from a chosen start date and cycle day.

#include "forms/base/FBaseData.h"
#include "opf/TDateTime.h"

class IBOGraafikuKoostamine;
class IBOTyypgraafik;
class IBOTyypgraafikuPaev;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeView;
class TDateEdit;
class TGraafikuEelvaade;
class TOrderedMoves;
class TReziimiPaevadModel;

class TFTyypgraafikWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFTyypgraafikWnd(QWidget* host = nullptr, const QUuid& type = {});
    ~TFTyypgraafikWnd() override;

    QUuid GetBOGUID() const override;

    // The check of the day dialog: the day's rules, where a day of a regime not stored yet passes without
    // its regime.
    static void DoValidateTyypGrPaev(TFBaseDataWnd* editor, IBOBase* bo, QString& message, bool& ok);

    // The selected day, or none.
    Ref<IBOTyypgraafikuPaev> GetSelectedDay() const;
    // Composes the preview again from the start date and the chosen first day (nothing without either).
    void RefreshGrPreview();
    // The schedule composed for the preview's month (none before the first composition).
    Ref<IBOGraafikuKoostamine> PreviewSchedule() const;

    QLineEdit* ENimi = nullptr;
    // Monday ... Sunday.
    QCheckBox* ChBNadalapaevad[7] = {};
    QCheckBox* ChBPyhad = nullptr;
    QCheckBox* ChBSoltubPT = nullptr;
    QCheckBox* ChBSkipPyhaVahetus = nullptr;
    QTabWidget* PCRezVaated = nullptr;
    QTreeView* VTGraafik = nullptr;
    TDateEdit* DEGrKuup = nullptr;
    QComboBox* CBPaevad = nullptr;
    TGraafikuEelvaade* GrEelvaade = nullptr;
    QMenu* PopMPaevad = nullptr;

    QAction* ActAddDay = nullptr;
    QAction* ActAddVabaPaev = nullptr;
    QAction* ActDayClone = nullptr;
    QAction* ActEditDay = nullptr;
    QAction* ActDelDay = nullptr;
    QAction* ActDayMoveUp = nullptr;
    QAction* ActDayMoveDown = nullptr;

public slots:
    void ActAddDayExecute();
    void ActAddDayUpdate(QAction* action);
    void ActAddVabaPaevExecute();
    void ActAddVabaPaevUpdate(QAction* action);
    void ActDayCloneExecute();
    void ActDayCloneUpdate(QAction* action);
    void ActEditDayExecute();
    void ActEditDayUpdate(QAction* action);
    void ActDelDayExecute();
    void ActDelDayUpdate(QAction* action);
    void ActDayMoveUpExecute();
    void ActDayMoveUpUpdate(QAction* action);
    void ActDayMoveDownExecute();
    void ActDayMoveDownUpdate(QAction* action);

protected:
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoSetupDefaultBOValues(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    bool DoGUIValidation(IBOBase* bo) override;

private:
    IBOTyypgraafik* graafik() const;
    bool editable() const { return !m_readOnly && graafik(); }
    bool anyWeekday() const;
    // Each day action first writes the window into the regime, so that the day editor sees its flags.
    void collectIntoGraafik();
    // A new day of the regime with the next number (not added).
    Ref<IBOTyypgraafikuPaev> newDay();
    bool editDay(IBOTyypgraafikuPaev* paev);
    // Moves the day of the row by delta places (the shared moves of ordered lists call it).
    void moveDay(int row, int delta);
    // The rows read again (after a day is added or removed), the day selected.
    void VTGraafikStructureChange(IBOBase* select = nullptr);
    void selectDay(IBOBase* paev);
    void ChBSoltubPTClick();
    void ChBPyhadChange();
    void PCRezVaatedChange(int index);

    TReziimiPaevadModel* m_model = nullptr;
    TOrderedMoves* m_moves = nullptr;
    Ref<IBOGraafikuKoostamine> m_koostamine;
    bool m_readOnly = true;
    bool m_showing = false;
};
