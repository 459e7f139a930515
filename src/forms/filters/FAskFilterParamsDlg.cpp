/*
 * Builds one input row per condition that needs a value, picking the editor by the condition's
 * property, and passes the answers back only as a complete set. The constructor copies the
 * caller's array and DoBuildControls fills the editors from that copy. On OK, readRow brings each
 * editor's content back into the copy, and the caller's array is written after every row has
 * passed the check. The condition array, its copy and the editor list share one index, so a
 * condition without a row keeps an empty slot.
 */
#include "forms/filters/FAskFilterParamsDlg.h"

#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "forms/base/FBaseForm.h"
#include "forms/filters/FilterBuildTables.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/uAppUtils.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

// The two null tests carry their whole meaning in the operation, so there is no value to ask for.
bool hasRow(const TFilterItemInfo& item) { return item.Op != foNULL && item.Op != foNotNULL; }

QString labelText(const TFilterItemInfo& item)
{
    // The ampersand makes the first letter of the name a keyboard shortcut, which works through
    // the buddy set in DoBuildControls.
    return u'&' + item.ParamName + u' ' + FilterItemOpText[item.Op];
}

// A duration as the row shows it: in hours and minutes without the leading zero of the hours.
QString durationText(const TFilterValue& value)
{
    if (isNullValue(value))
        return {};
    QString text = MinsToTimeStr(filterValueInt(value), FormTimeFormat());
    // Drops one leading zero when the second character is not the colon: "08:30" becomes "8:30"
    // and "00:45" becomes "0:45", while "0:45" and "10:00" stay as they are.
    if (FormTimeFormat() == tsTime && text.size() > 1 && text[1] != u':' && text.startsWith(u'0'))
        text.remove(0, 1);
    return text;
}

QString realText(const TFilterValue& value)
{
    // Takes a double, a Currency or an integer; a value of another kind, null included, gives an
    // empty text. 7.5 is shown as "7,5" where the decimal separator is a comma.
    double d = 0;
    if (const auto* v = std::get_if<double>(&value))
        d = *v;
    else if (const auto* c = std::get_if<Currency>(&value))
        d = c->toDouble();
    else if (std::holds_alternative<qint32>(value))
        d = filterValueInt(value);
    else
        return {};
    return QString::number(d, 'g', 10).replace(u'.', DecimalSeparator());
}

bool isMissing(const TFilterValue& value)
{
    // Null and an empty string count as missing. A number does not, so an entered 0 is a valid
    // answer.
    return isNullValue(value) || (std::holds_alternative<QString>(value) && filterValueStr(value).isEmpty());
}

}  // namespace

