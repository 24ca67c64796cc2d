// A data-object type: its name, URI, flags, base type and properties.
#ifndef COMMONJ_SDO_TYPE_H
#define COMMONJ_SDO_TYPE_H

#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/TypeXMLInfo.h"

#include <string>
#include <string_view>

namespace commonj {
namespace sdo {

class Property;

/// Types belong to the DataFactory that defined them and live as long as it (every data
/// object keeps its factory alive). They are created only through DataFactory.
class Type {
public:
    /// The kind of a type. A data type derived from a built-in one has the built-in's kind;
    /// a type with properties is DataObjectType (OpenDataObjectType for OpenDataObject).
    enum Types {
        OtherTypes = 0,
        BigDecimalType,
        BigIntegerType,
        BooleanType,
        ByteType,
        BytesType,
        CharacterType,
        DateType,
        DoubleType,
        FloatType,
        IntegerType,
        LongType,
        ShortType,
        StringType,
        UriType,
        DataObjectType,
        ChangeSummaryType,
        TextType,
        OpenDataObjectType,
        num_types
    };

    /// The namespace of the built-in types ("commonj.sdo"). Their names, as getType and
    /// addPropertyToType take them: the data types Boolean, Byte, Bytes, Character, Date,
    /// Double, Float, Integer (not Int), Long, Short, String, URI, BigDecimal and BigInteger,
    /// and the object types DataObject and OpenDataObject.
    static constexpr const char* SDOTypeNamespaceURI = "commonj.sdo";

    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const char* getName() const;
    const char* getURI() const;

    /// Inherited properties first, then the type's own, in definition order. A property
    /// added to a type after an object of it (or of a derived type) exists goes at the end.
    PropertyList getProperties() const;
    /// Throws SDOPropertyNotFoundException naming the property and the type.
    const Property& getProperty(std::string_view name) const;
    /// Throws SDOIndexOutOfRangeException for an index past the last property.
    const Property& getProperty(unsigned int index) const;
    /// The index of the property in getProperties(); throws SDOPropertyNotFoundException.
    unsigned int getPropertyIndex(std::string_view name) const;
    /// The property of that name, or null when the type has none (no exception).
    const Property* findProperty(std::string_view name) const;
    unsigned int getPropertyCount() const;

    /// The base type, or null when the type has none.
    const Type* getBaseType() const;
    /// True when the base type was set as a restriction.
    bool isRestriction() const;
    /// True when this type is other or derives from it, directly or through its bases.
    bool derivesFrom(const Type& other) const;

    bool isDataType() const;
    /// True when the type or any of its base types is open.
    bool isOpenType() const;
    bool isSequencedType() const;
    bool isAbstractType() const;
    Types getTypeEnum() const;

    /// Same URI and name.
    bool equals(const Type& other) const;

    const TypeXMLInfo& getXMLInfo() const;

protected:
    Type() = default;
    ~Type() = default;
};

} // namespace sdo
} // namespace commonj

#endif
