/*
 * Translates between a format string and a list of six name parts, where ticks say which parts are
 * used and rows say in what order. Setting a format and picking a quick choice both go through
 * rebuild, which fills the list; GetFormatString reads the list back, so the list is the one place
 * the choice is held. Each row carries its part number as user data, and the number, not the
 * caption or the row, links it to the placeholder, the sample and the translated caption. Ticking
 * or moving a row refreshes the preview.
 */
#include "forms/editors/FBuildToolineFormat.h"

#include "forms/base/EnglishTexts.h"
#include "forms/pickers/FSelOrderedSet.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TNamePart {
    const char* name;
    const char* sample;
};

// The index is the number in the placeholder, so "%3:s" means "Kood". Reordering the entries would
// change the meaning of existing format strings, and each of the ItemCount places needs an entry
// because the loops read them all.
constexpr TNamePart NameParts[TFBuildToolineFormatDlgWnd::ItemCount] = {
    {"Eesnimi", "Mari"},
    {"Perenimi", "Maasikas"},
    {"Isikukood", "48001010001"},
    {"Kood", "T0042"},
    {"Allüksus", "Pagariosakond"},
    {"Amet", "Kondiiter"},
};

// The argument replaces just "%1" and the first percent sign stays: part 3 gives "%3:s".
QString placeholder(int part) { return QStringLiteral("%%1:s").arg(part); }

// The caption is also the key for its English text, so a changed caption needs the same change in
// nameFormatTexts.
struct TQuickChoice {
    const char* caption;
    const char* format;
};

constexpr TQuickChoice QuickChoices[] = {
    {"Eesnimi Perenimi", "%0:s %1:s"},
    {"Perenimi Eesnimi", "%1:s %0:s"},
    {"Eesnimi Perenimi Kood", "%0:s %1:s %3:s"},
    {"Kood Perenimi Eesnimi", "%3:s %1:s %0:s"},
};

// The keys are the Estonian texts exactly as the window, NameParts and QuickChoices write them.
// The table is built once, at the first call.
const TEnglishTexts& nameFormatTexts()
{
    static const TEnglishTexts texts{
        {QStringLiteral("Töölise identifitseerimine"), QStringLiteral("Employee identification")},
        {QStringLiteral("Liiguta üles"), QStringLiteral("Move up")},
        {QStringLiteral("Liiguta elementi ühe positsiooni võrra ülespoole"), QStringLiteral("Move the item up by one place")},
        {QStringLiteral("Liiguta alla"), QStringLiteral("Move down")},
        {QStringLiteral("Liiguta elementi ühe positsiooni võrra allapoole"),
         QStringLiteral("Move the item down by one place")},
        {QStringLiteral("Kiirvalikud"), QStringLiteral("Quick choices")},
        {QStringLiteral("Vali eeldefineeritud formaatide hulgast"), QStringLiteral("Choose one of the usual formats")},
        // the name parts, alone and in the quick choices
        {QStringLiteral("Eesnimi"), QStringLiteral("First name")},
        {QStringLiteral("Perenimi"), QStringLiteral("Last name")},
        {QStringLiteral("Isikukood"), QStringLiteral("ID code")},
        {QStringLiteral("Kood"), QStringLiteral("Code")},
        {QStringLiteral("Allüksus"), QStringLiteral("Department")},
        {QStringLiteral("Amet"), QStringLiteral("Position")},
        {QStringLiteral("Eesnimi Perenimi"), QStringLiteral("First name Last name")},
        {QStringLiteral("Perenimi Eesnimi"), QStringLiteral("Last name First name")},
        {QStringLiteral("Eesnimi Perenimi Kood"), QStringLiteral("First name Last name Code")},
        {QStringLiteral("Kood Perenimi Eesnimi"), QStringLiteral("Code Last name First name")},
    };
    return texts;
}

QString partCaption(int part) { return InUILanguage(nameFormatTexts(), QString::fromUtf8(NameParts[part].name)); }

}  // namespace

