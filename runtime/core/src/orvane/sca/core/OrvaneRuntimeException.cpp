// OrvaneRuntimeException: owned strings, the location history and the printed layout.
#include "orvane/sca/core/OrvaneRuntimeException.h"

#include "orvane/sca/util/Logger.h"

#include <ostream>
#include <string>

namespace orvane {
namespace sca {

namespace {
// Carries an error's class name, severity, message and up to five source locations, copying each C
// string so that the caller's buffers may go away. A null string is stored as an empty one, here
// in orEmpty, since building a std::string from null is undefined. Locations fill an array from
// entry 0, which the getters and the upper part of the printout use as the primary one; the later
// entries form the printed history.
const char* orEmpty(const char* text) {
    return text ? text : "";
}
} // namespace

OrvaneRuntimeException::OrvaneRuntimeException(const char* className, severity_level severity,
                                               const char* message)
    : className(orEmpty(className)), severity(severity), messageText(orEmpty(message)) {
    // The parameter hides the member and may be null, hence this-> to reach the stored string.
    Logger::logArgs(1, "%s raised: %s", this->className.c_str(), messageText.c_str());
}

OrvaneRuntimeException::OrvaneRuntimeException(const OrvaneRuntimeException& other)
    : className(other.className), severity(other.severity), messageText(other.messageText),
      locationCount(other.locationCount) {
    // Only the recorded entries are copied; the others are already default-constructed.
    for (int i = 0; i < locationCount; ++i) {
        locations[i] = other.locations[i];
    }
    Logger::logArgs(1, "%s raised: %s", className.c_str(), messageText.c_str());
}

OrvaneRuntimeException& OrvaneRuntimeException::operator=(const OrvaneRuntimeException& other) {
    if (this != &other) {
        className = other.className;
        severity = other.severity;
        messageText = other.messageText;
        locationCount = other.locationCount;
        // Runs over the whole array, unlike the copy constructor, because this object may hold
        // more entries than the source. Going from four locations to one copies entry 0 and resets
        // entries 1 to 4. Assignment logs nothing.
        for (int i = 0; i < maxLocations; ++i) {
            locations[i] = i < locationCount ? other.locations[i] : Location();
        }
    }
    return *this;
}

OrvaneRuntimeException::~OrvaneRuntimeException() = default;

void OrvaneRuntimeException::setMessageText(const char* message) {
    messageText = orEmpty(message);
}

void OrvaneRuntimeException::setLocation(const char* file, unsigned long line,
                                         const char* function) {
    // The earliest locations are kept: the fifth call fills entry 4 and a sixth is dropped.
    if (locationCount >= maxLocations) {
        return;
    }
    Location& location = locations[locationCount++];
    location.file = orEmpty(file);
    location.line = line;
    location.function = orEmpty(function);
}

const char* OrvaneRuntimeException::getFileName() const {
    // The pointer belongs to this exception and lasts until it is assigned to or destroyed. A
    // location recorded with a null file gives an empty string here, not null.
    return locationCount > 0 ? locations[0].file.c_str() : nullptr;
}

unsigned long OrvaneRuntimeException::getLineNumber() const {
    return locationCount > 0 ? locations[0].line : 0;
}

const char* OrvaneRuntimeException::getFunctionName() const {
    return locationCount > 0 ? locations[0].function.c_str() : nullptr;
}

std::ostream& OrvaneRuntimeException::PrintSelf(std::ostream& os) const {
    // Every label is 18 characters wide so that the values line up.
    os << "Exception object :" << std::endl;
    os << " class:           " << className << std::endl;
    os << " description:     " << messageText << std::endl;
    // Without a location the output ends after the description, with no empty labels.
    if (locationCount == 0) {
        return os;
    }
    os << " file name:       " << locations[0].file << std::endl;
    // Converting first keeps the number decimal even if the stream is set to hexadecimal.
    os << " line number:     " << std::to_string(locations[0].line) << std::endl;
    os << " function:        " << locations[0].function << std::endl;
    os << " location history:" << std::endl;
    // Starts at 1 because entry 0 is printed above; with a single location the history heading
    // stands alone.
    for (int i = 1; i < locationCount; ++i) {
        os << "  " << std::to_string(i) << ")" << std::endl;
        os << "   file:          " << locations[i].file << std::endl;
        os << "   line:          " << std::to_string(locations[i].line) << std::endl;
        os << "   function:      " << locations[i].function << std::endl;
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OrvaneRuntimeException& e) {
    return e.PrintSelf(os);
}

} // namespace sca
} // namespace orvane