// m_parameters is a reference, so the caller's array must outlive the dialog and keep its size.
// m_editors starts with a null for every condition, and only conditions that get a row replace it.
TFAskFilterParamsDlgWnd::TFAskFilterParamsDlgWnd(TFilterItemInfoArray& parameters, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_parameters(parameters), m_values(parameters), m_editors(parameters.size(), nullptr)
{
    setWindowTitle(QStringLiteral("Parameetrite väärtused"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    resize(327, 226);
    DoBuildControls();
}

QLabel* TFAskFilterParamsDlgWnd::Label(int index) const
{
    QWidget* editor = Editor(index);
    if (!editor)
        return nullptr;
    // The label is found through its buddy link, so no second list has to be kept in step with
    // m_editors.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == editor)
            return label;
    return nullptr;
}

void TFAskFilterParamsDlgWnd::DoBuildControls()
{
    // The widest text, measured without the ampersand, sets both the label column and the width of
    // the dialog.
    int labelWidth = 0;
    for (const TFilterItemInfo& item : m_values)
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(item.ParamName + u' ' + FilterItemOpText[item.Op]));

    auto* grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(8, 16, 14, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const TFilterItemInfo& item = m_values[i];
        // Skipping does not advance row, so the grid has no gaps, while i goes on naming the
        // condition.
        if (!hasRow(item))
            continue;
        QWidget* editor = nullptr;
        bool wide = false;
        const TQFIProperty p = item.Prop;
        if (isObjectValueProp(p)) {
            auto* picker = new TPickerEdit(ClientArea());
            picker->SetPickType(GetPropBOGUID(p), false);
            // Giving up the pick empties the row.
            picker->SetClearOnCancel(true);
            picker->SetObject(filterValueBO(item.Value));
            editor = picker;
            wide = true;
        } else if (p == fipToodeArv || p == fipYleHPer) {
            auto* spin = new QSpinBox(ClientArea());
            // The spin box limits what it shows to 0 to 12, so a stored 15 would appear as 12. Its
            // row always yields a number and can never be reported as missing.
            spin->setRange(0, 12);
            spin->setAlignment(Qt::AlignCenter);
            spin->setValue(filterValueInt(item.Value));
            editor = spin;
        } else if (p == fipKestus || p == fipNormHPaev) {
            // Hours and minutes without a leading zero; the other formats as the user types durations.
            auto* edit = FormTimeFormat() == tsTime ? new TMaskEdit(QStringLiteral("(0|[1-9]+\\d*)(:[0-5]\\d)?"), ClientArea())
                                                    : new TMaskEdit(TMaskEdit::mkDuration, ClientArea());
            // The hours and minutes mask accepts "8:30", "0:45" and "8" but not "08:30", which is
            // why durationText removes the leading zero.
            edit->setText(durationText(item.Value));
            editor = edit;
        } else if (p == fipKoormus) {
            auto* edit = new TMaskEdit(FilterValueMask(p), ClientArea());
            edit->setText(realText(item.Value));
            editor = edit;
        } else if (p == fipIsikukood || p == fipUkseKaart) {
            auto* edit = new TMaskEdit(FilterValueMask(p), ClientArea());
            edit->setText(filterValueStr(item.Value));
            editor = edit;
        } else if (p == fipNormHLiik || p == fipYleHAlgKuu) {
            auto* list = new QComboBox(ClientArea());
            list->setMaxVisibleItems(12);
            if (p == fipNormHLiik) {
                list->addItems(NormtundideLiikCaptions());
                // The stored number is the position in the list. Index -1 leaves the box without a
                // choice, which keeps a null value apart from the first entry, number 0.
                list->setCurrentIndex(isNullValue(item.Value) ? -1 : filterValueInt(item.Value));
            } else {
                for (int month = 1; month <= 12; ++month)
                    list->addItem(LongMonthName(month));
                // Months are stored from 1 and listed from 0: month 3 selects index 2. readRow
                // adds the 1 back.
                list->setCurrentIndex(isNullValue(item.Value) ? -1 : filterValueInt(item.Value) - 1);
            }
            editor = list;
            wide = true;
        }
        // The slot in m_editors stays null, so OK neither checks this condition nor writes to it.
        if (!editor)
            continue;  // a property no saved filter asks for
        editor->setObjectName(QStringLiteral("EParam%1").arg(i));
        editor->setProperty("tag", static_cast<int>(i));
        if (!wide)
            editor->setFixedWidth(100);
        auto* label = new QLabel(labelText(item), ClientArea());
        label->setBuddy(editor);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignBottom);
        grid->addWidget(editor, row, 1, wide ? Qt::Alignment() : Qt::AlignLeft);
        // The client area owns the editor as its parent; this list only refers to it.
        m_editors[i] = editor;
        ++row;
    }
    // The empty row below the last one takes the spare height, so the editors stay together at the
    // top when the dialog grows.
    grid->setRowStretch(row, 1);
    // Each row counts as the font height plus 16: with a font height of 16, three rows take 3 * 32
    // = 96 pixels.
    resize(labelWidth + 216, ButtonPanel()->height() + 16 + row * (fontMetrics().height() + 16) + 30);
}

void TFAskFilterParamsDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    // The size at first show becomes the lower limit; the user can enlarge the dialog but not
    // shrink it below its rows.
    setMinimumSize(size());
}

void TFAskFilterParamsDlgWnd::readRow(std::size_t index)
{
    // The editor's class decides how the value is read, so a new kind of editor in DoBuildControls
    // needs a branch here too. Without one the copy would keep its old value.
    QWidget* editor = m_editors[index];
    TFilterItemInfo& item = m_values[index];
    const TQFIProperty p = item.Prop;
    if (auto* picker = qobject_cast<TPickerEdit*>(editor)) {
        item.Value = picker->Object() ? TFilterValue(picker->Object()) : TFilterValue();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        item.Value = static_cast<qint32>(spin->value());
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const int i = list->currentIndex();
        // Reverses the mapping of DoBuildControls: index 2 is stored as 3 for the month property
        // and as 2 for the other list. No choice becomes null, which OK then reports.
        item.Value = i < 0 ? TFilterValue() : TFilterValue(static_cast<qint32>(p == fipYleHAlgKuu ? i + 1 : i));
    } else if (auto* edit = qobject_cast<TMaskEdit*>(editor)) {
        item.Value = FilterValueOfText(p, edit);
    }
}

void TFAskFilterParamsDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

void TFAskFilterParamsDlgWnd::ActBtnOKExecute()
{
    // The first pass reads every row before judging, so one message names all the missing
    // parameters. It touches only the dialog's copy, and returning early leaves the dialog open
    // with the entries in place.
    QString missing;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (!m_editors[i])
            continue;
        readRow(i);
        if (isMissing(m_values[i].Value))
            missing += QStringLiteral("\r\n\t") + m_values[i].ParamName;
    }
    if (!missing.isEmpty()) {
        ShowErrorMsg(QStringLiteral("Kõikide parameetrite väärtused peavad olema sisestatud!\r\nPalun sisesta parameetrid")
                         + missing,
                     this);
        return;
    }
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (!m_editors[i])
            continue;
        // The value goes in before the description is made, because the description is built from
        // the caller's item itself.
        m_parameters[i].Value = m_values[i].Value;
        m_parameters[i].Description = GetFilterItemDescription(m_parameters[i]);
    }
    TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

void InstallFilterParamsDlg()
{
    // The answer is true only for an accepted dialog. After a cancel the array holds what it held
    // before the question.
    SetFilterParamAsker([](TFilterItemInfoArray& parameters) {
        TFAskFilterParamsDlgWnd dlg(parameters);
        return dlg.exec() == QDialog::Accepted;
    });
}
