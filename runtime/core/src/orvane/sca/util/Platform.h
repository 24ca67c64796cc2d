// Platform: the operating-system calls behind Library, Files and the runtime's thread ids.
#ifndef ORVANE_SCA_UTIL_PLATFORM_H
#define ORVANE_SCA_UTIL_PLATFORM_H

#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace platform {

// The suffix of shared libraries and the pattern that finds them.
extern const char* const sharedLibrarySuffix;
extern const char* const sharedLibraryPattern;

// Loads a shared library with all its symbols resolved now; null on failure, with the
// loader's reason in error.
void* openLibrary(const std::string& fileName, std::string& error);
void closeLibrary(void* handle);
// The address of an exported symbol, or null.
void* findSymbol(void* handle, const std::string& name);

// The id of the calling thread.
unsigned long currentThreadId();

struct DirectoryListing {
    std::string absolutePath;
    std::vector<std::string> files;          // non-directories matching the pattern, by name
    std::vector<std::string> subdirectories; // every subdirectory but "." and "..", by name
};

// Reads a directory by path (relative paths are taken from the current directory, which is
// not changed). False when it cannot be read. Names are sorted byte-wise.
bool listDirectory(const std::string& directory, const std::string& pattern,
                   DirectoryListing& listing);

} // namespace platform
} // namespace sca
} // namespace orvane

#endif
