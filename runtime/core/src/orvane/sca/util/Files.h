// Files: the files of a directory (and optionally its subdirectories) matching a pattern.
#ifndef ORVANE_SCA_UTIL_FILES_H
#define ORVANE_SCA_UTIL_FILES_H

#include "orvane/sca/util/File.h"

#include <string>
#include <vector>

namespace orvane {
namespace sca {

// Directories are read by path; the current directory is never changed. In each directory the
// matching files come first, sorted by name, then each subdirectory in name order, finished
// before the next one starts. A directory that cannot be read yields no entries and the
// level-0 log line "Directory cannot be read: " + its name + ": " + the reason. A directory
// already being scanned further up (a link back to an ancestor) is not entered again.
class Files {
public:
    // pattern: a shell wildcard pattern ("*.composite") or an exact file name.
    Files(const std::string& rootDirectory, const std::string& pattern, bool subdirectories);
    virtual ~Files();

    unsigned int size() const { return static_cast<unsigned int>(files.size()); }
    // Throws SystemConfigurationException "Files::operator[] index out of bounds".
    File& operator[](unsigned int index);

private:
    void findFiles(const std::string& directory, const std::string& pattern, bool subdirectories,
                   std::vector<std::string>& ancestors);

    std::string rootDirectory;
    std::vector<File> files;
};

} // namespace sca
} // namespace orvane

#endif
