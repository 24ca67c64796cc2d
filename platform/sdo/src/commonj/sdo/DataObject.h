// A data object: typed values reached by path, by property and by property index.
#ifndef COMMONJ_SDO_DATAOBJECT_H
#define COMMONJ_SDO_DATAOBJECT_H

#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/PropertyXMLInfo.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace commonj {
namespace sdo {

class DataObjectList;
class Property;

/// An instance of a Type, created by DataFactory::create or createDataObject, and reached
/// through DataObjectPtr.
///
/// Addressing. Every getter and setter takes the value's place in one of four forms:
/// - a path: steps separated by "/"; a step is a property name, "name[n]" (list element,
///   counting from 1), "name.n" (list element, counting from 0), "name[p=value]" (the first
///   list element whose property p has that value; quotes around the value are allowed), or
///   ".." (the container); a leading "/" starts at the root object, "@" before a name is
///   ignored. The empty path designates the object's own value: its property of XML kind
///   Text (simple content), else its single-valued data-type property named "value", else,
///   for a sequenced object, the text of its sequence.
/// - a const Property& of the object's type, or any property on an open type (it becomes
///   open content);
/// - a property index: declared properties first, then open content (getInstanceProperties).
///
/// Misses. An unknown name throws SDOPropertyNotFoundException (naming property and type);
/// on an open type a setter adds an open-content property instead (of the value's kind: a
/// data object's own type, String for text). A path step that is unset or null throws
/// SDOPathNotFoundException, except that getDataObject returns null and isSet false. An
/// unset single value reads as the property's default. A many-valued property read or set
/// as one value without an index throws SDOUnsupportedOperationException.
///
/// Values are stored in the property's type and converted on the way in and out by the
/// conversion rules of the data kinds; an impossible conversion, or a number that does not
/// fit, throws SDOInvalidConversionException. Text returned as const char* stays valid until
/// the value is next changed or the object is destroyed.
///
/// Containment. An object holds its containment children with counted references and knows
/// its container; setting a contained object elsewhere moves it. Non-containment references
/// are counted too (a cycle of them is not freed). Making an object contain one of its own
/// containers throws SDOUnsupportedOperationException. A data-object property accepts an
/// object of any type (the XML mapping relies on this for substitution groups and xsi:type).
///
/// An object may be read from several threads while nobody changes it; changes need one
/// thread at a time (including reads as const char*, which may convert).
class DataObject : public RefCountingObject {
public:
    ~DataObject() override;

    const Type& getType() const;
    Type::Types getTypeEnum() const;
    /// The factory that created the object (the object keeps it alive).
    DataFactoryPtr getDataFactory() const;

    /// The containing object, or null.
    DataObjectPtr getContainer() const;
    /// The property of the container holding this object; throws
    /// SDOPropertyNotFoundException when there is no container.
    const Property& getContainmentProperty() const;
    /// The outermost container (this object when it has none).
    DataObjectPtr getRootObject();
    /// Removes the object from its container (nothing happens without one).
    void detach();

    /// The declared properties, then the open-content ones in the order they were added.
    PropertyList getInstanceProperties() const;
    /// Throws SDOPropertyNotFoundException.
    const Property& getInstanceProperty(std::string_view name) const;
    /// Null when the object has no property of that name.
    const Property* findInstanceProperty(std::string_view name) const;
    /// Index in getInstanceProperties(); throws SDOPropertyNotFoundException.
    unsigned int getPropertyIndex(const Property& property) const;
    /// The property a path leads to (its last step); throws as the getters do.
    const Property& getProperty(const char* path) const;
    const Property& getProperty(const std::string& path) const;
    const Property& getProperty(unsigned int propertyIndex) const;

    /// On an open type: returns the instance property of that name, adding an open-content
    /// property of the given type when there is none; throws SDOUnsupportedOperationException
    /// when one exists with another type or multiplicity, or when the type is not open.
    const Property& defineOpenProperty(const std::string& name, const Type& type,
                                       bool isMany = false, bool isContainment = true);
    /// The same, giving a property that this call creates the XML information it came with
    /// (an existing property keeps its own).
    const Property& defineOpenProperty(const std::string& name, const Type& type, bool isMany,
                                       bool isContainment, const PropertyXMLInfo& xmlInfo);

