#include "opf/fb/IcuLibrary.h"

#include <dlfcn.h>

#include <cstring>

#if __has_include(<unicode/uvernum.h>)
#include <unicode/uvernum.h>
#define WEX_ICU_SUFFIX U_ICU_VERSION_SHORT
#endif

// The Firebird 3 engine and its character-set module each look for the ICU library by trying every version
// name from 4.x to 7.x in turn (some 1,900 failed opens each, in every process), and nothing in its
// configuration shortens that search. This program is built against the ICU the system has: a name the
// engine tries is answered with that library, already loaded, and the engine keeps the one whose version it
// asked for (it checks the library's versioned entry points). Where that library is missing, every name goes
// to the system's loader as before, so the engine finds whatever ICU there is.

namespace {

using DlOpen = void* (*)(const char*, int);

DlOpen systemDlopen()
{
    static const DlOpen real = reinterpret_cast<DlOpen>(dlsym(RTLD_NEXT, "dlopen"));
    return real;
}

// The ICU family a library name belongs to ("libicuuc", "libicui18n"), or nullptr.
const char* icuFamily(const char* file)
{
    if (!file || std::strchr(file, '/'))
        return nullptr;
    for (const char* family : {"libicuuc.so", "libicui18n.so"}) {
        const size_t n = std::strlen(family);
        if (std::strncmp(file, family, n) == 0 && (file[n] == '\0' || file[n] == '.'))
            return family;
    }
    return nullptr;
}

#ifdef WEX_ICU_SUFFIX
constexpr const char* UcName = "libicuuc.so." WEX_ICU_SUFFIX;
constexpr const char* I18nName = "libicui18n.so." WEX_ICU_SUFFIX;

// The installed library of a family by name, opened once and kept for the life of the process, so that a
// name the engine tries and closes again never loads or unloads it; nullptr when it cannot be loaded.
const char* installed(const char* family)
{
    const auto open = [](const char* name) { return systemDlopen()(name, RTLD_LAZY | RTLD_GLOBAL); };
    static void* const uc = open(UcName);
    static void* const i18n = open(I18nName);
    if (std::strcmp(family, "libicuuc.so") == 0)
        return uc ? UcName : nullptr;
    return i18n ? I18nName : nullptr;
}
#endif

}  // namespace

namespace fb {

QString installedIcuVersion()
{
#ifdef WEX_ICU_SUFFIX
    if (installed("libicuuc.so") && installed("libicui18n.so"))
        return QStringLiteral(WEX_ICU_SUFFIX);
#endif
    return {};
}

}  // namespace fb

extern "C" void* dlopen(const char* file, int mode)
{
#ifdef WEX_ICU_SUFFIX
    if (const char* family = icuFamily(file)) {
        // Another reference to the loaded library: the engine closes the ones it does not keep.
        if (const char* name = installed(family))
            if (void* handle = systemDlopen()(name, mode))
                return handle;
    }
#else
    (void)icuFamily;
#endif
    return systemDlopen()(file, mode);
}
