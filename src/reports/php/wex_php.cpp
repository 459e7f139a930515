// The PHP engine of wex-phprun: PHP 8.2's embed library with the wex_ functions and the sandbox of report
// templates. One template per process, on its main thread. No C++ object with a destructor lives inside a
// zend_try (a bailout is a longjmp).

#include "reports/php/PHPPluginApi.h"

extern "C" {
#include <sapi/embed/php_embed.h>
#include <main/php_main.h>
#include <main/php_variables.h>
#include <Zend/zend_exceptions.h>
#include <Zend/zend_ini.h>
#include <main/php_streams.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <string_view>

namespace {

const WexPhpHost* g_host = nullptr;
size_t g_written = 0;
size_t g_outputLimit = 0;
bool g_outputTooLarge = false;
bool g_failed = false;
std::string g_error;  // the first fatal error of the run
bool g_started = false;
void (*g_previousInterrupt)(zend_execute_data*) = nullptr;
void (*g_previousErrorCb)(int, zend_string*, const uint32_t, zend_string*) = nullptr;

size_t writeOut(const char* s, size_t n)
{
    if (!g_host)
        return n;
    if (g_outputTooLarge)
        return n;
    if (g_written + n > g_outputLimit) {
        // The page stops growing here; the interrupt ends the script at its next statement.
        g_outputTooLarge = true;
        zend_atomic_bool_store(&EG(vm_interrupt), true);
        return n;
    }
    g_written += n;
    g_host->write(g_host->context, s, n);
    return n;
}

void logMessage(const char*, int) {}  // errors reach the run through the error hook
void noFlush(void*) {}
// The template sees no variable of the program's environment: $_SERVER holds nothing of the process.
void registerServerVariables(zval*) {}

constexpr int FatalErrors = E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR | E_PARSE;

void errorHook(int type, zend_string* file, const uint32_t line, zend_string* message)
{
    if ((type & FatalErrors) && !g_failed) {
        g_failed = true;
        std::string text(ZSTR_VAL(message), ZSTR_LEN(message));
        // An uncaught exception's stack trace names the run folder: the first line says what happened.
        const size_t trace = text.find("\nStack trace:");
        if (trace != std::string::npos)
            text.resize(trace);
        g_error = text;
        if (line > 0)
            g_error += " (rida " + std::to_string(line) + ")";
    }
    if (g_previousErrorCb)
        g_previousErrorCb(type, file, line, message);
}

void interruptHook(zend_execute_data* ex)
{
    if (g_previousInterrupt)
        g_previousInterrupt(ex);
    if (g_outputTooLarge && !EG(exception))
        zend_throw_unwind_exit();
}

// --- the wex_ functions: one handler, told apart by the called function's name

// The parameters of each: l an integer, s a text.
const char* const FunctionArgs[wexPhpFunctionCount] = {"", "ss", "ll", "ll", "ll", "l", "ls", "", "s", "l", "l", ""};

int functionNumber(zend_execute_data* execute_data)
{
    const zend_string* name = EX(func)->common.function_name;
    for (int i = 0; i < wexPhpFunctionCount; ++i)
        if (zend_string_equals_cstr(name, wexPhpFunctionNames[i], std::strlen(wexPhpFunctionNames[i])))
            return i;
    return -1;
}

void wexDispatch(INTERNAL_FUNCTION_PARAMETERS)
{
    const int fn = functionNumber(execute_data);
    if (fn < 0 || !g_host) {
        zend_throw_exception(zend_ce_exception, "Tundmatu funktsioon", 0);
        RETURN_THROWS();
    }
    const char* format = FunctionArgs[fn];
    WexPhpValue args[2] = {};
    zend_long l0 = 0, l1 = 0;
    zend_string* s0 = nullptr;
    zend_string* s1 = nullptr;
    zend_result parsed = FAILURE;
    if (!std::strcmp(format, ""))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "");
    else if (!std::strcmp(format, "l"))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "l", &l0);
    else if (!std::strcmp(format, "s"))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "S", &s0);
    else if (!std::strcmp(format, "ll"))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "ll", &l0, &l1);
    else if (!std::strcmp(format, "ls"))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "lS", &l0, &s1);
    else if (!std::strcmp(format, "ss"))
        parsed = zend_parse_parameters(ZEND_NUM_ARGS(), "SS", &s0, &s1);
    if (parsed == FAILURE)
        RETURN_THROWS();
    const int argc = static_cast<int>(std::strlen(format));
    for (int i = 0; i < argc; ++i) {
        zend_string* s = i == 0 ? s0 : s1;
        if (format[i] == 'l') {
            args[i].type = wexPhpInt;
            args[i].i = i == 0 ? l0 : l1;
        } else {
            args[i].type = wexPhpString;
            args[i].s = ZSTR_VAL(s);
            args[i].len = ZSTR_LEN(s);
        }
    }
    WexPhpValue result = {};
    if (!g_host->call(g_host->context, fn, args, argc, &result)) {
        // The program's error becomes the template's exception; its text ends at the first NUL.
        std::string text(result.s ? result.s : "", result.s ? result.len : 0);
        zend_throw_exception(zend_ce_exception, text.c_str(), 0);
        RETURN_THROWS();
    }
    switch (result.type) {
    case wexPhpBool: RETURN_BOOL(result.i != 0);
    case wexPhpInt: RETURN_LONG(static_cast<zend_long>(result.i));
    case wexPhpString: RETURN_STRINGL(result.s ? result.s : "", result.len);
    default: RETURN_NULL();
    }
}