TFBuildToolineFormatDlgWnd::TFBuildToolineFormatDlgWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Töölise identifitseerimine"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_up = NewHintedAction(QStringLiteral("ActMoveUp"), QStringLiteral("Liiguta üles"),
                      QStringLiteral("Liiguta elementi ühe positsiooni võrra ülespoole"), this);
    m_down = NewHintedAction(QStringLiteral("ActMoveDown"), QStringLiteral("Liiguta alla"),
                        QStringLiteral("Liiguta elementi ühe positsiooni võrra allapoole"), this);
    AddOwnActions({m_up, m_down});

    auto* layout = new QVBoxLayout(ClientArea());
    auto* toolbar = new QToolBar(ClientArea());
    toolbar->addAction(m_up);
    toolbar->addAction(m_down);
    m_quick = new QMenu(this);
    m_quick->setObjectName(QStringLiteral("PopMKiirvalikud"));
    for (const TQuickChoice& choice : QuickChoices) {
        // The lambda keeps its own copy of the format, as it runs long after the loop has ended.
        const QString format = QString::fromLatin1(choice.format);
        m_quick->addAction(QString::fromUtf8(choice.caption), this, [this, format] { rebuild(format); });
    }
    QAction* quickAction = NewHintedAction(QStringLiteral("ActKiirvalikud"), QStringLiteral("Kiirvalikud"),
                                           QStringLiteral("Vali eeldefineeritud formaatide hulgast"), this);
    quickAction->setMenu(m_quick);
    auto* quickButton = new QToolButton(toolbar);
    quickButton->setObjectName(QStringLiteral("ToolBtnKiirvalikud"));
    quickButton->setDefaultAction(quickAction);
    // A click opens the menu at once; the action has no work of its own here.
    quickButton->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(quickButton);
    layout->addWidget(toolbar);

    m_items = new QListWidget(ClientArea());
    m_items->setObjectName(QStringLiteral("VTItems"));
    layout->addWidget(m_items, 1);
    m_preview = new QLabel(ClientArea());
    m_preview->setObjectName(QStringLiteral("LabPreview"));
    layout->addWidget(m_preview);
    connect(m_items, &QListWidget::itemChanged, this, [this] { updatePreview(); });
    // The list and the preview label must exist by now, because rebuild fills both. An empty
    // format lists all six parts unticked in their numbered order.
    rebuild(QString());
}

void TFBuildToolineFormatDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    PutEnglishTexts(this, nameFormatTexts());
    // The rows were captioned in the constructor, so they are captioned again here. Just the text
    // changes; the part numbers, ticks and order stay.
    for (int row = 0; row < m_items->count(); ++row)
        m_items->item(row)->setText(partCaption(m_items->item(row)->data(Qt::UserRole).toInt()));
}

void TFBuildToolineFormatDlgWnd::SetFormatString(const QString& format) { rebuild(format); }

void TFBuildToolineFormatDlgWnd::rebuild(const QString& format)
{
    // The order starts with the parts the format names, each at its first occurrence; numbers from
    // 6 up are skipped. The rest follow by number, so that every part can be ticked: "%3:s %1:s
    // %0:s" gives 3, 1, 0, 2, 4, 5 with the first three ticked. Other text between the
    // placeholders is not kept, so "%1:s, %0:s" is read back as "%1:s %0:s".
    QList<int> order;
    static const QRegularExpression named(QStringLiteral("%(\\d)"));
    for (auto it = named.globalMatch(format); it.hasNext();) {
        const int part = it.next().captured(1).toInt();
        if (part < ItemCount && !order.contains(part))
            order << part;
    }
    for (int part = 0; part < ItemCount; ++part)
        if (!order.contains(part))
            order << part;

    // Each item joins the list before its data and tick are set, so without the blocker every
    // setting would refresh the preview from a half-built list. The call at the end does it once.
    const QSignalBlocker quiet(m_items);
    m_items->clear();
    for (int part : order) {
        auto* item = new QListWidgetItem(partCaption(part), m_items);
        item->setData(Qt::UserRole, part);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A tick needs the whole placeholder with ":s", while the order above looks just at the
        // percent sign and digit.
        item->setCheckState(format.contains(placeholder(part)) ? Qt::Checked : Qt::Unchecked);
    }
    m_items->setCurrentRow(0);
    updatePreview();
}

QString TFBuildToolineFormatDlgWnd::GetFormatString() const
{
    QString format;
    for (int row = 0; row < m_items->count(); ++row)
        if (m_items->item(row)->checkState() == Qt::Checked)
            format += placeholder(m_items->item(row)->data(Qt::UserRole).toInt()) + u' ';
    // Each part adds a blank after itself and the last one is cut off here: rows 3 and 1 ticked
    // give "%3:s %1:s". With nothing ticked the result is empty, which ActBtnOKUpdate relies on.
    return format.trimmed();
}

void TFBuildToolineFormatDlgWnd::updatePreview()
{
    QString preview;
    for (int row = 0; row < m_items->count(); ++row)
        if (m_items->item(row)->checkState() == Qt::Checked)
            preview += QString::fromUtf8(NameParts[m_items->item(row)->data(Qt::UserRole).toInt()].sample) + u' ';
    // Built like the format string, with samples in place of placeholders, so both show the same
    // parts in the same order.
    m_preview->setText(preview);
}

// At least one part must be ticked, so the dialog's OK cannot hand over an empty format.
void TFBuildToolineFormatDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(!GetFormatString().isEmpty()); }

void TFBuildToolineFormatDlgWnd::ActMoveUpExecute()
{
    // The itemChanged signal tells of an item's data, not of its place, so a move has to refresh
    // the preview itself.
    if (MoveListRow(m_items, -1))
        updatePreview();
}

void TFBuildToolineFormatDlgWnd::ActMoveUpUpdate(QAction* action) { action->setEnabled(CanMoveListRow(m_items, -1)); }

void TFBuildToolineFormatDlgWnd::ActMoveDownExecute()
{
    if (MoveListRow(m_items, 1))
        updatePreview();
}

void TFBuildToolineFormatDlgWnd::ActMoveDownUpdate(QAction* action) { action->setEnabled(CanMoveListRow(m_items, 1)); }
