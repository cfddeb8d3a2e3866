#include "source/ApplicationLayer/Main/started_program_test_util.h"

#include "source/ApplicationLayer/Main/main_app.h"
#include "source/ApplicationLayer/Main/product.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace started_program {

namespace {

std::string gRoot;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "the program did not start: %s\n", what);
    std::exit(1);
}

} // namespace

const std::string& Start(const std::string& storageConnection, const std::string& root) {
    if (!gRoot.empty())
        return gRoot;
    if (root.empty()) {
        char pattern[] = "/tmp/tavrin_started_XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            Fail("no scratch folder");
        gRoot = pattern;
    } else {
        gRoot = root;
    }
    for (const char* folder : {"/config", "/run", "/work"})
        if (::mkdir((gRoot + folder).c_str(), 0700) != 0 && errno != EEXIST)
            Fail("no scratch folder");
    ::setenv("XDG_CONFIG_HOME", (gRoot + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (gRoot + "/run").c_str(), 1);
    ::setenv("BL_DEF_DIR", (gRoot + "/work").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!storageConnection.empty())
        ::setenv("Tav_StorageConnection", storageConnection.c_str(), 1);

    SelectProduct(kProductTavrin);
    static char name[] = "tavrin";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process, as the program's own does.
    static CMainApp* app = new CMainApp(1, argv);
    if (!app->InitInstance())
        Fail("the instance initialisation refused");
    app->StartModules();
    return gRoot;
}

const std::string& Root() {
    return gRoot;
}

} // namespace started_program
