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
    std::string header_xml; // serialised header blocks of the fault message, may be empty
};

extern const char* const kSoap11EnvelopeNamespace;
extern const char* const kSoap12EnvelopeNamespace;
// The targets of header blocks that this node acts as: SOAP 1.1's actor "next", SOAP 1.2's
// roles "next" and "ultimateReceiver" ("none" is nobody).
extern const char* const kSoap11ActorNext;
extern const char* const kSoap12RoleNext;
extern const char* const kSoap12RoleUltimateReceiver;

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

// Text as XML character data: markup characters escaped, and whatever XML 1.0 cannot carry
// replaced (see soap.cpp), so that any text, such as a request path, can go into a message.
std::string escapeXml(const std::string& text);

// Text as an attribute value in double quotes: as escapeXml, with quotes, tabs and line feeds
// as character references.
std::string escapeXmlAttribute(const std::string& text);

// An envelope whose Body holds `body_xml` and, when `header_xml` is not empty, a Header
// holding it (both serialised, self-contained XML).
std::string envelopeText(SoapVersion version, const std::string& body_xml,
                         const std::string& header_xml = "");

std::string faultEnvelopeText(SoapVersion version, const SoapFault& fault);

// The HTTP status of a fault: SOAP 1.2 answers Sender faults with 400, every other fault
// (and every SOAP 1.1 fault) with 500.
unsigned faultHttpStatus(SoapVersion version, FaultCode code);

// The SOAP 1.2 Upgrade header block listing the envelopes this engine reads, SOAP 1.2
// first; it goes with VersionMismatch faults of either version.
std::string upgradeHeaderXml();

// A SOAP 1.2 NotUnderstood header block naming the header block {uri}localname.
std::string notUnderstoodHeaderXml(const std::string& uri, const std::string& localname);

} // namespace ostrak
