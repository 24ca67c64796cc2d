// Platform: dlopen, opendir and pthread behind the portable helpers.
#include "orvane/sca/util/Platform.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>

namespace orvane {
namespace sca {
namespace platform {

// Puts the POSIX loader, thread and directory calls behind plain pointers, strings and booleans.
// Failures come back as null or false, and openLibrary adds the loader's text. Nothing is kept
// between calls here, so the caller must pass each handle it got from openLibrary to closeLibrary
// itself.
const char* const sharedLibrarySuffix = ".so";
const char* const sharedLibraryPattern = "*.so";

void* openLibrary(const std::string& fileName, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the symbols from resolving references in libraries loaded later.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears the message as it returns it, so it is called once and kept; the null
        // test matters because a std::string cannot be assigned a null pointer.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
    }
    return handle;
}

void closeLibrary(void* handle) {
    dlclose(handle);
}

void* findSymbol(void* handle, const std::string& name) {
    dlerror();
    return dlsym(handle, name.c_str());
}

unsigned long currentThreadId() {
    return static_cast<unsigned long>(pthread_self());
}

bool listDirectory(const std::string& directory, const std::string& pattern,
                   DirectoryListing& listing) {
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(directory.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) {
        return false;
    }
    struct CloseDirectory {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    std::unique_ptr<DIR, CloseDirectory> dir(opendir(resolved.get()));
    if (!dir) {
        return false;
    }
    // The listing is first touched here, so a false return leaves the caller's earlier contents as
    // they were.
    listing.absolutePath = resolved.get();
    listing.files.clear();
    listing.subdirectories.clear();
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        bool isDirectory = entry->d_type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing about its target,
        // so both need a stat.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // Follow links; a dangling one is left out.
            struct stat info;
            if (stat((listing.absolutePath + "/" + name).c_str(), &info) != 0) {
                continue;
            }
            isDirectory = S_ISDIR(info.st_mode);
        }
        if (isDirectory) {
            listing.subdirectories.push_back(name);
        } else if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) {
            listing.files.push_back(name);
        }
    }
    // readdir gives entries in no particular order.
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.subdirectories.begin(), listing.subdirectories.end());
    return true;
}

} // namespace platform
} // namespace sca
} // namespace orvane
