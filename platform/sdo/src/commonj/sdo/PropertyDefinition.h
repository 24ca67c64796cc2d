// The description of a property, from which XSDHelper::defineTypes (or DataFactory) makes one.
#ifndef COMMONJ_SDO_PROPERTYDEFINITION_H
#define COMMONJ_SDO_PROPERTYDEFINITION_H

#include <string>

namespace commonj {
namespace sdo {

/// A value object: adding it to a TypeDefinition copies it, so one definition can be changed
/// and added again for the next property. A new definition is a single-valued,
/// non-containment, writable element property of no type.
class PropertyDefinition {
public:
    PropertyDefinition() = default;

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// The XML local name; empty means the same as the name.
    void setLocalName(const std::string& localName) { localName_ = localName; }
    const std::string& getLocalName() const { return localName_; }
    /// The XML namespace of the element or attribute; empty when unqualified.
    void setNamespaceURI(const std::string& uri) { namespaceURI_ = uri; }
    const std::string& getNamespaceURI() const { return namespaceURI_; }

    void setType(const std::string& uri, const std::string& name) {
        typeUri_ = uri;
        typeName_ = name;
    }
    const std::string& getTypeUri() const { return typeUri_; }
    const std::string& getTypeName() const { return typeName_; }

    void setIsMany(bool isMany) { isMany_ = isMany; }
    bool isMany() const { return isMany_; }
    void setIsContainment(bool isContainment) { isContainment_ = isContainment; }
    bool isContainment() const { return isContainment_; }
    void setIsReadOnly(bool isReadOnly) { isReadOnly_ = isReadOnly; }
    bool isReadOnly() const { return isReadOnly_; }
    /// The value is a qualified name ("namespaceURI#localName").
    void setIsQName(bool isQName) { isQName_ = isQName; }
    bool isQName() const { return isQName_; }
    /// An element (true, the default) or an attribute (false).
    void setIsElement(bool isElement) { isElement_ = isElement; }
    bool isElement() const { return isElement_; }

    /// A default value as text, converted to the property's type when defined.
    void setDefaultValue(const std::string& value) {
        defaultValue_ = value;
        isDefaulted_ = true;
    }
    void clearDefaultValue() {
        defaultValue_.clear();
        isDefaulted_ = false;
    }
    bool isDefaulted() const { return isDefaulted_; }
    const std::string& getDefaultValue() const { return defaultValue_; }

private:
    std::string name_;
    std::string localName_;
    std::string namespaceURI_;
    std::string typeUri_;
    std::string typeName_;
    std::string defaultValue_;
    bool isMany_ = false;
    bool isContainment_ = false;
    bool isReadOnly_ = false;
    bool isQName_ = false;
    bool isElement_ = true;
    bool isDefaulted_ = false;
};

} // namespace sdo
} // namespace commonj

#endif
