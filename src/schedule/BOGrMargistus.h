#pragma once
// A schedule marking: a colour and a stored condition over schedule items. The month window paints the
// items that match; input routines test their activity conditions through an unnamed marking.

#include "opf/BOBaseImp.h"

#include <QByteArray>

class IBOGraafikuItm;
class IBOTegevus;
class IBOTooleping;

// One compiled condition of a marking, asked of a schedule item or of one activity of an item.
class IGrMargistusTerm : public virtual RefCounted {
    WEX_INTERFACE(IGrMargistusTerm, "{F66F4860-5DCC-41D6-9D9F-E9920DD7AAC0}")
public:
    virtual bool Matches(IBOGraafikuItm* item) = 0;
    virtual bool Matches(IBOTegevus* tegevus) = 0;
};

class IBOGrMargistus : public virtual IBORegister {
    WEX_INTERFACE(IBOGrMargistus, "{C3DD710D-7BB4-4711-9F34-2220B6B09D78}")
public:
    // Red in the low byte, then green and blue.
    virtual quint32 GetColor() = 0;
    virtual void SetColor(quint32 value) = 0;
    virtual QByteArray GetQuery() = 0;
    // A copy of the filter stream (empty: no condition); the condition is compiled again on the next match.
    virtual void SetQuery(const QByteArray& stream) = 0;
    // Whether the item satisfies the condition; a marking without a condition matches nothing.
    virtual bool Matches(IBOGraafikuItm* item) = 0;
    // Whether some item of the contract dated that day does (the day's last item is asked first).
    virtual bool Matches(IBOTooleping* leping, TDateTime kuupaev) = 0;
};

class TBOGrMargistus : public TBORegister, public virtual IBOGrMargistus {
    WEX_BO_CLASS(TBOGrMargistus)
public:
    static constexpr quint32 DefaultColor = 65280;  // pure green

    QUuid GetBOGUID() override { return IBOGrMargistus::iid(); }
    QString BOName() override { return QStringLiteral("Graafiku märgistus"); }
    // The name, or without one the condition's description.
    QString Description() override;

    WEX_FIELD(quint32, Color, m_color, SetProp)
    QByteArray GetQuery() override { return m_query; }
    void SetQuery(const QByteArray& stream) override;
    bool Matches(IBOGraafikuItm* item) override;
    bool Matches(IBOTooleping* leping, TDateTime kuupaev) override;

    // "(A)JA(B)" / "(A)VÕI(B)" of the top-level conditions; "<tühi filter>" without one.
    QString CompileFilterDescription();

protected:
    void DoSetEmpty() override;

private:
    // Compiles on the first match after a change; a failed compile is tried again on the next match.
    IGrMargistusTerm* term();

    QByteArray m_query;
    quint32 m_color = DefaultColor;
    Ref<IGrMargistusTerm> m_term;
    bool m_compiled = false;
};
