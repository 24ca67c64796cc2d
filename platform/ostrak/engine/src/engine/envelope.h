// Reading SOAP envelopes held as dendrix trees: version, header blocks, Body and faults.
#pragma once

#include "soap.h"

#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    dendrix_node_t* header = nullptr; // null without a Header
    dendrix_node_t* body = nullptr;
    dendrix_node_t* first_body_element = nullptr;  // null for an empty Body
    dendrix_node_t* second_body_element = nullptr; // null unless the Body holds several
};

// Checks that root is a SOAP Envelope of either version with a Body (and, after it, no second
// Body; in SOAP 1.2 nothing at all). False with `fault` describing the problem: a root that
// is no Envelope of a known version gets VersionMismatch.
bool readEnvelope(const ostrak_env_t* env, dendrix_node_t* root, EnvelopeParts& parts,
                  SoapFault& fault);

// The header blocks of `header` (a Header element, or null) that are addressed to this node
// (SOAP 1.1: no actor, or actor "next"; SOAP 1.2: no role, or role "next" or
// "ultimateReceiver"), marked mustUnderstand, and not understood by the predicate.
template <typename Understood>
std::vector<dendrix_node_t*> blocksNotUnderstood(const ostrak_env_t* env, dendrix_node_t* header,
                                                 SoapVersion version, Understood understood);
bool mustUnderstandHere(const ostrak_env_t* env, dendrix_node_t* block, SoapVersion version);

// A fault as received, with its code and subcodes resolved to namespace and local name.
struct ReceivedFault {
    using Name = std::pair<std::string, std::string>; // namespace URI ("" for none), local name
    Name code;
    std::vector<Name> subcodes;                             // SOAP 1.2, outermost first
    std::vector<std::pair<std::string, std::string>> reasons; // xml:lang ("" for none), text
    dendrix_node_t* detail = nullptr; // the detail (1.1) or Detail (1.2) element, or null
    std::string description;          // "code: reason" as the message wrote them
};

// True when element is a SOAP Fault of `version`, which is then read into `fault`.
bool readFault(const ostrak_env_t* env, dendrix_node_t* element, SoapVersion version,
               ReceivedFault& fault);

template <typename Understood>
std::vector<dendrix_node_t*> blocksNotUnderstood(const ostrak_env_t* env, dendrix_node_t* header,
                                                 SoapVersion version, Understood understood) {
    std::vector<dendrix_node_t*> blocks;
    for (dendrix_node_t* block =
             header != nullptr ? dendrix_node_get_first_element_child(env, header) : nullptr;
         block != nullptr; block = dendrix_node_get_next_element_sibling(env, block)) {
        if (mustUnderstandHere(env, block, version) && !understood(block)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

} // namespace ostrak
