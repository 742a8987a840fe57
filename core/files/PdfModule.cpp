// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/PdfModule.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <string>
#include <string_view>

#include "core/text/TrobixError.h"

namespace {

[[noreturn]] void RefusePdf(const std::string &reason) {
    throw TrobixError("Cannot write the PDF: " + reason);
}

std::string LastLoaderError() {
    const char *error = dlerror();
    return error ? error : "unknown error of the dynamic loader";
}

// The folder of liblpgen, as the dynamic loader finds it: through the program's RUNPATH, as it found
// it when the program started (a program that calls no function of it may not have loaded it).
std::string LpgenFolder() {
    void *lpgen = dlopen(TROBIX_LPGEN_FILE, RTLD_LAZY);
    if (!lpgen) RefusePdf(LastLoaderError());
    link_map *map = nullptr;
    const bool known = dlinfo(lpgen, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name;
    const std::string path = known ? map->l_name : "";
    dlclose(lpgen);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) RefusePdf("the folder of " TROBIX_LPGEN_FILE " is not known");
    return path.substr(0, slash + 1);
}

bool IsOfThisProgram(const TrobixPdfModule &module) {
    return module.interface == TROBIX_PDF_MODULE_INTERFACE && module.programVersion &&
           std::string_view(module.programVersion) == TROBIX_PROGRAM_VERSION;
}

const TrobixPdfModule &LoadModule() {
    const std::string path = LpgenFolder() + TROBIX_PDF_MODULE_FILE;
    // Every symbol is bound now, so that a module that does not fit fails here and not on a page.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) RefusePdf(LastLoaderError());
    const auto entry = reinterpret_cast<TrobixPdfModuleEntry>(dlsym(module, TROBIX_PDF_MODULE_ENTRY));
    if (!entry) {
        const std::string error = LastLoaderError();
        dlclose(module);
        RefusePdf("\"" + path + "\" is not the program's PDF module: " + error);
    }
    const TrobixPdfModule *table = entry();
    if (!table || !IsOfThisProgram(*table)) {
        const std::string version = table && table->programVersion ? table->programVersion : "?";
        const std::string interface = table ? std::to_string(table->interface) : "?";
        dlclose(module);
        RefusePdf("the PDF module \"" + path + "\" belongs to Trobix " + version + " (interface " +
                  interface + "), not to this program, Trobix " TROBIX_PROGRAM_VERSION " (interface " +
                  std::to_string(TROBIX_PDF_MODULE_INTERFACE) + "); reinstall the program");
    }
    return *table;
}

}  // namespace

// The module stays loaded once it is: the fonts' libraries keep caches for the whole process, and
// a table once handed out must stay valid. A failure is not kept, so that a later PDF tries again.
const TrobixPdfModule &PdfModule() {
    static std::mutex mutex;
    static const TrobixPdfModule *loaded = nullptr;
    const std::lock_guard lock(mutex);
    if (!loaded) loaded = &LoadModule();
    return *loaded;
}
