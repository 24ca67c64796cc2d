// WSReferenceBindingExtension: builds the web-service binding of a composite service from its
// binding.ws element.
#ifndef ORVANE_SCA_WS_WSREFERENCEBINDINGEXTENSION_H
#define ORVANE_SCA_WS_WSREFERENCEBINDINGEXTENSION_H

#include "orvane/sca/extension/ReferenceBindingExtension.h"

#include <string>

namespace orvane {
namespace sca {
namespace ws {

// The type key ...#WebServiceBinding in the SCA namespace, shared by the extension and its
// bindings; built on first use and kept while the library is loaded.
const std::string& webServiceBindingKey();

class WSReferenceBindingExtension : public ReferenceBindingExtension {
public:
    WSReferenceBindingExtension();
    ~WSReferenceBindingExtension() override;

    // "ws".
    const std::string& getExtensionName() override;
    // webServiceBindingKey().
    const std::string& getExtensionType() override;
    // A new WSReferenceBinding (owned by the model), or null when the element's type is not
    // named "WebServiceBinding" (its namespace is not compared). Data-object errors met while
    // reading the element pass to the caller. The composite is not used.
    model::ReferenceBinding* getReferenceBinding(model::Composite* composite,
                                                 model::Reference* reference,
                                                 commonj::sdo::DataObjectPtr binding) override;

    // Creates the extension once per process and registers it with the runtime.
    static void initialize();
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
