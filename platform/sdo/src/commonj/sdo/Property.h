// A property of a type: its name, type, multiplicity, containment and default value.
#ifndef COMMONJ_SDO_PROPERTY_H
#define COMMONJ_SDO_PROPERTY_H

#include "commonj/sdo/PropertyXMLInfo.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

#include <cstdint>
#include <string>

namespace commonj {
namespace sdo {

/// Properties belong to the type that declares them (open-content properties created on an
/// object belong to that object). They are created only through DataFactory or DataObject.
class Property {
public:
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const char* getName() const;
    const std::string& getNameString() const;
    const Type& getType() const;
    Type::Types getTypeEnum() const;
    /// The type that declares the property.
    const Type& getContainingType() const;

    bool isMany() const;
    bool isContainment() const;
    bool isReadOnly() const;
    /// A single- or many-valued property whose values are data objects held elsewhere.
    bool isReference() const;
    /// An open-content property created on one data object, not declared by a type.
    bool isOpenContent() const;

    /// True when a default was set with DataFactory::setDefault. Without one, the default is
    /// the type's zero: false, 0, empty text, the epoch, or null.
    bool isDefaulted() const;
    const char* getCStringDefault() const;
    std::string getStringDefault() const;
    bool getBooleanDefault() const;
    char getByteDefault() const;
    wchar_t getCharacterDefault() const;
    int16_t getShortDefault() const;
    int32_t getIntegerDefault() const;
    int64_t getLongDefault() const;
    float getFloatDefault() const;
    double getDoubleDefault() const;
    SDODate getDateDefault() const;
    /// Copies at most max bytes of the default into buffer; returns the default's length.
    unsigned int getBytesDefault(char* buffer, unsigned int max) const;
    unsigned int getDefaultLength() const;

    const PropertyXMLInfo& getXMLInfo() const;

protected:
    Property() = default;
    ~Property() = default;
};

} // namespace sdo
} // namespace commonj

#endif