ZEND_BEGIN_ARG_INFO_EX(arginfo_none, 0, 0, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_param, 0, 0, 2)
ZEND_ARG_TYPE_INFO(0, nimi, IS_STRING, 0)
ZEND_ARG_TYPE_INFO(0, prop, IS_STRING, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_row_itm, 0, 0, 2)
ZEND_ARG_TYPE_INFO(0, row, IS_LONG, 0)
ZEND_ARG_TYPE_INFO(0, itm, IS_LONG, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_row_paev, 0, 0, 2)
ZEND_ARG_TYPE_INFO(0, row, IS_LONG, 0)
ZEND_ARG_TYPE_INFO(0, paev, IS_LONG, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_row, 0, 0, 1)
ZEND_ARG_TYPE_INFO(0, row, IS_LONG, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_row_prop, 0, 0, 2)
ZEND_ARG_TYPE_INFO(0, row, IS_LONG, 0)
ZEND_ARG_TYPE_INFO(0, prop, IS_STRING, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_msg, 0, 0, 1)
ZEND_ARG_TYPE_INFO(0, msg, IS_STRING, 0)
ZEND_END_ARG_INFO()
ZEND_BEGIN_ARG_INFO_EX(arginfo_id, 0, 0, 1)
ZEND_ARG_TYPE_INFO(0, aID, IS_LONG, 0)
ZEND_END_ARG_INFO()

const zend_function_entry wexFunctions[] = {
    ZEND_RAW_FENTRY("wex_GetRecordCount", wexDispatch, arginfo_none, 0)
    ZEND_RAW_FENTRY("wex_GetReportParamValue", wexDispatch, arginfo_param, 0)
    ZEND_RAW_FENTRY("wex_GetTLItem", wexDispatch, arginfo_row_itm, 0)
    ZEND_RAW_FENTRY("wex_GetGraafikuReaSumma", wexDispatch, arginfo_row_itm, 0)
    ZEND_RAW_FENTRY("wex_GetGraafikuPaev", wexDispatch, arginfo_row_paev, 0)
    ZEND_RAW_FENTRY("wex_RowItemAsArray", wexDispatch, arginfo_row, 0)
    ZEND_RAW_FENTRY("wex_GetRowItem", wexDispatch, arginfo_row_prop, 0)
    ZEND_RAW_FENTRY("wex_ProgressBarStepIt", wexDispatch, arginfo_none, 0)
    ZEND_RAW_FENTRY("wex_ProgressInfoMsg", wexDispatch, arginfo_msg, 0)
    ZEND_RAW_FENTRY("wex_GetVariable", wexDispatch, arginfo_id, 0)
    ZEND_RAW_FENTRY("wex_GetDescriptions", wexDispatch, arginfo_id, 0)
    ZEND_RAW_FENTRY("wex_QueryNextRow", wexDispatch, arginfo_none, 0)
    PHP_FE_END};

zend_module_entry wexModule = {STANDARD_MODULE_HEADER, "wex", wexFunctions, nullptr, nullptr, nullptr, nullptr, nullptr,
                               "1.0", STANDARD_MODULE_PROPERTIES};

