// The exception family of the data-object library: one base class and one subclass per failure
// kind.
#ifndef COMMONJ_SDO_SDORUNTIMEEXCEPTION_H
#define COMMONJ_SDO_SDORUNTIMEEXCEPTION_H

#include <exception>
#include <iosfwd>
#include <string>

namespace commonj {
namespace sdo {

/// Base of every exception the library throws. Catch it to catch them all; it is also a
/// std::exception whose what() is the message text.
class SDORuntimeException : public std::exception {
public:
    /// The class name is the subclass's name ("SDOTypeNotFoundException", ...).
    SDORuntimeException(const char* eClassName, std::string messageText);
    explicit SDORuntimeException(std::string messageText);
    ~SDORuntimeException() override;

    const char* what() const noexcept override;

    /// The name of the exception class, e.g. "SDOPropertyNotFoundException".
    const char* getEClassName() const;
    /// The message alone, e.g. "Property not found: name in type uri#Type".
    const char* getMessageText() const;

    /// Records where the exception was raised; kept for PrintSelf.
    void setExceptionLocation(const char* file, unsigned long line, const char* function = "");
    const char* getFileName() const;
    unsigned long getLineNumber() const;
    const char* getFunctionName() const;

    /// Writes "<class name>: <message>" and, when a location is set, " (file:line function)".
    std::ostream& PrintSelf(std::ostream& os) const;

private:
    std::string eClassName_;
    std::string messageText_;
    std::string fileName_;
    std::string functionName_;
    unsigned long lineNumber_ = 0;
};

std::ostream& operator<<(std::ostream& os, const SDORuntimeException& e);

#define COMMONJ_SDO_EXCEPTION(Name)                                                                \
    class Name : public SDORuntimeException {                                                      \
    public:                                                                                        \
        explicit Name(std::string messageText);                                                    \
        ~Name() override;                                                                          \
    }

/// A counted pointer that holds nothing was used: "The referenced object is null".
COMMONJ_SDO_EXCEPTION(SDONullPointerException);
/// A type looked up by URI and name does not exist (the message names uri#name).
COMMONJ_SDO_EXCEPTION(SDOTypeNotFoundException);
/// A property name, index or path step that the type or object does not have.
COMMONJ_SDO_EXCEPTION(SDOPropertyNotFoundException);
/// A path whose steps cannot be followed (an unset or null step, a bad index or syntax).
COMMONJ_SDO_EXCEPTION(SDOPathNotFoundException);
/// A value that cannot be converted to the requested kind, or does not fit it.
COMMONJ_SDO_EXCEPTION(SDOInvalidConversionException);
/// A list, sequence or property index outside its range.
COMMONJ_SDO_EXCEPTION(SDOIndexOutOfRangeException);
/// An operation the object does not allow (read-only property, many-valued property read as
/// one value, containment cycle, change of a type already in use, ...).
COMMONJ_SDO_EXCEPTION(SDOUnsupportedOperationException);
/// An argument that is not acceptable (null text where a name is needed, ...).
COMMONJ_SDO_EXCEPTION(SDOIllegalArgumentException);
/// A file that cannot be opened or read.
COMMONJ_SDO_EXCEPTION(SDOFileNotFoundException);
/// Text that is not well-formed XML, or XML that cannot be understood.
COMMONJ_SDO_EXCEPTION(SDOXMLParserException);

#undef COMMONJ_SDO_EXCEPTION

} // namespace sdo
} // namespace commonj

#endif
