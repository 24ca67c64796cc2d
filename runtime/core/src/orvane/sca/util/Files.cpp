// Files: the depth-first, name-ordered directory scan.
#include "orvane/sca/util/Files.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {
namespace sca {

// Collects matching files by a recursive scan that runs entirely in the constructor. Later calls
// only read the finished list, so changes on disk do not show. The ancestors list holds the chain
// of directories being scanned and exists only during the scan.
Files::Files(const std::string& rootDirectory, const std::string& pattern, bool subdirectories)
    : rootDirectory(rootDirectory) {
    std::vector<std::string> ancestors;
    findFiles(rootDirectory, pattern, subdirectories, ancestors);
}

Files::~Files() = default;

File& Files::operator[](unsigned int index) {
    if (index >= files.size()) {
        throw SystemConfigurationException("Files::operator[] index out of bounds");
    }
    return files[index];
}

void Files::findFiles(const std::string& directory, const std::string& pattern, bool subdirectories,
                      std::vector<std::string>& ancestors) {
    platform::DirectoryListing listing;
    if (!platform::listDirectory(directory, pattern, listing)) {
        const int error = errno;
        Logger::logArgs(0, "Directory cannot be read: %s: %s", directory.c_str(),
                        std::strerror(error));
        return;
    }
    if (std::find(ancestors.begin(), ancestors.end(), listing.absolutePath) != ancestors.end()) {
        return;
    }
    for (const std::string& name : listing.files) {
        files.emplace_back(listing.absolutePath, name);
    }
    if (subdirectories) {
        ancestors.push_back(listing.absolutePath);
        for (const std::string& name : listing.subdirectories) {
            findFiles(listing.absolutePath + "/" + name, pattern, true, ancestors);
        }
        ancestors.pop_back();
    }
}

} // namespace sca
} // namespace orvane
