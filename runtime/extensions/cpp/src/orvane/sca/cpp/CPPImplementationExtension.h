// CPPImplementationExtension: turns an implementation.cpp element into a CPPImplementation.
#ifndef ORVANE_SCA_CPP_CPPIMPLEMENTATIONEXTENSION_H
#define ORVANE_SCA_CPP_CPPIMPLEMENTATIONEXTENSION_H

#include "orvane/sca/extension/ImplementationExtension.h"

namespace orvane {
namespace sca {
namespace cpp {

class CPPImplementationExtension : public ImplementationExtension {
public:
    CPPImplementationExtension();
    ~CPPImplementationExtension() override;

    // "cpp".
    const std::string& getExtensionName() override;
    // ...#CPPImplementation.
    const std::string& getExtensionType() override;
    // A new CPPImplementation named headerPath + headerStem from the element's "library",
    // "header", "class" and "scope" attributes (an absent one reads as empty); null when the
    // element's type is not CPPImplementation. The model owns the result.
    model::ComponentType* getImplementation(model::Composite* composite,
                                            commonj::sdo::DataObjectPtr implementation) override;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
