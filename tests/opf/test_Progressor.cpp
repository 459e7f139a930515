#include "opf/Progressor.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sink whose bar is a counter, so that the rhythm of the shared base shows without a window.
class CountingSink : public TBaseProgressor {
public:
    void Setup(int max) override
    {
        maximum = max;
        position = 0;
    }
    void StepIt() override
    {
        ++position;
        ProccessMessages();
    }
    void JumpIt(int n) override
    {
        position += n;
        ProccessMessages();
    }

    int maximum = -1;
    int position = -1;
};

// Posts an event before every call of the job; an event notes the call during which it finally ran,
// so the distinct notes are the calls that pumped.
class PumpRecorder {
public:
    void beginCall()
    {
        ++m_call;
        QMetaObject::invokeMethod(&m_context, [this] { note(m_call); }, Qt::QueuedConnection);
    }
    std::vector<int> pumpingCalls() const { return m_pumpingCalls; }

private:
    void note(int call)
    {
        if (m_pumpingCalls.empty() || m_pumpingCalls.back() != call)
            m_pumpingCalls.push_back(call);
    }

    QObject m_context;  // events still pending when it goes are discarded with it
    int m_call = 0;
    std::vector<int> m_pumpingCalls;
};

TEST(Progressor, InterfaceGuid)
{
    EXPECT_EQ(IProgressor::IID, QUuid(QStringLiteral("{42E66720-84D0-4FD9-8EBB-4278A329B168}")));
}

TEST(Progressor, PumpsOnTheFirstStepAndThenEvery21st)
{
    CountingSink sink;
    sink.Setup(100);
    PumpRecorder recorder;
    for (int i = 0; i < 100; ++i) {
        recorder.beginCall();
        sink.StepIt();
    }
    EXPECT_EQ(recorder.pumpingCalls(), (std::vector<int>{1, 22, 43, 64, 85}));
    EXPECT_EQ(sink.position, 100);
    EXPECT_EQ(sink.maximum, 100);
}

TEST(Progressor, JumpsShareTheRhythmOfSteps)
{
    CountingSink sink;
    sink.Setup(1000);
    PumpRecorder recorder;
    for (int i = 0; i < 44; ++i) {
        recorder.beginCall();
        if (i % 2 == 0)
            sink.JumpIt(5);
        else
            sink.StepIt();
    }
    EXPECT_EQ(recorder.pumpingCalls(), (std::vector<int>{1, 22, 43}));
    EXPECT_EQ(sink.position, 22 * 5 + 22);
}

TEST(Progressor, CancelButtonRunsInsideTheJobsPump)
{
    CountingSink sink;
    QObject button;
    const int total = 100;
    sink.Setup(total);
    int steps = 0;
    for (int i = 0; i < total && !sink.GetIsCancelled(); ++i) {
        // The user presses cancel while the third step runs; the job sees it after the next pump.
        if (i == 2)
            QMetaObject::invokeMethod(&button, [&sink] { sink.SetIsCancelled(true); }, Qt::QueuedConnection);
        sink.StepIt();
        ++steps;
    }
    EXPECT_EQ(steps, 22);
    EXPECT_TRUE(sink.GetIsCancelled());
}

TEST(Progressor, OnlyTheOwnerClearsTheCancelFlag)
{
    CountingSink sink;
    EXPECT_FALSE(sink.GetIsCancelled());
    sink.SetIsCancelled(true);
    sink.Setup(10);
    sink.StepIt();
    sink.JumpIt(3);
    sink.SetInfoMsg(QStringLiteral("Graafikute genereerimine (10)"));
    EXPECT_TRUE(sink.GetIsCancelled());
    sink.SetIsCancelled(false);
    EXPECT_FALSE(sink.GetIsCancelled());
}

TEST(Progressor, InfoTextWithoutAPlaceIsAcceptedAndDoesNotPump)
{
    CountingSink sink;
    QObject context;
    bool ran = false;
    QMetaObject::invokeMethod(&context, [&ran] { ran = true; }, Qt::QueuedConnection);
    sink.SetInfoMsg(QStringLiteral("Töölepingute loendamine..."));
    EXPECT_FALSE(ran);
    sink.StepIt();
    EXPECT_TRUE(ran);
}

}  // namespace
