// SOAP 1.1 and 1.2 on HTTP: versions, content types, envelope text and faults.
#pragma once

#include <string>

namespace ostrak {

enum class SoapVersion { Soap11 = 1, Soap12 = 2 };

enum class FaultCode {
    VersionMismatch,
    MustUnderstand,
    Sender,   // "Client" in SOAP 1.1
    Receiver, // "Server" in SOAP 1.1
};

struct SoapFault {
    FaultCode code = FaultCode::Receiver;
    std::string reason;
    std::string detail_xml; // serialised detail element content, may be empty
};

extern const char* const kSoap11EnvelopeNamespace;
extern const char* const kSoap12EnvelopeNamespace;

const char* envelopeNamespace(SoapVersion version);

// Reads a request's Content-Type: text/xml is SOAP 1.1, application/soap+xml SOAP 1.2 (its
// action parameter, if any, goes to `action`). False for any other media type.
bool parseSoapContentType(const std::string& content_type, SoapVersion& version,
                          std::string& action, bool& has_action);

// The Content-Type of a message of `version`; SOAP 1.2 carries `action` when not empty.
std::string soapContentType(SoapVersion version, const std::string& action = "");

// True when action (null or empty: none) can be sent as a SOAP action: it goes into a quoted
// HTTP header value, so control characters (a line break would start a header of its own)
// and quotes are refused.
bool validSoapAction(const char* action);

std::string escapeXml(const std::string& text);

// An envelope whose Body holds `body_xml` (serialised, self-contained XML).
std::string envelopeText(SoapVersion version, const std::string& body_xml);

std::string faultEnvelopeText(SoapVersion version, const SoapFault& fault);

} // namespace ostrak
