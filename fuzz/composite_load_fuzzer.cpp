// Fuzz target: a composite file loaded by the runtime from a system root of its own. Only the
// runtime's exception family escapes the load, and the runtime can be released afterwards.
#include "FuzzSupport.h"

#include <orvane/sca/core/OrvaneRuntimeException.h>
#include <orvane/sca/core/SCARuntime.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using orvane::sca::SCARuntime;

namespace {

std::string systemRoot;

// The runtime unloads its extension libraries when it is released, but libFuzzer keeps
// counters inside every instrumented library it has seen: keep them mapped for the whole run.
void keepExtensionsLoaded() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator it(ORVANE_FUZZ_INSTALL_ROOT "/extensions", error), end;
         !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".so") {
            dlopen(it->path().c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/orvane-fuzz-composite-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        orvane_fuzz::fail("a temporary system root can be made", pattern);
    }
    systemRoot = pattern;
    keepExtensionsLoaded();
    setenv("ORVANE_SCACPP", ORVANE_FUZZ_INSTALL_ROOT, 1);
    setenv("ORVANE_SCACPP_ROOT", systemRoot.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(systemRoot + "/fuzz.composite", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        SCARuntime::setSystemRoot(systemRoot);
        SCARuntime::getInstance()->getSystem();
    } catch (const orvane::sca::OrvaneRuntimeException&) {
        // a refused application
    } catch (const std::exception& e) {
        orvane_fuzz::fail("loading a composite throws only runtime-family exceptions", e.what());
    } catch (...) {
        orvane_fuzz::fail("loading a composite throws only runtime-family exceptions",
                          "an exception of another type");
    }
    SCARuntime::releaseInstance();
    return 0;
}
