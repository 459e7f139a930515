#pragma once
// The command line of the program: options written without a prefix ("db=srv:base" or "db srv:base"),
// matched without regard to letter case; arguments that no option takes are kept aside and not read.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TOptionParser;

class TOption {
public:
    TOption(QChar shortForm, const QString& longForm, const QString& description);
    virtual ~TOption() = default;

    QChar ShortForm() const { return m_shortForm; }
    QString LongForm() const { return m_longForm; }
    QString Description() const { return m_description; }
    bool ShortCaseSensitive() const { return m_shortCaseSensitive; }
    bool LongCaseSensitive() const { return m_longCaseSensitive; }
    void SetShortCaseSensitive(bool value) { m_shortCaseSensitive = value; }
    void SetLongCaseSensitive(bool value) { m_longCaseSensitive = value; }
    bool WasSpecified() const { return m_present; }
    TOptionParser* Parser() const { return m_parser; }

    // Offers the head of the arguments; returns how many arguments the option took (0: not this option).
    virtual int Accept(const QStringList& args, const QString& longPrefix) = 0;

protected:
    void SetPresent() { m_present = true; }

private:
    friend class TOptionParser;
    QChar m_shortForm;
    QString m_longForm;
    bool m_shortCaseSensitive = false;
    bool m_longCaseSensitive = false;
    QString m_description;
    bool m_present = false;
    TOptionParser* m_parser = nullptr;
};

// An option that carries a value: "name=value" in one argument or "name" followed by the value.
class TValueOption : public TOption {
public:
    using TOption::TOption;
    int Accept(const QStringList& args, const QString& longPrefix) override;
    virtual QVariant Value() const = 0;

protected:
    // Takes the value text; false refuses it.
    virtual bool CheckValue(const QString& value) = 0;
};

class TStringOption : public TValueOption {
public:
    using TValueOption::TValueOption;
    QVariant Value() const override { return m_value; }
    QString StringValue() const { return m_value; }

protected:
    bool CheckValue(const QString& value) override
    {
        m_value = value;
        return true;
    }

private:
    QString m_value;
};

class TOptionParser {
public:
    explicit TOptionParser(const QStringList& args);

    QChar ShortOptionStart() const { return m_shortStart; }
    QString LongOptionPrefix() const { return m_longPrefix; }
    void SetLongOptionPrefix(const QString& prefix) { m_longPrefix = prefix; }

    // Takes the option; options are offered the arguments in the order they were added.
    TOption* AddOption(std::unique_ptr<TOption> option);
    void ParseOptions();

    // The option of that long name (exactly), the last added first; none when there is none.
    TOption* GetOptionByLongName(const QString& name) const;
    // The value of a string option, empty when it is absent.
    QString StringValue(const QString& name) const;
    bool IsPresent(const QString& name) const;

    const QStringList& Arguments() const { return m_args; }
    const QStringList& LeftList() const { return m_left; }

private:
    QStringList m_args;
    QStringList m_left;
    std::vector<std::unique_ptr<TOption>> m_options;
    QChar m_shortStart = u'-';
    QString m_longPrefix = QStringLiteral("--");
};
