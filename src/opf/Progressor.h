#pragma once
// Progress reporting of long jobs that run on the user-interface thread: the job moves a bar, shows a
// step text and polls for a cancel request; the sink keeps the window alive by pumping pending events.

#include <QString>
#include <QUuid>

class IProgressor {
public:
    static constexpr QUuid IID{0x42E66720, 0x84D0, 0x4FD9, 0x8E, 0xBB, 0x42, 0x78, 0xA3, 0x29, 0xB1, 0x68};

    virtual ~IProgressor() = default;

    virtual bool GetIsCancelled() const = 0;
    virtual void SetInfoMsg(const QString& text) = 0;
    // Position 0 of max.
    virtual void Setup(int max) = 0;
    // One step on; pumps events now and then.
    virtual void StepIt() = 0;
    // n steps on; pumps events now and then.
    virtual void JumpIt(int n) = 0;
};

// The cancel flag and the pumping rhythm shared by every sink; the bar itself is the subclass's.
// A sink without an info text place accepts SetInfoMsg and does nothing.
class TBaseProgressor : public IProgressor {
public:
    // Quiet calls between two pumps.
    static constexpr int PumpInterval = 20;

    // A stop signal to the program cancels too.
    bool GetIsCancelled() const override;
    void SetInfoMsg(const QString& text) override;

    // Set by the sink's owner (the cancel button); the sink never clears it itself.
    void SetIsCancelled(bool value) { m_cancelled = value; }

    // The first call and every 21st after it run all pending events and sleep 1 ms; the job's window
    // (its cancel button included) runs inside this call.
    void ProccessMessages();

private:
    bool m_cancelled = false;
    int m_countdown = 0;
};
