// Reads an engine repository: the descriptors of its handler modules and services.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ostrak {

struct OperationDescriptor {
    std::string name;
    std::string action;  // SOAP action that selects the operation, may be empty
    std::string pattern; // message exchange pattern URI
};

struct ServiceDescriptor {
    std::string name;
    std::string directory;
    std::string library; // as written in the descriptor
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<OperationDescriptor> operations;
    std::string wsdl_path; // absolute or relative to the directory; empty when none
};

struct ModuleDescriptor {
    std::string name;
    std::string directory;
    std::string library;
    std::vector<std::string> handlers; // engaged handlers, in order
};

struct Repository {
    std::vector<ModuleDescriptor> modules;   // sorted by directory name
    std::vector<ServiceDescriptor> services; // sorted by directory name
};

// Reads `root`/modules/*/module.xml and `root`/services/*/service.xml. A descriptor that
// cannot be read is skipped with a line in `errors`; a missing root, or a root, modules or
// services directory that cannot be read, is an error (false, the last line of `errors`
// naming the path and the reason).
bool readRepository(const std::string& root, Repository& repository,
                    std::vector<std::string>& errors);

// The file a descriptor's library value names: a value with a "/" is a path (relative to the
// descriptor's directory unless absolute); a bare name N is libN.so in that directory when
// the file exists there, else libN.so found through the library search path.
std::string resolveLibrary(const std::string& directory, const std::string& library);

} // namespace ostrak