    /// The sequence of a sequenced object; null for a type that is not sequenced.
    SequencePtr getSequence();

    bool isSet(const char* path) const;
    bool isSet(const std::string& path) const;
    bool isSet(unsigned int propertyIndex) const;
    bool isSet(const Property& property) const;
    /// A nil value (xsi:nil in XML) of a single-valued property: the property is set and
    /// reads as the zero value of its type (empty text, 0, false, a null object); isNull tells
    /// it apart. Many-valued properties take nil values through DataObjectList::appendNull.
    /// Throws SDOUnsupportedOperationException for a many-valued property.
    void setNull(const Property& property);
    /// True when the property holds a nil value (for a data-object property: a null object
    /// that is set).
    bool isNull(const Property& property) const;
    /// Clears the value (a list becomes empty); a contained object is detached.
    void unset(const char* path);
    void unset(const std::string& path);
    void unset(unsigned int propertyIndex);
    void unset(const Property& property);

    /// The list of a many-valued property (created empty when first asked for); throws
    /// SDOUnsupportedOperationException for a single-valued property.
    DataObjectList& getList(const char* path);
    DataObjectList& getList(const std::string& path);
    DataObjectList& getList(unsigned int propertyIndex);
    DataObjectList& getList(const Property& property);

    /// Creates an object of the property's type and sets it (single-valued) or appends it
    /// (many-valued); returns it. For a property of the built-in type DataObject the child is
    /// an OpenDataObject.
    DataObjectPtr createDataObject(const char* path);
    DataObjectPtr createDataObject(const std::string& path);
    DataObjectPtr createDataObject(unsigned int propertyIndex);
    DataObjectPtr createDataObject(const Property& property);

    /// The length of a Bytes or text value (of its text form for other kinds); 0 when unset.
    unsigned int getLength(const char* path) const;
    unsigned int getLength(const std::string& path) const;
    unsigned int getLength(unsigned int propertyIndex) const;
    unsigned int getLength(const Property& property) const;

    /// Copies at most max bytes into buffer and returns the number copied.
    unsigned int getBytes(const char* path, char* buffer, unsigned int max) const;
    unsigned int getBytes(const std::string& path, char* buffer, unsigned int max) const;
    unsigned int getBytes(unsigned int propertyIndex, char* buffer, unsigned int max) const;
    unsigned int getBytes(const Property& property, char* buffer, unsigned int max) const;
    void setBytes(const char* path, const char* value, unsigned int length);
    void setBytes(const std::string& path, const char* value, unsigned int length);
    void setBytes(unsigned int propertyIndex, const char* value, unsigned int length);
    void setBytes(const Property& property, const char* value, unsigned int length);

    // Boolean
    bool getBoolean(const char* path) const;
    bool getBoolean(const std::string& path) const;
    bool getBoolean(unsigned int propertyIndex) const;
    bool getBoolean(const Property& property) const;
    void setBoolean(const char* path, bool value);
    void setBoolean(const std::string& path, bool value);
    void setBoolean(unsigned int propertyIndex, bool value);
    void setBoolean(const Property& property, bool value);

    // Byte
    char getByte(const char* path) const;
    char getByte(const std::string& path) const;
    char getByte(unsigned int propertyIndex) const;
    char getByte(const Property& property) const;
    void setByte(const char* path, char value);
    void setByte(const std::string& path, char value);
    void setByte(unsigned int propertyIndex, char value);
    void setByte(const Property& property, char value);

    // Character
    wchar_t getCharacter(const char* path) const;
    wchar_t getCharacter(const std::string& path) const;
    wchar_t getCharacter(unsigned int propertyIndex) const;
    wchar_t getCharacter(const Property& property) const;
    void setCharacter(const char* path, wchar_t value);
    void setCharacter(const std::string& path, wchar_t value);
    void setCharacter(unsigned int propertyIndex, wchar_t value);
    void setCharacter(const Property& property, wchar_t value);

