#pragma once
// A window that lives on its own or embedded in a host widget of another window (a panel, a page, a
// dialog), with the minute texts of the user's format and the embedding window's say over operations.

#include "forms/base/FBaseForm.h"
#include "opf/BOBase.h"

#include <functional>

class TFBaseChildWnd : public TFBaseFormWnd {
    Q_OBJECT
public:
    // Operation codes the embedding window is asked about.
    enum TOperation : quint8 { opAdd = 1, opChange = 2, opDelete = 3 };
    using TCanPerformHandler = std::function<void(quint8 operation, IBOBase* bo, const QUuid& type, bool& allowed)>;

    // With a host the window is embedded: a borderless child filling the host.
    explicit TFBaseChildWnd(QWidget* host = nullptr);

    QWidget* Host() const { return m_host; }
    QString GetIniSectionName() const override;

    void SetOnCanPerformOperationWithBOHandler(TCanPerformHandler handler) { m_canPerform = std::move(handler); }
    // True without a handler; else what the handler leaves in its allowed flag (starting true).
    bool CanPerformOperationWithBO(quint8 operation, const QUuid& type, IBOBase* bo) const;

    static QString MakeMinsToTimeStr(int minutes);
    // The same for a signed count: "-" before the text of the absolute value.
    static QString FormatMinutes(int minutes);
    static Ref<IBOBase> CreateEmptyBO(const QUuid& type);
    static void SetEnabledState(const QList<QWidget*>& controls, bool enabled);

protected:
    // An embedded window keeps its designed size (its size hint once built) as its minimum, unless the
    // subclass has set a minimum of its own.
    void DoAfterCreate() override;

private:
    QWidget* m_host = nullptr;
    TCanPerformHandler m_canPerform;
};

// The factory of a child window class: a new window embedded in the host.
using TChildWndClass = std::function<TFBaseChildWnd*(QWidget* host)>;

template <class W>
TChildWndClass childWndClass()
{
    return [](QWidget* host) -> TFBaseChildWnd* { return new W(host); };
}
