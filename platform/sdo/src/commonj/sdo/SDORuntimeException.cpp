// The exception family of the data-object library.
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/RefCountingPointer.h"

#include <ostream>

namespace commonj {
namespace sdo {

// Stores a class name, a message and an optional raise location in each exception and formats them
// for printing. The subclasses generated by the macro pass their own name and the message to the
// base constructor, and operator<< prints through PrintSelf. The text getters return pointers into
// the exception's own strings, so copy the text if it must outlive the caught object.
SDORuntimeException::SDORuntimeException(const char* eClassName, std::string messageText)
    : eClassName_(eClassName), messageText_(std::move(messageText)) {}

SDORuntimeException::SDORuntimeException(std::string messageText)
    : SDORuntimeException("SDORuntimeException", std::move(messageText)) {}

SDORuntimeException::~SDORuntimeException() = default;

const char* SDORuntimeException::what() const noexcept {
    return messageText_.c_str();
}

const char* SDORuntimeException::getEClassName() const {
    return eClassName_.c_str();
}

const char* SDORuntimeException::getMessageText() const {
    return messageText_.c_str();
}

void SDORuntimeException::setExceptionLocation(const char* file, unsigned long line,
                                               const char* function) {
    // A null pointer becomes an empty string, because assigning null to a std::string is
    // undefined; PrintSelf reads an empty name as not set.
    fileName_ = file ? file : "";
    lineNumber_ = line;
    functionName_ = function ? function : "";
}

const char* SDORuntimeException::getFileName() const {
    return fileName_.c_str();
}

unsigned long SDORuntimeException::getLineNumber() const {
    return lineNumber_;
}

const char* SDORuntimeException::getFunctionName() const {
    return functionName_.c_str();
}

std::ostream& SDORuntimeException::PrintSelf(std::ostream& os) const {
    os << eClassName_ << ": " << messageText_;
    // The function name appears only within a file location: a.cpp, 12 and load print " (a.cpp:12
    // load)", while a function without a file prints nothing.
    if (!fileName_.empty()) {
        os << " (" << fileName_ << ':' << lineNumber_;
        if (!functionName_.empty()) {
            os << ' ' << functionName_;
        }
        os << ')';
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const SDORuntimeException& e) {
    return e.PrintSelf(os);
}

// #Name makes the string returned by getEClassName follow the class name. Each subclass declared
// in the header needs its line below, or its constructor and destructor stay undefined.
#define COMMONJ_SDO_EXCEPTION_BODY(Name)                                                           \
    Name::Name(std::string messageText) : SDORuntimeException(#Name, std::move(messageText)) {}    \
    Name::~Name() = default;

COMMONJ_SDO_EXCEPTION_BODY(SDONullPointerException)
COMMONJ_SDO_EXCEPTION_BODY(SDOTypeNotFoundException)
COMMONJ_SDO_EXCEPTION_BODY(SDOPropertyNotFoundException)
COMMONJ_SDO_EXCEPTION_BODY(SDOPathNotFoundException)
COMMONJ_SDO_EXCEPTION_BODY(SDOInvalidConversionException)
COMMONJ_SDO_EXCEPTION_BODY(SDOIndexOutOfRangeException)
COMMONJ_SDO_EXCEPTION_BODY(SDOUnsupportedOperationException)
COMMONJ_SDO_EXCEPTION_BODY(SDOIllegalArgumentException)
COMMONJ_SDO_EXCEPTION_BODY(SDOFileNotFoundException)
COMMONJ_SDO_EXCEPTION_BODY(SDOXMLParserException)

#undef COMMONJ_SDO_EXCEPTION_BODY

void throwNullPointerException() {
    throw SDONullPointerException("The referenced object is null");
}

} // namespace sdo
} // namespace commonj
