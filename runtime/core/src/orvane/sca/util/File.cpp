// File: one entry of a directory scan.
#include "orvane/sca/util/File.h"

namespace orvane {
namespace sca {

File::File(const std::string& directory, const std::string& fileName)
    : directory(directory), fileName(fileName) {}

File::~File() = default;

} // namespace sca
} // namespace orvane
