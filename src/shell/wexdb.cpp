// wexdb: database chores from the command line.
//   wexdb create DATABASE [--demo [--size N]] [--user NAME] [--password-env VAR]
// DATABASE is a file path (embedded engine) or host:path on a Firebird server.

#include "shell/DemoBuild.h"

#include "opf/OPFBaseFBMngr.h"
#include "opf/Progressor.h"
#include "opf/fb/FbError.h"
#include "store/DBCreate.h"
#include "store/WEXDataManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

// The name of the environment variable, not a password. Its value matters only with --demo: a
// build on a server stops with exit code 2 when it is unset or empty.
const char* const DemoPasswordVar = "WEX_DEMO_PASSWORD";

// Returns the exit code for a wrong command line, so that a caller can print the help and leave in
// one statement.
int usage()
{
    std::fputs("Kasutus: wexdb create ANDMEBAAS [--demo [--size N]] [--user NIMI] [--password-env MUUTUJA]\n"
               "  ANDMEBAAS: faili tee (sisseehitatud mootor) või host:tee Firebirdi serveris.\n"
               "  --demo: näidisorganisatsioon \"Näidis OÜ\", N töötajat (vaikimisi 200, 12..20000).\n"
               "  Parool loetakse keskkonnamuutujast (vaikimisi ISC_PASSWORD), mitte käsurealt; serveris\n"
               "  loodavate näidiskasutajate DEMO ja VAATLEJA parool muutujast WEX_DEMO_PASSWORD.\n",
               stderr);
    return 2;
}

