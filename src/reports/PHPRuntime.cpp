#include "reports/PHPRuntime.h"

#include "opf/fb/Win1252.h"
#include "reports/php/PHPPluginApi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <clocale>
#include <pthread.h>

Q_LOGGING_CATEGORY(lcPHP, "wex.reports.php")

namespace {

QString& pluginPath()
{
    static QString path;
    return path;
}

constexpr size_t PHPStackSize = size_t(256) * 1024 * 1024;

}  // namespace

struct TPHPRuntime::Impl {
    QLibrary library;
    const WexPhpApi* api = nullptr;
    pthread_t thread{};
    bool threadStarted = false;

    enum class Phase { Starting, Idle, Job, Running, Call, Answer, Done, Quit };
    std::mutex m;
    std::condition_variable uiWait;   // the caller of Execute waits here
    std::condition_variable phpWait;  // the PHP thread waits here
    Phase phase = Phase::Starting;
    bool startedOk = false;
    QString startError;

    std::mutex runLock;  // one run at a time
    WexPhpRun job{};
    int status = wexPhpOk;
    char message[4096] = {};
    QByteArray output;

    int function = 0;
    std::vector<TPHPValue> args;
    TPHPValue answer;
    bool answerOk = true;
    QByteArray answerBytes;  // alive for PHP until the next call

    static void* threadMain(void* self)
    {
        static_cast<Impl*>(self)->loop();
        return nullptr;
    }

    void loop()
    {
        char error[512] = {};
        const bool ok = api->startup(error, sizeof error);
        {
            std::lock_guard lock(m);
            startedOk = ok;
            startError = QString::fromUtf8(error);
            phase = ok ? Phase::Idle : Phase::Quit;
        }
        uiWait.notify_all();
        if (!ok)
            return;
        WexPhpHost host{this, &Impl::hostCall, &Impl::hostWrite};
        for (;;) {
            std::unique_lock lock(m);
            phpWait.wait(lock, [&] { return phase == Phase::Job || phase == Phase::Quit; });
            if (phase == Phase::Quit)
                break;
            phase = Phase::Running;
            lock.unlock();
            const int result = api->run(&job, &host, message, sizeof message);
            lock.lock();
            status = result;
            phase = Phase::Done;
            lock.unlock();
            uiWait.notify_all();
        }
        api->shutdown();
    }

    static bool hostCall(void* context, int fn, const WexPhpValue* in, int argc, WexPhpValue* out)
    {
        auto* self = static_cast<Impl*>(context);
        std::unique_lock lock(self->m);
        self->function = fn;
        self->args.clear();
        for (int i = 0; i < argc; ++i) {
            if (in[i].type == wexPhpString)
                self->args.push_back(TPHPValue::text(QByteArray(in[i].s, qsizetype(in[i].len))));
            else
                self->args.push_back(TPHPValue::integer(in[i].i));
        }
        self->phase = Phase::Call;
        self->uiWait.notify_all();
        self->phpWait.wait(lock, [&] { return self->phase == Phase::Answer; });
        self->phase = Phase::Running;
        self->answerBytes = self->answer.s;
        std::memset(out, 0, sizeof *out);
        if (!self->answerOk) {
            out->type = wexPhpString;
            out->s = self->answerBytes.constData();
            out->len = size_t(self->answerBytes.size());
            return false;
        }
        switch (self->answer.kind) {
        case TPHPValue::Null: out->type = wexPhpNull; break;
        case TPHPValue::Bool: out->type = wexPhpBool; out->i = self->answer.i; break;
        case TPHPValue::Int: out->type = wexPhpInt; out->i = self->answer.i; break;
        case TPHPValue::String:
            out->type = wexPhpString;
            out->s = self->answerBytes.constData();
            out->len = size_t(self->answerBytes.size());
            break;
        }
        return true;
    }

    static void hostWrite(void* context, const char* bytes, size_t length)
    {
        static_cast<Impl*>(context)->output.append(bytes, qsizetype(length));
    }
};

QString TPHPRuntime::UnavailableMessage(const QString& detail)
{
    QString text = QStringLiteral("Aruande käivitamine ebaõnnestus.\r\n"
                                  "Palun kontrollige, kas PHP käitusteek (Debiani pakett \"libphp8.2-embed\") on paigaldatud.");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n") + detail;
    return text;
}

void TPHPRuntime::SetPluginPath(const QString& path) { pluginPath() = path; }

TPHPRuntime& TPHPRuntime::Get()
{
    // Made once; a failed load is tried again on the next run (the package may have been installed since).
    static std::unique_ptr<TPHPRuntime> runtime;
    if (!runtime) {
        std::unique_ptr<TPHPRuntime> made(new TPHPRuntime());
        runtime = std::move(made);
    }
    return *runtime;
}

