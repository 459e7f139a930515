// wexdb: database chores from the command line.
//   wexdb create DATABASE [--user NAME] [--password-env VAR]
// DATABASE is a file path (embedded engine) or host:path on a Firebird server.

#include "store/DBCreate.h"
#include "opf/fb/FbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("Kasutus: wexdb create ANDMEBAAS [--user NIMI] [--password-env MUUTUJA]\n"
               "  ANDMEBAAS: faili tee (sisseehitatud mootor) või host:tee Firebirdi serveris.\n"
               "  Parool loetakse keskkonnamuutujast (vaikimisi ISC_PASSWORD), mitte käsurealt.\n",
               stderr);
    return 2;
}

void say(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user") && i + 1 < args.size())
            params.user = args[++i];
        else if (args[i] == QLatin1String("--password-env") && i + 1 < args.size())
            passwordVar = args[++i];
        else
            return usage();
    }
    params.password = qEnvironmentVariable(passwordVar.toLocal8Bit().constData());

    QElapsedTimer timer;
    timer.start();
    try {
        // One arg call: a "%2" in the path must stay as typed.
        say(QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...")
                .arg(params.database, QString::number(wexdb::CurrentDBVersion)));
        wexdb::createDatabase(params, [](const QString& comment) {
            if (!comment.contains(u'\n'))
                say(QStringLiteral("  ") + comment);
        });
        say(QStringLiteral("Andmebaas loodud (%1 s).").arg(timer.elapsed() / 1000.0, 0, 'f', 2));
        return 0;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "Andmebaasi loomine ebaõnnestus:\n%s\n", e.message().toLocal8Bit().constData());
        if (!e.statement().isEmpty())
            std::fprintf(stderr, "Lause: %s\n", e.statement().toLocal8Bit().constData());
        return 1;
    }
}
