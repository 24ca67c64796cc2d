// SOAP 1.1 and 1.2 on HTTP: versions, content types, envelope text and faults.
#include "soap.h"

#include <cctype>
#include <cstring>

namespace ostrak {

const char* const kSoap11EnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kSoap12EnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";
const char* const kSoap11ActorNext = "http://schemas.xmlsoap.org/soap/actor/next";
const char* const kSoap12RoleNext = "http://www.w3.org/2003/05/soap-envelope/role/next";
const char* const kSoap12RoleUltimateReceiver =
    "http://www.w3.org/2003/05/soap-envelope/role/ultimateReceiver";

namespace {

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Fault code names, indexed by FaultCode, for SOAP 1.1 and SOAP 1.2.
struct FaultCodeNames {
    const char* soap11;
    const char* soap12;
};
// The rows must stay in the order of the FaultCode enumerators, because the enum value is the
// index: Sender is 2 and picks "Client" or "Sender".
const FaultCodeNames kFaultCodeNames[] = {
    {"VersionMismatch", "VersionMismatch"},
    {"MustUnderstand", "MustUnderstand"},
    {"Client", "Sender"},
    {"Server", "Receiver"},
};

} // namespace

const char* envelopeNamespace(SoapVersion version) {
    return version == SoapVersion::Soap12 ? kSoap12EnvelopeNamespace : kSoap11EnvelopeNamespace;
}

bool parseSoapContentType(const std::string& content_type, SoapVersion& version,
                          std::string& action, bool& has_action) {
    has_action = false;
    action.clear();
    auto semicolon = content_type.find(';');
    std::string media = lower(trim(content_type.substr(0, semicolon)));
    if (media == "text/xml") {
        version = SoapVersion::Soap11;
    } else if (media == "application/soap+xml") {
        version = SoapVersion::Soap12;
    } else {
        return false;
    }
    while (semicolon != std::string::npos) {
        auto next = content_type.find(';', semicolon + 1);
        std::string parameter = trim(content_type.substr(semicolon + 1, next - semicolon - 1));
        semicolon = next;
        auto equals = parameter.find('=');
        if (equals == std::string::npos || lower(trim(parameter.substr(0, equals))) != "action") {
            continue;
        }
        std::string value = trim(parameter.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (version == SoapVersion::Soap12) {
            action = value;
            has_action = true;
        }
    }
    return true;
}

bool validSoapAction(const char* action) {
    for (const char* at = action; at != nullptr && *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c == 0x7f || c == '"') {
            return false;
        }
    }
    return true;
}

std::string soapContentType(SoapVersion version, const std::string& action) {
    if (version == SoapVersion::Soap11) {
        return "text/xml; charset=utf-8";
    }
    std::string type = "application/soap+xml; charset=utf-8";
    if (!action.empty()) {
        type += "; action=\"" + action + "\"";
    }
    return type;
}

namespace {

// The length of the UTF-8 character at text[i], or 0 when the bytes there are not a character
// XML can carry (not UTF-8, an overlong form, a surrogate, U+FFFE or U+FFFF).
size_t utf8Length(const std::string& text, size_t i) {
    auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    const size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                                                        : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = byte(i + 1);
    const bool outOfRange = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
                            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90) ||
                            (lead == 0xEF && second == 0xBF && byte(i + 2) >= 0xBE);
    return outOfRange ? 0 : length;
}

} // namespace

std::string escapeXml(const std::string& text) {
    // The rule of libxml2's serializer, which writes every other tree of the engine and the
    // data-object mapping: a carriage return is a character reference, or a reader would turn
    // it into a line feed. What XML 1.0 cannot carry (control characters, bytes that are not
    // UTF-8) becomes '?', so a fault is always well-formed.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x80) {
                const size_t length = utf8Length(text, i);
                if (length == 0) {
                    out += '?';
                } else {
                    out.append(text, i, length);
                    i += length - 1;
                }
            } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                out += '?';
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string envelopeText(SoapVersion version, const std::string& body_xml,
                         const std::string& header_xml) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"";
    text += envelopeNamespace(version);
    text += "\">";
    if (!header_xml.empty()) {
        text += "<soapenv:Header>" + header_xml + "</soapenv:Header>";
    }
    text += "<soapenv:Body>";
    text += body_xml;
    text += "</soapenv:Body></soapenv:Envelope>";
    return text;
}

std::string faultEnvelopeText(SoapVersion version, const SoapFault& fault) {
    const FaultCodeNames& names = kFaultCodeNames[static_cast<int>(fault.code)];
    std::string body;
    if (version == SoapVersion::Soap11) {
        body = "<soapenv:Fault><faultcode>soapenv:";
        body += names.soap11;
        body += "</faultcode><faultstring>" + escapeXml(fault.reason) + "</faultstring>";
        if (!fault.detail_xml.empty()) {
            body += "<detail>" + fault.detail_xml + "</detail>";
        }
        body += "</soapenv:Fault>";
    } else {
        body = "<soapenv:Fault><soapenv:Code><soapenv:Value>soapenv:";
        body += names.soap12;
        body += "</soapenv:Value></soapenv:Code><soapenv:Reason><soapenv:Text xml:lang=\"en\">" +
                escapeXml(fault.reason) + "</soapenv:Text></soapenv:Reason>";
        if (!fault.detail_xml.empty()) {
            body += "<soapenv:Detail>" + fault.detail_xml + "</soapenv:Detail>";
        }
        body += "</soapenv:Fault>";
    }
    return envelopeText(version, body, fault.header_xml);
}

unsigned faultHttpStatus(SoapVersion version, FaultCode code) {
    return version == SoapVersion::Soap12 && code == FaultCode::Sender ? 400 : 500;
}

std::string upgradeHeaderXml() {
    std::string text = "<upg:Upgrade xmlns:upg=\"";
    text += kSoap12EnvelopeNamespace;
    text += "\"><upg:SupportedEnvelope qname=\"upg:Envelope\"/>"
            "<upg:SupportedEnvelope qname=\"soap11:Envelope\" xmlns:soap11=\"";
    text += kSoap11EnvelopeNamespace;
    text += "\"/></upg:Upgrade>";
    return text;
}

std::string escapeXmlAttribute(const std::string& text) {
    std::string out;
    for (char c : escapeXml(text)) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string notUnderstoodHeaderXml(const std::string& uri, const std::string& localname) {
    std::string text = "<nu:NotUnderstood xmlns:nu=\"";
    text += kSoap12EnvelopeNamespace;
    if (uri.empty()) {
        return text + "\" qname=\"" + escapeXmlAttribute(localname) + "\"/>";
    }
    return text + "\" qname=\"q:" + escapeXmlAttribute(localname) + "\" xmlns:q=\"" +
           escapeXmlAttribute(uri) + "\"/>";
}

} // namespace ostrak