TPHPRuntime::TPHPRuntime() : d(std::make_unique<Impl>())
{
    QStringList candidates;
    if (!pluginPath().isEmpty()) {
        candidates << pluginPath();
    } else {
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/libwex_php.so");
#ifdef WEX_PHP_PLUGIN_PATH
        candidates << QStringLiteral(WEX_PHP_PLUGIN_PATH);
#endif
    }
    QString why = QStringLiteral("wex_php puudub");
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        d->library.setFileName(path);
        // PHP's signal handlers point into its library: it stays loaded until the process ends.
        d->library.setLoadHints(QLibrary::PreventUnloadHint);
        if (d->library.load())
            break;
        why = d->library.errorString();
    }
    if (!d->library.isLoaded()) {
        qCWarning(lcPHP) << "PHP plugin not loaded:" << why;
        throw EPHPUnavailable(UnavailableMessage());
    }
    const auto entry = reinterpret_cast<WexPhpApiFunction>(d->library.resolve("wex_php_api"));
    d->api = entry ? entry() : nullptr;
    if (!d->api || d->api->version != WEX_PHP_API_VERSION)
        throw EPHPUnavailable(UnavailableMessage());

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, PHPStackSize);
    const int rc = pthread_create(&d->thread, &attr, &Impl::threadMain, d.get());
    pthread_attr_destroy(&attr);
    if (rc != 0)
        throw EPHPUnavailable(UnavailableMessage(QStringLiteral("PHP lõime loomine ebaõnnestus.")));
    d->threadStarted = true;
    std::unique_lock lock(d->m);
    d->uiWait.wait(lock, [&] { return d->phase != Impl::Phase::Starting; });
    if (!d->startedOk) {
        lock.unlock();
        pthread_join(d->thread, nullptr);
        d->threadStarted = false;
        throw EPHPUnavailable(UnavailableMessage(d->startError));
    }
}

TPHPRuntime::~TPHPRuntime()
{
    if (!d->threadStarted)
        return;
    {
        std::lock_guard lock(d->m);
        d->phase = Impl::Phase::Quit;
    }
    d->phpWait.notify_all();
    pthread_join(d->thread, nullptr);
}

TPHPRuntime::Result TPHPRuntime::Execute(const Run& run)
{
    // A run that keeps the windows alive could be asked for a second one from them: it waits for none.
    std::unique_lock runLock(d->runLock, std::try_to_lock);
    if (!runLock.owns_lock())
        throw EAppError(QStringLiteral("Eelmise HTML-aruande koostamine on veel pooleli!"));
    const QByteArray script = QFile::encodeName(run.script);
    QByteArray folder = QFile::encodeName(run.folder);
    if (!folder.endsWith('/'))
        folder += '/';
    d->output.clear();
    d->job = WexPhpRun{script.constData(), folder.constData(), size_t(run.outputLimit), run.memoryLimit};
    d->message[0] = '\0';

    // PHP's number formatting follows the C locale's decimal point, whatever the desktop's is.
    const QByteArray savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");

    std::unique_lock lock(d->m);
    d->phase = Impl::Phase::Job;
    d->phpWait.notify_all();
    QElapsedTimer sinceIdle;
    sinceIdle.start();
    auto watch = [&] {
        // Outside the lock: the caller's windows and its cancel button. A stop is asked again at every tick
        // until the script has ended.
        sinceIdle.restart();
        if (run.idle)
            run.idle();
        if (run.stop && run.stop())
            d->api->interrupt();
    };
    for (;;) {
        const bool woken = d->uiWait.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return d->phase == Impl::Phase::Call || d->phase == Impl::Phase::Done;
        });
        if (woken && d->phase == Impl::Phase::Done)
            break;
        if (woken && d->phase == Impl::Phase::Call) {
            const int fn = d->function;
            const std::vector<TPHPValue> args = d->args;
            lock.unlock();
            TPHPValue answer;
            bool ok = true;
            try {
                answer = run.call ? run.call(fn, args) : TPHPValue::null();
            } catch (const EAppError& e) {
                ok = false;
                answer = TPHPValue::text(fb::toWin1252(e.message()));
            } catch (const std::exception& e) {
                ok = false;
                answer = TPHPValue::text(QByteArray(e.what()));
            } catch (...) {
                ok = false;
                answer = TPHPValue::text("Tundmatu viga");
            }
            if (sinceIdle.elapsed() >= 100)
                watch();
            lock.lock();
            d->answer = answer;
            d->answerOk = ok;
            d->phase = Impl::Phase::Answer;
            d->phpWait.notify_all();
            continue;
        }
        lock.unlock();
        watch();
        lock.lock();
    }
    d->phase = Impl::Phase::Idle;
    lock.unlock();
    std::setlocale(LC_NUMERIC, savedNumeric.constData());

    Result result;
    result.output = d->output;
    d->output.clear();
    switch (d->status) {
    case wexPhpOk: result.status = Ok; break;
    case wexPhpInterrupted: result.status = Interrupted; break;
    case wexPhpOutputTooLarge: result.status = OutputTooLarge; break;
    default:
        result.status = Failed;
        result.message = fb::fromWin1252(QByteArray(d->message));
        break;
    }
    return result;
}
