// Library: loading, copying and unloading a shared library.
#include "orvane/sca/util/Library.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/Platform.h"

namespace orvane {
namespace sca {

namespace {

// Ties an open library handle to the life of an object: a name becomes a file name, load opens it,
// and unload or the destructor closes it. The handle is the only record of whether anything is
// loaded, so unload and getSymbol both turn on it being null. load overwrites the handle without
// closing an old one, so whoever calls it must have unloaded first, as assignment does.
std::string libraryFileName(const std::string& name) {
    const std::string suffix = platform::sharedLibrarySuffix;
    // The size test must come first, because the subtraction would wrap around for a name shorter
    // than the suffix. "a" becomes "a.so", "a.so" stays, and "a.so.1" becomes "a.so.1.so".
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return name;
    }
    return name + suffix;
}

} // namespace

Library::Library() = default;

Library::Library(const std::string& name) : name(name) {
    Logger::logArgs(3, "Library::construcor : %s", name.c_str());
    load();
}

Library::Library(const Library& other) : name(other.name) {
    Logger::logArgs(3, "Library::copy constructor : %s", name.c_str());
    if (other.handle != nullptr) {
        load();
    }
}

Library& Library::operator=(const Library& other) {
    Logger::logArgs(3, "Library::operator= : %s", name.c_str());
    if (this != &other) {
        // Unloading first lets its log line show the old name. If load then throws, the object
        // keeps the new name with nothing loaded.
        unload();
        name = other.name;
        load();
    }
    return *this;
}

Library::~Library() {
    Logger::logArgs(3, "Library::destructor: %s", name.c_str());
    unload();
}

void* Library::getSymbol(const std::string& symbol) {
    Logger::logArgs(3, "Library::getSymbol : %s", symbol.c_str());
    if (handle == nullptr) {
        return nullptr;
    }
    return platform::findSymbol(handle, symbol);
}

void Library::load() {
    Logger::logArgs(3, "Library::load : %s", name.c_str());
    const std::string fileName = libraryFileName(name);
    std::string reason;
    handle = platform::openLibrary(fileName, reason);
    if (handle == nullptr) {
        Logger::logArgs(1, "Library::load : unable to load %s: %s", fileName.c_str(),
                        reason.c_str());
        // The loader's reason usually starts with the file name already.
        const std::string named = fileName + ": ";
        if (reason.compare(0, named.size(), named) == 0) {
            reason.erase(0, named.size());
        }
        throw SystemConfigurationException(
            ("Unable to load library: " + fileName + ": " + reason).c_str());
    }
}

void Library::unload() {
    if (handle != nullptr) {
        Logger::logArgs(3, "Library::unload : %s", name.c_str());
        platform::closeLibrary(handle);
        // Makes a second unload do nothing, so the destructor cannot close the same load twice.
        handle = nullptr;
    }
}

} // namespace sca
} // namespace orvane