    // Short
    int16_t getShort(const char* path) const;
    int16_t getShort(const std::string& path) const;
    int16_t getShort(unsigned int propertyIndex) const;
    int16_t getShort(const Property& property) const;
    void setShort(const char* path, int16_t value);
    void setShort(const std::string& path, int16_t value);
    void setShort(unsigned int propertyIndex, int16_t value);
    void setShort(const Property& property, int16_t value);

    // Integer
    int32_t getInteger(const char* path) const;
    int32_t getInteger(const std::string& path) const;
    int32_t getInteger(unsigned int propertyIndex) const;
    int32_t getInteger(const Property& property) const;
    void setInteger(const char* path, int32_t value);
    void setInteger(const std::string& path, int32_t value);
    void setInteger(unsigned int propertyIndex, int32_t value);
    void setInteger(const Property& property, int32_t value);

    // Long
    int64_t getLong(const char* path) const;
    int64_t getLong(const std::string& path) const;
    int64_t getLong(unsigned int propertyIndex) const;
    int64_t getLong(const Property& property) const;
    void setLong(const char* path, int64_t value);
    void setLong(const std::string& path, int64_t value);
    void setLong(unsigned int propertyIndex, int64_t value);
    void setLong(const Property& property, int64_t value);

    // Float
    float getFloat(const char* path) const;
    float getFloat(const std::string& path) const;
    float getFloat(unsigned int propertyIndex) const;
    float getFloat(const Property& property) const;
    void setFloat(const char* path, float value);
    void setFloat(const std::string& path, float value);
    void setFloat(unsigned int propertyIndex, float value);
    void setFloat(const Property& property, float value);

    // Double
    double getDouble(const char* path) const;
    double getDouble(const std::string& path) const;
    double getDouble(unsigned int propertyIndex) const;
    double getDouble(const Property& property) const;
    void setDouble(const char* path, double value);
    void setDouble(const std::string& path, double value);
    void setDouble(unsigned int propertyIndex, double value);
    void setDouble(const Property& property, double value);

    // Date
    SDODate getDate(const char* path) const;
    SDODate getDate(const std::string& path) const;
    SDODate getDate(unsigned int propertyIndex) const;
    SDODate getDate(const Property& property) const;
    void setDate(const char* path, const SDODate& value);
    void setDate(const std::string& path, const SDODate& value);
    void setDate(unsigned int propertyIndex, const SDODate& value);
    void setDate(const Property& property, const SDODate& value);

    // CString
    const char* getCString(const char* path) const;
    const char* getCString(const std::string& path) const;
    const char* getCString(unsigned int propertyIndex) const;
    const char* getCString(const Property& property) const;
    void setCString(const char* path, const char* value);
    void setCString(const std::string& path, const char* value);
    void setCString(unsigned int propertyIndex, const char* value);
    void setCString(const Property& property, const char* value);

    // String
    std::string getString(const char* path) const;
    std::string getString(const std::string& path) const;
    std::string getString(unsigned int propertyIndex) const;
    std::string getString(const Property& property) const;
    void setString(const char* path, const std::string& value);
    void setString(const std::string& path, const std::string& value);
    void setString(unsigned int propertyIndex, const std::string& value);
    void setString(const Property& property, const std::string& value);

    // DataObject
    DataObjectPtr getDataObject(const char* path) const;
    DataObjectPtr getDataObject(const std::string& path) const;
    DataObjectPtr getDataObject(unsigned int propertyIndex) const;
    DataObjectPtr getDataObject(const Property& property) const;
    void setDataObject(const char* path, DataObjectPtr value);
    void setDataObject(const std::string& path, DataObjectPtr value);
    void setDataObject(unsigned int propertyIndex, DataObjectPtr value);
    void setDataObject(const Property& property, DataObjectPtr value);

protected:
    DataObject() = default;
};

} // namespace sdo
} // namespace commonj

#endif
