/*
 * Drives a TProgressorJvXPPrgBar the way a long job does and reads the results back from the real
 * QProgressBar and QLabel given to it. The fixture builds a shown window whose cancel button sets
 * the sink's cancelled flag, so a click can be followed from the event queue to the job's loop
 * condition. Setup sets the range first, and the steps and jumps after it are counted within that
 * range. The last two tests do without the fixture, to cover a sink with no label and one whose
 * widgets are deleted before it.
 */
#include "forms/base/ProgressorPrgBar.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Destroying a QObject also removes it as an event filter, so a counter declared in a block
    // stops counting where the block ends.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

// A progress window as the dialog lays it out: info label over the bar, cancel button below.
class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        label = new QLabel(window.get());
        bar = new QProgressBar(window.get());
        cancel = new QPushButton(QStringLiteral("Katkesta"), window.get());
        layout->addWidget(label);
        layout->addWidget(bar);
        layout->addWidget(cancel);
        sink = std::make_unique<TProgressorJvXPPrgBar>(bar, label);
        QObject::connect(cancel, &QPushButton::clicked, window.get(), [this] { sink->SetIsCancelled(true); });
        window->show();
    }

    // The window owns the label, bar and button as its children, so the raw pointers hold only
    // while it lives. Members are destroyed in reverse order, so the sink goes before the widgets
    // it was given.
    std::unique_ptr<QWidget> window;
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancel = nullptr;
    std::unique_ptr<TProgressorJvXPPrgBar> sink;
};

TEST_F(ProgressWindow, BarAndLabelShowWhatTheJobSets)
{
    sink->SetInfoMsg(QStringLiteral("Töölepingute loendamine..."));
    EXPECT_EQ(label->text(), QStringLiteral("Töölepingute loendamine..."));

    sink->Setup(40);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 0);

    sink->StepIt();
    sink->StepIt();
    EXPECT_EQ(bar->value(), 2);
    sink->JumpIt(10);
    EXPECT_EQ(bar->value(), 12);

    sink->SetInfoMsg(QStringLiteral("Graafikute genereerimine (40)"));
    EXPECT_EQ(label->text(), QStringLiteral("Graafikute genereerimine (40)"));
}

TEST_F(ProgressWindow, RepaintsAtOnceEvenWhenNoEventsArePumped)
{
    // So many steps that one step changes neither the percentage nor the drawn chunk.
    sink->Setup(1000000);
    sink->StepIt();  // the first step pumps; the next twenty do not
    {
        PaintCounter barPaints(bar);
        sink->StepIt();
        EXPECT_GE(barPaints.count, 1);
    }
    {
        PaintCounter barPaints(bar);
        sink->JumpIt(3);
        EXPECT_GE(barPaints.count, 1);
    }
    {
        PaintCounter windowPaints(window.get());
        sink->SetInfoMsg(QStringLiteral("Tere"));
        EXPECT_GE(windowPaints.count, 1);
    }
}

TEST_F(ProgressWindow, SetupStartsOverAndTheBarStaysInItsRange)
{
    sink->Setup(5);
    sink->JumpIt(4);
    // 4 + 4 is 8, past the maximum of 5. QProgressBar ignores a value outside its range, so
    // handing it 8 unchanged would leave the bar at 4, not at the expected 5.
    sink->JumpIt(4);
    EXPECT_EQ(bar->value(), 5);
    sink->StepIt();
    EXPECT_EQ(bar->value(), 5);

    sink->Setup(3);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    sink->JumpIt(-10);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ProgressWindow, NothingToDoShowsAnEmptyBarNotABusyOne)
{
    sink->Setup(0);
    EXPECT_EQ(bar->value(), 0);
    // QProgressBar draws a busy indicator when minimum and maximum are both 0, so an empty job
    // still needs a range above zero.
    EXPECT_GT(bar->maximum(), bar->minimum());
}

TEST_F(ProgressWindow, CancelButtonIsSeenByTheJobBetweenSteps)
{
    sink->Setup(100);
    int steps = 0;
    for (int i = 0; i < 100 && !sink->GetIsCancelled(); ++i) {
        // Queued, so the click waits for the event loop; a direct call would set the flag before
        // the first step had begun.
        if (i == 0)
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        sink->StepIt();
        ++steps;
    }
    // The click runs inside the first step's pump; the job stops before its second step.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(sink->GetIsCancelled());
    EXPECT_EQ(bar->value(), 1);
}

TEST(ProgressorPrgBar, WithoutALabelTheInfoTextIsDropped)
{
    QProgressBar bar;
    TProgressorJvXPPrgBar sink(&bar);
    sink.SetInfoMsg(QStringLiteral("Lisatasude salvestamine..."));
    sink.Setup(2);
    sink.StepIt();
    EXPECT_EQ(bar.value(), 1);
}

TEST(ProgressorPrgBar, OutlivingItsWidgetsIsHarmless)
{
    auto bar = std::make_unique<QProgressBar>();
    auto label = std::make_unique<QLabel>();
    TProgressorJvXPPrgBar sink(bar.get(), label.get());
    // Both widgets go while the sink still exists, so every call below runs without them.
    bar.reset();
    label.reset();
    sink.Setup(3);
    sink.StepIt();
    sink.JumpIt(2);
    sink.SetInfoMsg(QStringLiteral("x"));
    EXPECT_FALSE(sink.GetIsCancelled());
}

}  // namespace
