// A SOAP fault received by the client, as data: code, subcodes, reasons and detail.
#include <ostrak/ostrak_soap_fault.h>

#include "engine/records.h"

#include <cctype>
#include <cstring>

namespace {

// True when the first `length` characters of tag and wanted are the same but for case.
bool sameStart(const std::string& tag, const char* wanted, size_t length) {
    if (tag.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(tag[i])) !=
            std::tolower(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" {

int ostrak_soap_fault_get_soap_version(const ostrak_env_t*, const ostrak_soap_fault_t* fault) {
    return fault != nullptr ? fault->soap_version : 0;
}

const ostrak_qname_t* ostrak_soap_fault_get_code(const ostrak_env_t*,
                                                 const ostrak_soap_fault_t* fault) {
    return fault != nullptr ? fault->code.get() : nullptr;
}

int ostrak_soap_fault_get_subcode_count(const ostrak_env_t*, const ostrak_soap_fault_t* fault) {
    return fault != nullptr ? static_cast<int>(fault->subcodes.size()) : 0;
}

const ostrak_qname_t* ostrak_soap_fault_get_subcode(const ostrak_env_t*,
                                                    const ostrak_soap_fault_t* fault, int index) {
    if (fault == nullptr || index < 0 || static_cast<size_t>(index) >= fault->subcodes.size()) {
        return nullptr;
    }
    return fault->subcodes[static_cast<size_t>(index)].get();
}

const char* ostrak_soap_fault_get_reason(const ostrak_env_t*, const ostrak_soap_fault_t* fault,
                                         const char* lang) {
    if (fault == nullptr) {
        return nullptr;
    }
    if (fault->reasons.empty()) {
        return "";
    }
    const size_t length = lang != nullptr ? std::strlen(lang) : 0;
    if (length > 0) {
        for (const auto& reason : fault->reasons) {
            if (reason.first.size() == length && sameStart(reason.first, lang, length)) {
                return reason.second.c_str();
            }
        }
        // A language range: "en" takes "en-GB".
        for (const auto& reason : fault->reasons) {
            if (reason.first.size() > length && reason.first[length] == '-' &&
                sameStart(reason.first, lang, length)) {
                return reason.second.c_str();
            }
        }
    }
    return fault->reasons.front().second.c_str();
}

dendrix_node_t* ostrak_soap_fault_get_detail(const ostrak_env_t*,
                                             const ostrak_soap_fault_t* fault) {
    return fault != nullptr ? fault->detail : nullptr;
}

} // extern "C"