// What a template may not do: run programs, reach the network (names to resolve included: a name can carry
// data out) or the environment, change its limits, sleep, or leave files outside its run folder
// (open_basedir, set per run, keeps the rest of the disk out).
const char* const DisabledFunctions =
    "exec,system,passthru,shell_exec,proc_open,popen,proc_nice,fsockopen,pfsockopen,stream_socket_client,"
    "stream_socket_server,stream_socket_pair,socket_create,mail,putenv,getenv,dl,set_time_limit,ini_set,ini_alter,"
    "ini_restore,symlink,link,chdir,chroot,sleep,usleep,time_nanosleep,time_sleep_until,session_start,phpinfo,"
    "tmpfile,tempnam,error_log,openlog,syslog,ignore_user_abort,header_register_callback,"
    "register_tick_function,setlocale,gethostbyname,gethostbynamel,gethostbyaddr,gethostname,dns_get_record,"
    "checkdnsrr,dns_check_record,getmxrr,dns_get_mx,net_get_interfaces,getprotobyname,getprotobynumber,"
    "getservbyname,getservbyport";

const char* const SandboxIni =
    "display_errors=0\n"
    "display_startup_errors=0\n"
    "log_errors=1\n"
    "html_errors=0\n"
    "error_reporting=32767\n"
    "default_charset=Windows-1252\n"
    "variables_order=GPCS\n"
    "request_order=GP\n"
    "register_argc_argv=0\n"
    "allow_url_fopen=0\n"
    "allow_url_include=0\n"
    "enable_dl=0\n"
    "file_uploads=0\n"
    "sys_temp_dir=/nonexistent\n"  // set per run to the run folder
    "upload_tmp_dir=/nonexistent\n"
    "expose_php=0\n"
    "max_execution_time=0\n"  // the program's own watch stops a run that takes too long
    "max_input_time=-1\n"
    "output_buffering=0\n"
    "implicit_flush=1\n"
    "memory_limit=128M\n"
    "zend.assertions=-1\n";

// php:// streams that stay inside the run: the page (output), memory and filters over other allowed
// streams. The process's own descriptors (stdin, stdout, stderr, fd) and temp, which spills to a file
// outside the folder's accounting, are refused.
php_stream_wrapper_ops g_phpWrapperOps;
php_stream_wrapper g_phpWrapper;
const php_stream_wrapper* g_originalPhpWrapper = nullptr;

php_stream* openPhpStream(php_stream_wrapper* wrapper, const char* path, const char* mode, int options,
                          zend_string** openedPath, php_stream_context* context STREAMS_DC)
{
    const char* what = path;
    if (!strncasecmp(what, "php://", 6))
        what += 6;
    bool allowed = false;
    for (const char* name : {"output", "memory", "filter/"}) {
        const size_t n = std::strlen(name);
        if (!strncasecmp(what, name, n) && (name[n - 1] == '/' || what[n] == '\0' || what[n] == '/'))
            allowed = true;
    }
    if (!allowed) {
        php_stream_wrapper_log_error(wrapper, options, "Voog \"%s\" ei ole aruandele lubatud", path);
        return nullptr;
    }
    return g_originalPhpWrapper->wops->stream_opener(wrapper, path, mode, options, openedPath, context STREAMS_CC);
}

void restrictPhpStreams()
{
    HashTable* wrappers = php_stream_get_url_stream_wrappers_hash_global();
    g_originalPhpWrapper = static_cast<const php_stream_wrapper*>(zend_hash_str_find_ptr(wrappers, "php", 3));
    if (!g_originalPhpWrapper)
        return;
    g_phpWrapperOps = *g_originalPhpWrapper->wops;
    g_phpWrapperOps.stream_opener = openPhpStream;
    g_phpWrapper = *g_originalPhpWrapper;
    g_phpWrapper.wops = &g_phpWrapperOps;
    php_unregister_url_stream_wrapper("php");
    php_register_url_stream_wrapper("php", &g_phpWrapper);
}

