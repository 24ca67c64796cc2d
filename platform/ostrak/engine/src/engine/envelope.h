// Reading SOAP envelopes held as dendrix trees: version, header blocks, Body and faults.
#pragma once

#include "soap.h"

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

#include <memory>
#include <string>

namespace ostrak {

// Frees a detached dendrix tree.
struct TreeDeleter {
    const ostrak_env_t* env;
    void operator()(dendrix_node_t* node) const;
};
using Tree = std::unique_ptr<dendrix_node_t, TreeDeleter>;

// Frees a string allocated through the environment.
struct EnvStringDeleter {
    const ostrak_env_t* env;
    void operator()(char* text) const;
};
using EnvString = std::unique_ptr<char, EnvStringDeleter>;

struct EnvelopeParts {
    SoapVersion version = SoapVersion::Soap11;
    dendrix_node_t* body = nullptr;
    dendrix_node_t* first_body_element = nullptr; // null for an empty Body
};

// Checks that root is a SOAP Envelope of either version with a Body, and that no header
// block must be understood. False with `fault` describing the problem.
bool readEnvelope(const ostrak_env_t* env, dendrix_node_t* root, EnvelopeParts& parts,
                  SoapFault& fault);

// True when element is a SOAP Fault of `version`; `description` then holds "code: reason".
bool readFault(const ostrak_env_t* env, dendrix_node_t* element, SoapVersion version,
               std::string& description);

} // namespace ostrak
