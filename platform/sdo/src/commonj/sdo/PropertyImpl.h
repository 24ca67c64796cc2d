// Internal: the data behind a Property.
#ifndef COMMONJ_SDO_PROPERTYIMPL_H
#define COMMONJ_SDO_PROPERTYIMPL_H

#include "commonj/sdo/Property.h"
#include "commonj/sdo/Value.h"

#include <string>

namespace commonj {
namespace sdo {

class TypeImpl;

class PropertyImpl : public Property {
public:
    PropertyImpl(std::string name, const TypeImpl* type, const TypeImpl* containingType,
                 bool isMany, bool isReadOnly, bool isContainment, bool isOpenContent);
    ~PropertyImpl() = default;

    static const PropertyImpl& of(const Property& p) { return static_cast<const PropertyImpl&>(p); }

    /// Sets type and flags, and resets the default to the type's zero.
    void define(const TypeImpl* type, bool isMany, bool isReadOnly, bool isContainment);
    bool sameDefinition(const TypeImpl* type, bool isMany, bool isReadOnly,
                        bool isContainment) const;
    /// Stores a default, converted to the property's type.
    void setDefault(const Scalar& value);
    /// Throws SDOUnsupportedOperationException when the property is read-only.
    void checkWritable() const {
        if (readOnly) {
            refuseWrite();
        }
    }

    std::string name;
    const TypeImpl* type;
    const TypeImpl* containingType;
    bool many;
    bool readOnly;
    bool containment;
    bool openContent;
    /// An open-content list whose type is settled by its first value.
    bool provisional = false;
    bool defaulted = false;
    /// The default as stored, and its text form (read without converting).
    Value defaultValue;
    std::string defaultText;
    /// The position in the containing type's properties: where look-ups by Property start.
    uint32_t hint = 0;
    PropertyXMLInfo xml;

private:
    [[noreturn]] void refuseWrite() const;
};

} // namespace sdo
} // namespace commonj

#endif