int startupHook(sapi_module_struct* sapi)
{
    std::string ini = sapi->ini_entries ? sapi->ini_entries : "";
    ini += SandboxIni;
    ini += std::string("disable_functions=") + DisabledFunctions + "\n";
    std::free(sapi->ini_entries);
    sapi->ini_entries = strdup(ini.c_str());  // php_embed_shutdown frees it
    if (php_module_startup(sapi, &wexModule) == FAILURE)
        return FAILURE;
    // disable_functions takes names only: the process-control and POSIX extensions are built into the
    // library, so every function they bring goes by name. OpenSSL writes its files (the exports to a file,
    // PKCS #7 and CMS) through the C library's own calls, past the count of bytes a run may write: those go too.
    const auto goes = [](std::string_view extension, std::string_view name) {
        if (extension != "openssl")
            return true;
        const std::string_view toFile = "_export_to_file";
        return name.starts_with("openssl_pkcs7_") || name.starts_with("openssl_cms_")
            || (name.size() > toFile.size() && name.substr(name.size() - toFile.size()) == toFile);
    };
    for (const char* extension : {"pcntl", "posix", "openssl"}) {
        const auto* module = static_cast<zend_module_entry*>(zend_hash_str_find_ptr(&module_registry, extension, std::strlen(extension)));
        if (!module || !module->functions)
            continue;
        std::string names;
        for (const zend_function_entry* f = module->functions; f->fname; ++f) {
            if (!goes(extension, f->fname))
                continue;
            if (!names.empty())
                names += ',';
            names += f->fname;
        }
        if (!names.empty())
            zend_disable_functions(names.c_str());
    }
    restrictPhpStreams();
    return SUCCESS;
}

void copyText(char* target, size_t size, const std::string& text)
{
    if (!target || size == 0)
        return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

bool startup(char* error, size_t errorSize)
{
    if (g_started)
        return true;
    php_embed_module.ub_write = writeOut;
    php_embed_module.log_message = logMessage;
    php_embed_module.flush = noFlush;
    php_embed_module.register_server_variables = registerServerVariables;
    php_embed_module.php_ini_ignore = 1;
    php_embed_module.php_ini_ignore_cwd = 1;
    php_embed_module.startup = startupHook;
    static char name[] = "wex";
    static char* argv[] = {name, nullptr};
    if (php_embed_init(1, argv) == FAILURE) {
        copyText(error, errorSize, "PHP mootori käivitamine ebaõnnestus");
        return false;
    }
    // php_embed_init leaves a request open: every run starts its own.
    php_request_shutdown(nullptr);
    g_previousErrorCb = zend_error_cb;
    zend_error_cb = errorHook;
    g_previousInterrupt = zend_interrupt_function;
    zend_interrupt_function = interruptHook;
    g_started = true;
    return true;
}

void setIni(const char* name, const char* value)
{
    zend_string* key = zend_string_init(name, std::strlen(name), 0);
    zend_string* val = zend_string_init(value, std::strlen(value), 0);
    zend_alter_ini_entry_ex(key, val, PHP_INI_SYSTEM, PHP_INI_STAGE_RUNTIME, true);
    zend_string_release(val);
    zend_string_release(key);
}

int run(const WexPhpRun* r, const WexPhpHost* host, char* message, size_t messageSize)
{
    copyText(message, messageSize, "");
    if (!g_started) {
        copyText(message, messageSize, "PHP mootor ei tööta");
        return wexPhpFailed;
    }
    g_host = host;
    g_written = 0;
    g_outputLimit = r->outputLimit;
    g_outputTooLarge = false;
    g_failed = false;
    g_error.clear();
    const std::string memory = std::to_string(r->memoryLimit);
    zend_file_handle file;
    zend_stream_init_filename(&file, r->script);
    volatile bool started = false;
    zend_first_try {
        if (php_request_startup() == SUCCESS) {
            started = true;
            // Runtime values of this request only: the request's end puts the startup values back.
            setIni("open_basedir", r->folder);
            setIni("include_path", r->folder);
            setIni("memory_limit", memory.c_str());
            setIni("sys_temp_dir", r->folder);
            setIni("upload_tmp_dir", r->folder);
            php_execute_script(&file);
        }
    }
    zend_catch {
        // a fatal error, exit() or an interrupt: the hooks have said which
    }
    zend_end_try();
    zend_destroy_file_handle(&file);
    if (started)
        php_request_shutdown(nullptr);
    g_host = nullptr;
    if (g_outputTooLarge)
        return wexPhpOutputTooLarge;
    if (!started) {
        copyText(message, messageSize, "PHP päringu alustamine ebaõnnestus");
        return wexPhpFailed;
    }
    if (g_failed) {
        copyText(message, messageSize, g_error);
        return wexPhpFailed;
    }
    return wexPhpOk;
}

void shutdown()
{
    if (!g_started)
        return;
    g_started = false;
    // php_embed_shutdown ends the request it expects open.
    php_request_startup();
    php_embed_shutdown();
}

const WexPhpApi api = {WEX_PHP_API_VERSION, startup, run, shutdown};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WexPhpApi* wex_php_api(void)
{
    return &api;
}
