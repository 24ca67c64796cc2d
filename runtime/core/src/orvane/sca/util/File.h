// File: one entry of a directory scan, the absolute directory and the file's name.
#ifndef ORVANE_SCA_UTIL_FILE_H
#define ORVANE_SCA_UTIL_FILE_H

#include <string>

namespace orvane {
namespace sca {

class File {
public:
    File(const std::string& directory, const std::string& fileName);
    virtual ~File();

    // The absolute path of the directory in which the file was found.
    const std::string& getDirectory() const { return directory; }
    // The name without directory.
    const std::string& getFileName() const { return fileName; }

private:
    std::string directory;
    std::string fileName;
};

} // namespace sca
} // namespace orvane

#endif