void say(const QString& text)
{
    // Encoded for the terminal's locale and flushed at once, so that a step's line also appears
    // promptly when the output goes to a pipe or a log.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The creation script's sections by the first words of their heading, as the steps are called here.
QString creationStepName(const QString& heading)
{
    // A heading matches by its beginning and the first match wins, so a longer prefix would have
    // to stand before a shorter one it contains. A heading with no entry is returned unchanged: a
    // new section of the script still shows up, under its own words.
    static const std::pair<const char*, const char*> names[] = {
        {"Generators", "Generaatorid"},
        {"Tables", "Tabelid"},
        {"Number of activities", "Arvutatud veerud"},
        {"Foreign keys", "Välisvõtmed"},
        {"Unique keys", "Unikaalsed võtmed ja indeksid"},
        {"Exceptions", "Erindid"},
        {"Change time", "Muutmise aja trigerid"},
        {"Schedule-change log", "Graafiku muudatuste logi"},
        {"Roles and privileges", "Rollid ja õigused"},
        {"Seed records", "Algandmed"},
        {"Activity types in use", "Kasutusel tegevusliikide kaitse"},
        {"Shifts in use", "Kasutusel vahetuste kaitse"},
        {"Working-time calendar", "Tööaja kalender"},
        {"Month locks", "Kuude lukustus"},
        {"Contracts and the owners", "Lepingud ja nende omanikud"},
        {"TAB_GrItmKokku", "Graafiku elementide kokkuvõtted"},
        {"Schedule views", "Graafiku vaated"},
    };
    for (const auto& [prefix, name] : names)
        if (heading.startsWith(QLatin1String(prefix)))
            return QString::fromUtf8(name);
    return heading;
}

// The steps on the terminal: on a terminal a running line with the step's percentage, and one line a
// finished step with its time (and statements, where counted).
class TTerminalProgress : public TBaseProgressor {
public:
    // Asked once, at the start. With the output sent to a file or a pipe the running line is left
    // out and only finished steps are printed.
    TTerminalProgress() : m_tty(::isatty(STDOUT_FILENO) == 1) {}

    void SetInfoMsg(const QString& text) override
    {
        m_step = text;
        m_max = 0;
        m_pos = 0;
        // -2 is a value show() never computes (it yields -1 or 0 to 100), so the new step's first
        // line is drawn even when the last step ended on the same percentage.
        m_shown = -2;
        m_timer.start();
        show();
    }
    void Setup(int max) override
    {
        // Starts a new count inside the same step: the name and the clock stay, so a step that
        // counts several rounds is still timed as one.
        m_max = max;
        m_pos = 0;
        show();
    }
    void StepIt() override { JumpIt(1); }
    void JumpIt(int n) override
    {
        m_pos += n;
        show();
    }

    // An empty name means that no step is open. done() clears it, and the callers in main ask here
    // first, so that no step gets two closing lines.
    bool running() const { return !m_step.isEmpty(); }
    qint64 elapsed() const { return m_timer.elapsed(); }

    // Ends the running step with its line.
    void done(qint64 ms, std::optional<quint64> statements = std::nullopt)
    {
        // The negative width pads the name on the right to 36 places and the time is padded on the
        // left to 8, which lines the columns up; 1234 ms prints as 1.23.
        QString line = QStringLiteral("  %1 %2 s").arg(m_step, -36).arg(ms / 1000.0, 8, 'f', 2);
        if (statements)
            line += QStringLiteral(" %1 lauset").arg(*statements, 9);
        // Goes back to the start of the line and erases it, so that the finished line replaces the
        // running one instead of following it.
        if (m_tty)
            std::fputs("\r\033[K", stdout);
        say(line);
        m_step.clear();
    }

private:
    void show()
    {
        if (!m_tty)
            return;
        // Whole percent, rounded down: 30 of 200 gives 15. Steps beyond the announced maximum stay
        // at 100, and without a maximum -1 leaves the percentage out.
        const int percent = m_max > 0 ? std::min(100, m_pos * 100 / m_max) : -1;
        // Writes to the terminal only when the visible number changes; thousands of small steps
        // would otherwise each redraw the line.
        if (percent == m_shown)
            return;
        m_shown = percent;
        QString line = QStringLiteral("\r\033[K  %1").arg(m_step, -36);
        if (percent >= 0)
            line += QStringLiteral(" %1%").arg(percent, 3);
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }

    bool m_tty;
    QString m_step;
    int m_max = 0;
    int m_pos = 0;
    int m_shown = -2;
    QElapsedTimer m_timer;
};

// Builds the demo organisation in the new database through the program's own data manager.
void fillDemo(const fb::ConnectParams& built, const demo::TDemoValikud& valikud, TTerminalProgress& progress)
{
    say(QStringLiteral("Loon näidisorganisatsiooni \"%1\" (%2 töötajat)...")
            .arg(QString::fromUtf8(demo::Firma))
            .arg(valikud.suurus));
    QElapsedTimer timer;
    timer.start();
    quint64 statements = 0;
    // Works on the database named in the parameters handed over by the creation, not on the path
    // the user typed.
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(built.database));
    // The cached objects go before the data manager, so that its attachment closes before the rename.
    struct Release {
        // Declared after dm, so it is destroyed before dm: the caches are emptied while the
        // manager still exists, also when the login or a demo step throws.
        Ref<TWEXDataManager>& dm;
        ~Release() { dm->clearCaches(); }
    } release{dm};
    // A refusal becomes an exception, which leaves through the creation call and ends the program
    // with exit code 1.
    if (!dm->Login(built.user, built.password, QString()))
        throw fb::Error(QStringLiteral("Uude andmebaasi ei saa sisse logida!"));
    // The callback runs once a step is finished: it adds the step's statements to the total and
    // closes the running line with the step's own time, not the display's clock.
    demo::LooDemo(*dm, valikud, &progress, [&](const demo::TDemoSamm& samm) {
        statements += samm.lauseid;
        progress.done(samm.millisekundid, samm.lauseid);
    });
    say(QStringLiteral("Näidisandmed loodud: %1 sammu, %2 lauset (%3 s).")
            .arg(demo::DemoSammud().size())
            .arg(statements)
            .arg(timer.elapsed() / 1000.0, 0, 'f', 2));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args[0] != QLatin1String("create"))
        return usage();

    fb::ConnectParams params;
    params.database = args[1];
    QString passwordVar = QStringLiteral("ISC_PASSWORD");
    bool withDemo = false;
    // Stays empty unless --size was given, which tells a missing size from one that equals the
    // default; a size without --demo is refused below.
    std::optional<int> size;
    // An option with a value takes the next argument by moving i on. When the value is missing, as
    // in a command line ending in --size, no branch matches and the help is shown.
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user") && i + 1 < args.size()) {
            params.user = args[++i];
        } else if (args[i] == QLatin1String("--password-env") && i + 1 < args.size()) {
            passwordVar = args[++i];
        } else if (args[i] == QLatin1String("--demo")) {
            withDemo = true;
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            bool ok = false;
            size = args[++i].toInt(&ok);
            if (!ok)
                return usage();
        } else {
            return usage();
        }
    }
    if (size && !withDemo)
        return usage();
    // Read after the loop, so that --password-env counts wherever it stands. An unset variable
    // gives an empty password.
    params.password = qEnvironmentVariable(passwordVar.toLocal8Bit().constData());
    demo::TDemoValikud valikud;
    valikud.suurus = size.value_or(demo::DefaultSize);
    valikud.parool = qEnvironmentVariable(DemoPasswordVar);
    if (valikud.suurus < demo::MinSize || valikud.suurus > demo::MaxSize) {
        std::fprintf(stderr, "Töötajate arv peab olema vahemikus %d..%d (on %d)!\n", demo::MinSize, demo::MaxSize,
                     valikud.suurus);
        return usage();
    }
    // Checked before anything is created, so that a long build does not start without the password
    // its demo users need. A file path goes on without one.
    if (withDemo && fb::isRemotePath(params.database) && valikud.parool.isEmpty()) {
        std::fprintf(stderr, "Serveris loodavate näidiskasutajate parool puudub (keskkonnamuutuja %s)!\n",
                     DemoPasswordVar);
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    TTerminalProgress progress;
    // One line a section of the creation script; the script's other comments stay in the script.
    const auto onComment = [&progress](const QString& comment) {
        const QString heading = comment.trimmed();
        // Two kinds of comment open a step: a block starting with '=', whose second line is the
        // title, and a line ending in three dots, which are cut off: "Filling tables..." becomes
        // "Filling tables".
        const bool section = heading.startsWith(u'=');
        if (!section && !heading.endsWith(QLatin1String("...")))
            return;
        // The script announces only beginnings, so the start of one step is also the end of the
        // one before.
        if (progress.running())
            progress.done(progress.elapsed());
        const QStringList lines = heading.split(u'\n', Qt::SkipEmptyParts);
        // value(1) gives an empty string when the block has no second line, where indexing would
        // be out of range.
        progress.SetInfoMsg(section ? creationStepName(lines.value(1).trimmed()) : heading.chopped(3));
    };
    // The last step has no following comment to close it, so this does it after the script.
    const auto endCreation = [&progress] {
        if (progress.running())
            progress.done(progress.elapsed());
    };
    try {
        // One arg call: a "%2" in the path must stay as typed.
        say(QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...")
                .arg(params.database, QString::number(wexdb::CurrentDBVersion)));
        if (withDemo) {
            wexdb::createDatabase(params, onComment, [&](const fb::ConnectParams& built) {
                // The script's last step must be closed before the demo's first one starts, since
                // both share one progress object and its single step name.
                endCreation();
                fillDemo(built, valikud, progress);
            });
        } else {
            wexdb::createDatabase(params, onComment);
            endCreation();
        }
        say(QStringLiteral("Andmebaas loodud (%1 s).").arg(timer.elapsed() / 1000.0, 0, 'f', 2));
        return 0;
    } catch (const fb::Error& e) {
        // Handled apart from the other exceptions because it also carries the SQL statement that
        // failed, printed when there is one.
        std::fprintf(stderr, "Andmebaasi loomine ebaõnnestus:\n%s\n", e.message().toLocal8Bit().constData());
        if (!e.statement().isEmpty())
            std::fprintf(stderr, "Lause: %s\n", e.statement().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Andmebaasi loomine ebaõnnestus:\n%s\n",
                     TOPFBaseBOManager::exceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
}
