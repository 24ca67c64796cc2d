// The description of a type and its properties, from which XSDHelper::defineTypes makes one.
#ifndef COMMONJ_SDO_TYPEDEFINITION_H
#define COMMONJ_SDO_TYPEDEFINITION_H

#include "commonj/sdo/PropertyDefinition.h"

#include <string>
#include <vector>

namespace commonj {
namespace sdo {

/// A value object; property definitions are copied in as they are when added.
class TypeDefinition {
public:
    // Collects the description of one type through plain setters and hands it back through
    // getters. Nothing is checked here: names, the parent and the flags are kept as given, in
    // whatever order the setters are called. A fresh object has empty names, no properties and all
    // flags false.
    TypeDefinition() = default;

    void setUri(const std::string& uri) { uri_ = uri; }
    const std::string& getUri() const { return uri_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    /// The base type (empty name: none).
    void setParentType(const std::string& uri, const std::string& name,
                       bool isRestriction = false) {
        // The three parent values are replaced together, so a later call that omits isRestriction
        // sets it back to false.
        parentUri_ = uri;
        parentName_ = name;
        isRestriction_ = isRestriction;
    }
    const std::string& getParentTypeUri() const { return parentUri_; }
    const std::string& getParentTypeName() const { return parentName_; }
    bool isRestriction() const { return isRestriction_; }

    void setIsSequenced(bool isSequenced) { isSequenced_ = isSequenced; }
    bool isSequenced() const { return isSequenced_; }
    void setIsOpen(bool isOpen) { isOpen_ = isOpen; }
    bool isOpen() const { return isOpen_; }
    void setIsAbstract(bool isAbstract) { isAbstract_ = isAbstract; }
    bool isAbstract() const { return isAbstract_; }
    void setIsDataType(bool isDataType) { isDataType_ = isDataType; }
    bool isDataType() const { return isDataType_; }

    void addPropertyDefinition(const PropertyDefinition& property) {
        // Appends without looking for an equal name, so duplicates stay in the list and the order
        // of the calls is kept.
        properties_.push_back(property);
    }
    // Refers to the list inside this object; adding another property can invalidate iterators and
    // element references taken from it.
    const std::vector<PropertyDefinition>& getPropertyDefinitions() const { return properties_; }

private:
    std::string uri_;
    std::string name_;
    std::string parentUri_;
    std::string parentName_;
    std::vector<PropertyDefinition> properties_;
    bool isRestriction_ = false;
    bool isSequenced_ = false;
    bool isOpen_ = false;
    bool isAbstract_ = false;
    bool isDataType_ = false;
};

} // namespace sdo
} // namespace commonj

#endif
