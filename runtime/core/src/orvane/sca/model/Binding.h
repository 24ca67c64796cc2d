// Binding: the abstract base of the run-time behaviour attached to a service or reference.
#ifndef ORVANE_SCA_MODEL_BINDING_H
#define ORVANE_SCA_MODEL_BINDING_H

#include <string>

namespace orvane {
namespace sca {
namespace model {

class Binding {
public:
    explicit Binding(const std::string& uri);
    virtual ~Binding();

    // The binding type key: the SCA namespace, "#" and the type name.
    virtual std::string getType() const = 0;

    const std::string& getURI() const { return uri; }

private:
    std::string uri;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
