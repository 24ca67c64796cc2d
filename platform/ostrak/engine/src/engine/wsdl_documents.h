// The documents a served WSDL description is made of: the WSDL file, and the schema and WSDL
// files it names by relative location (wsdl:import, xsd:import, xsd:include, xsd:redefine),
// and those that these name in turn. A client reaches each of them through the service's
// address, as SERVICE?xsd=PATH with PATH relative to the WSDL file's directory.
#pragma once

#include "envelope.h"

#include <ostrak/ostrak_env.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ostrak {

class WsdlDocuments {
public:
    // The description whose WSDL file is wsdl_file, served as the service named service.
    WsdlDocuments(std::string wsdl_file, std::string service);

    // Points every relative location in the tree of the document at path ("" for the WSDL
    // file itself) at the service's address of the document it names. False when one of
    // them could not be set.
    bool pointReferencesAtService(const ostrak_env_t* env, dendrix_node_t* root,
                                  const std::string& path) const;

    // Whether path names the WSDL file's directory joined with a location that the WSDL file
    // or one of the documents it reaches names. Only such documents are served: a client
    // cannot ask for any other file, whatever path it gives.
    bool isPart(const ostrak_env_t* env, const std::string& path) const;

    // The file of the document at path, for a path that isPart.
    std::string fileOf(const std::string& path) const;

private:
    std::vector<std::string> referencedPaths(const ostrak_env_t* env, dendrix_node_t* root,
                                             const std::string& path) const;

    std::string wsdl_file_;
    std::string directory_;
    std::string service_;
};

// The largest document of a description that is served or read.
constexpr std::size_t kMaxWsdlDocumentBytes = 16u * 1024 * 1024;

// The text of a regular file of at most kMaxWsdlDocumentBytes; false, with why, otherwise.
bool readDocumentFile(const std::string& file, std::string& text, std::string& why);

} // namespace ostrak
