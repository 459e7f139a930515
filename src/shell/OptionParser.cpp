/*
 * Turns a list of arguments into options marked as present, with their values. ParseOptions offers
 * the remaining arguments to one option after another; Accept answers how many it used, and that
 * many are dropped from the front. Lookups by long name give values only after parsing.
 */
#include "shell/OptionParser.h"

TOption::TOption(QChar shortForm, const QString& longForm, const QString& description)
    : m_shortForm(shortForm), m_longForm(longForm), m_description(description)
{
}

int TValueOption::Accept(const QStringList& args, const QString& longPrefix)
{
    if (args.isEmpty() || LongForm().isEmpty())
        return 0;
    const QString name = longPrefix + LongForm();
    const QString& head = args.front();
    const Qt::CaseSensitivity cs = LongCaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A prefix test only, so longer words pass it: for "db", "dbase=1" is refused further down
    // because index 2 holds 'a', not '='.
    if (!head.startsWith(name, cs))
        return 0;
    if (head.size() == name.size()) {
        // The next argument is the value whatever it looks like; none gives the empty value.
        const QString value = args.size() > 1 ? args.at(1) : QString();
        if (!CheckValue(value))
            return 0;
        SetPresent();
        return args.size() > 1 ? 2 : 1;
    }
    if (head.at(name.size()) != u'=')
        return 0;
    // In "db=srv:base" the value starts at index 3; "db=" offers an empty one. A refused value
    // leaves the argument for the next option.
    if (!CheckValue(head.mid(name.size() + 1)))
        return 0;
    SetPresent();
    return 1;
}

TOptionParser::TOptionParser(const QStringList& args) : m_args(args) {}

TOption* TOptionParser::AddOption(std::unique_ptr<TOption> option)
{
    option->m_parser = this;
    m_options.push_back(std::move(option));
    return m_options.back().get();
}

void TOptionParser::ParseOptions()
{
    QStringList rest = m_args;
    m_left.clear();
    while (!rest.isEmpty()) {
        int taken = 0;
        for (const auto& option : m_options) {
            taken = option->Accept(rest, m_longPrefix);
            if (taken > 0)
                break;
        }
        // Both branches shorten the list, which is what ends the loop.
        if (taken == 0) {
            m_left << rest.takeFirst();
            continue;
        }
        rest.erase(rest.begin(), rest.begin() + taken);
    }
}

TOption* TOptionParser::GetOptionByLongName(const QString& name) const
{
    for (auto it = m_options.rbegin(); it != m_options.rend(); ++it)
        if ((*it)->LongForm() == name)
            return it->get();
    return nullptr;
}

QString TOptionParser::StringValue(const QString& name) const
{
    // The cast gives null for an unknown name and for an option that carries no value, so both
    // read as empty.
    auto* option = dynamic_cast<TValueOption*>(GetOptionByLongName(name));
    return option && option->WasSpecified() ? option->Value().toString() : QString();
}

bool TOptionParser::IsPresent(const QString& name) const
{
    const TOption* option = GetOptionByLongName(name);
    return option && option->WasSpecified();
}
