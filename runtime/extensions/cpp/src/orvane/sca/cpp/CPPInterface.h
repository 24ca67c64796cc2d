// CPPInterface: a service or reference interface given as a C++ class in a header.
#ifndef ORVANE_SCA_CPP_CPPINTERFACE_H
#define ORVANE_SCA_CPP_CPPINTERFACE_H

#include "orvane/sca/model/Interface.h"

#include <string>

namespace orvane {
namespace sca {
namespace cpp {

class CPPInterface : public model::Interface {
public:
    // headerStem is the header up to its last ".h" (the whole header without one); any
    // directory part stays in it. Never conversational.
    CPPInterface(const std::string& header, const std::string& className, bool remotable);
    ~CPPInterface() override;

    // The type key ...#CPPInterface.
    const std::string& getInterfaceType() const override;

    const std::string& getHeader() const { return header; }
    const std::string& getHeaderStem() const { return headerStem; }
    const std::string& getClassName() const { return className; }

private:
    std::string header;
    std::string headerStem;
    std::string className;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
