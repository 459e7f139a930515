#pragma once
// The plain C face of the PHP engine inside wex-phprun, the only code that includes PHP's headers.
// The helper's main calls it once per process; the engine calls back through the host for every wex_
// function a template calls. Texts are bytes in the templates' code page.

#include <stddef.h>

extern "C" {

enum WexPhpType { wexPhpNull = 0, wexPhpBool = 1, wexPhpInt = 2, wexPhpString = 3 };

struct WexPhpValue {
    int type;
    long long i;
    const char* s;  // wexPhpString: len bytes, valid until the next call
    size_t len;
};

// The functions a template may call, in this order (the function numbers of WexPhpHost::call).
enum WexPhpFunction {
    wexGetRecordCount,
    wexGetReportParamValue,
    wexGetTLItem,
    wexGetGraafikuReaSumma,
    wexGetGraafikuPaev,
    wexRowItemAsArray,
    wexGetRowItem,
    wexProgressBarStepIt,
    wexProgressInfoMsg,
    wexGetVariable,
    wexGetDescriptions,
    wexQueryNextRow,
    wexPhpFunctionCount
};

// The functions' names as a template calls them, in WexPhpFunction order.
static const char* const wexPhpFunctionNames[wexPhpFunctionCount] = {
    "wex_GetRecordCount",  "wex_GetReportParamValue", "wex_GetTLItem",       "wex_GetGraafikuReaSumma",
    "wex_GetGraafikuPaev", "wex_RowItemAsArray",      "wex_GetRowItem",      "wex_ProgressBarStepIt",
    "wex_ProgressInfoMsg", "wex_GetVariable",         "wex_GetDescriptions", "wex_QueryNextRow"};

struct WexPhpHost {
    void* context;
    // One call of a wex_ function: false with the error text in result->s ends the call with a PHP exception.
    bool (*call)(void* context, int function, const WexPhpValue* args, int argc, WexPhpValue* result);
    // What the template prints.
    void (*write)(void* context, const char* bytes, size_t length);
};

struct WexPhpRun {
    const char* script;     // the template's file in the run folder
    const char* folder;     // the run folder, ending in "/": the only one the template may open
    size_t outputLimit;     // bytes; more ends the run
    long long memoryLimit;  // bytes
};

enum WexPhpStatus { wexPhpOk = 0, wexPhpFailed = 1, wexPhpOutputTooLarge = 3 };

struct WexPhpApi {
    int version;
    // Starts the engine (once, on the thread that will run every script); false with the reason in error.
    bool (*startup)(char* error, size_t errorSize);
    // One script in a request of its own. wexPhpFailed gives PHP's message in message (messageSize bytes,
    // cut to fit).
    int (*run)(const WexPhpRun* run, const WexPhpHost* host, char* message, size_t messageSize);
    void (*shutdown)(void);
};

#define WEX_PHP_API_VERSION 2
// The engine's one entry.
typedef const WexPhpApi* (*WexPhpApiFunction)(void);
const WexPhpApi* wex_php_api(void);
}
