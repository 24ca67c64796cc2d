// OrvaneRuntimeException: the root of the runtime's exception family.
#ifndef ORVANE_SCA_CORE_ORVANERUNTIMEEXCEPTION_H
#define ORVANE_SCA_CORE_ORVANERUNTIMEEXCEPTION_H

#include <iosfwd>
#include <string>

namespace orvane {
namespace sca {

// Thrown by value, caught by reference. Not derived from std::exception, so that callers
// catch the runtime's errors apart from the data-object library's. Every string is an owned
// copy. Construction and copy construction log "%s raised: %s" at level 1.
class OrvaneRuntimeException {
public:
    enum severity_level { Warning = 1, Error = 2, Severe = 3 };

    explicit OrvaneRuntimeException(const char* className = "OrvaneRuntimeException",
                                    severity_level severity = Severe, const char* message = "");
    OrvaneRuntimeException(const OrvaneRuntimeException& other);
    OrvaneRuntimeException& operator=(const OrvaneRuntimeException& other);
    virtual ~OrvaneRuntimeException();

    // Writes the fixed multi-line layout and returns the stream.
    virtual std::ostream& PrintSelf(std::ostream& os) const;

    const char* getEClassName() const { return className.c_str(); }
    severity_level getSeverity() const { return severity; }
    const char* getMessageText() const { return messageText.c_str(); }
    void setSeverity(severity_level newSeverity) { severity = newSeverity; }
    void setMessageText(const char* message);

    // Appends a location while fewer than maxLocations are recorded; later calls do nothing.
    void setLocation(const char* file, unsigned long line, const char* function);

    // The primary location (entry 0): null, 0 and null while none is recorded.
    const char* getFileName() const;
    unsigned long getLineNumber() const;
    const char* getFunctionName() const;

    static constexpr int maxLocations = 5;

private:
    struct Location {
        std::string file;
        unsigned long line = 0;
        std::string function;
    };

    std::string className;
    severity_level severity;
    std::string messageText;
    Location locations[maxLocations];
    int locationCount = 0;
};

// Calls e.PrintSelf(os) (virtually) and returns what it returns.
std::ostream& operator<<(std::ostream& os, const OrvaneRuntimeException& e);

} // namespace sca
} // namespace orvane

#endif
