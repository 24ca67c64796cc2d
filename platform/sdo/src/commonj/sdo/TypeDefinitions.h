// A set of type descriptions handed to XSDHelper::defineTypes or DataFactory::defineTypes.
#ifndef COMMONJ_SDO_TYPEDEFINITIONS_H
#define COMMONJ_SDO_TYPEDEFINITIONS_H

#include "commonj/sdo/TypeDefinition.h"

#include <vector>

namespace commonj {
namespace sdo {

/// A value object; type definitions are copied in as they are when added.
class TypeDefinitions {
public:
    TypeDefinitions() = default;

    void addTypeDefinition(const TypeDefinition& type) { types_.push_back(type); }
    const std::vector<TypeDefinition>& getTypeDefinitions() const { return types_; }
    unsigned int size() const { return static_cast<unsigned int>(types_.size()); }

private:
    std::vector<TypeDefinition> types_;
};

} // namespace sdo
} // namespace commonj

#endif
