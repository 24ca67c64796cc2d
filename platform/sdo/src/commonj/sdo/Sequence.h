// The ordered content of a sequenced data object: property values and text, as set.
#ifndef COMMONJ_SDO_SEQUENCE_H
#define COMMONJ_SDO_SEQUENCE_H

#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

#include <cstdint>
#include <string>

namespace commonj {
namespace sdo {

class Property;

/// Belongs to its data object (DataObject::getSequence) and lives as long as it. Each item is
/// either text or one value of a property: setting a single-valued property adds an item the
/// first time, appending to a list adds one per value, unsetting removes them. Indexes count
/// from 0; an index out of range throws SDOIndexOutOfRangeException.
class Sequence {
public:
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    unsigned int size() const;
    bool isText(unsigned int index) const;
    /// The text of a text item, or the value of a data-type item as text.
    std::string getText(unsigned int index) const;
    /// The property of an item; SDOUnsupportedOperationException for a text item.
    const Property& getProperty(unsigned int index) const;
    /// TextType for a text item, else the kind of the item's property type.
    Type::Types getTypeEnum(unsigned int index) const;
    /// The position of the item's value in its property's list (0 for a single value).
    unsigned int getListIndex(unsigned int index) const;
    /// The item index of the pos-th value of the named property; SDOIndexOutOfRangeException
    /// when there is none.
    unsigned int getIndex(const char* propertyName, unsigned int pos = 0) const;
    unsigned int getIndex(const Property& property, unsigned int pos = 0) const;
    unsigned int getLength(unsigned int index) const;

    bool getBooleanValue(unsigned int index) const;
    char getByteValue(unsigned int index) const;
    wchar_t getCharacterValue(unsigned int index) const;
    int16_t getShortValue(unsigned int index) const;
    int32_t getIntegerValue(unsigned int index) const;
    int64_t getLongValue(unsigned int index) const;
    float getFloatValue(unsigned int index) const;
    double getDoubleValue(unsigned int index) const;
    SDODate getDateValue(unsigned int index) const;
    const char* getCStringValue(unsigned int index) const;
    std::string getStringValue(unsigned int index) const;
    DataObjectPtr getDataObjectValue(unsigned int index) const;
    unsigned int getBytesValue(unsigned int index, char* buffer, unsigned int max) const;

    void setBooleanValue(unsigned int index, bool value);
    void setByteValue(unsigned int index, char value);
    void setCharacterValue(unsigned int index, wchar_t value);
    void setShortValue(unsigned int index, int16_t value);
    void setIntegerValue(unsigned int index, int32_t value);
    void setLongValue(unsigned int index, int64_t value);
    void setFloatValue(unsigned int index, float value);
    void setDoubleValue(unsigned int index, double value);
    void setDateValue(unsigned int index, const SDODate& value);
    void setCStringValue(unsigned int index, const char* value);
    void setStringValue(unsigned int index, const std::string& value);
    void setDataObjectValue(unsigned int index, DataObjectPtr value);
    void setBytesValue(unsigned int index, const char* value, unsigned int length);

    /// Adds a value at the end: appends to a many-valued property's list, or sets a
    /// single-valued property that is not set yet (SDOUnsupportedOperationException when it
    /// is). A name the type does not declare adds open content on an open type and throws
    /// SDOPropertyNotFoundException on another. Returns true.
    bool addBoolean(const char* propertyName, bool value);
    bool addBoolean(unsigned int propertyIndex, bool value);
    bool addBoolean(const Property& property, bool value);
    bool addByte(const char* propertyName, char value);
    bool addByte(unsigned int propertyIndex, char value);
    bool addByte(const Property& property, char value);
    bool addCharacter(const char* propertyName, wchar_t value);
    bool addCharacter(unsigned int propertyIndex, wchar_t value);
    bool addCharacter(const Property& property, wchar_t value);
    bool addShort(const char* propertyName, int16_t value);
    bool addShort(unsigned int propertyIndex, int16_t value);
    bool addShort(const Property& property, int16_t value);
    bool addInteger(const char* propertyName, int32_t value);
    bool addInteger(unsigned int propertyIndex, int32_t value);
    bool addInteger(const Property& property, int32_t value);
    bool addLong(const char* propertyName, int64_t value);
    bool addLong(unsigned int propertyIndex, int64_t value);
    bool addLong(const Property& property, int64_t value);
    bool addFloat(const char* propertyName, float value);
    bool addFloat(unsigned int propertyIndex, float value);
    bool addFloat(const Property& property, float value);
    bool addDouble(const char* propertyName, double value);
    bool addDouble(unsigned int propertyIndex, double value);
    bool addDouble(const Property& property, double value);
    bool addDate(const char* propertyName, const SDODate& value);
    bool addDate(unsigned int propertyIndex, const SDODate& value);
    bool addDate(const Property& property, const SDODate& value);
    bool addCString(const char* propertyName, const char* value);
    bool addCString(unsigned int propertyIndex, const char* value);
    bool addCString(const Property& property, const char* value);
    bool addString(const char* propertyName, const std::string& value);
    bool addString(unsigned int propertyIndex, const std::string& value);
    bool addString(const Property& property, const std::string& value);
    bool addDataObject(const char* propertyName, DataObjectPtr value);
    bool addDataObject(unsigned int propertyIndex, DataObjectPtr value);
    bool addDataObject(const Property& property, DataObjectPtr value);
    bool addBytes(const char* propertyName, const char* value, unsigned int length);
    bool addBytes(unsigned int propertyIndex, const char* value, unsigned int length);
    bool addBytes(const Property& property, const char* value, unsigned int length);

    // The same, chosen by the value's type.
    bool add(const char* propertyName, bool value);
    bool add(const Property& property, bool value);
    bool add(const char* propertyName, char value);
    bool add(const Property& property, char value);
    bool add(const char* propertyName, wchar_t value);
    bool add(const Property& property, wchar_t value);
    bool add(const char* propertyName, int16_t value);
    bool add(const Property& property, int16_t value);
    bool add(const char* propertyName, int32_t value);
    bool add(const Property& property, int32_t value);
    bool add(const char* propertyName, int64_t value);
    bool add(const Property& property, int64_t value);
    bool add(const char* propertyName, float value);
    bool add(const Property& property, float value);
    bool add(const char* propertyName, double value);
    bool add(const Property& property, double value);
    bool add(const char* propertyName, const SDODate& value);
    bool add(const Property& property, const SDODate& value);
    bool add(const char* propertyName, const char* value);
    bool add(const Property& property, const char* value);
    bool add(const char* propertyName, const std::string& value);
    bool add(const Property& property, const std::string& value);
    bool add(const char* propertyName, DataObjectPtr value);
    bool add(const Property& property, DataObjectPtr value);

    /// Appends a text item, or inserts one before index (index == size() appends).
    bool addText(const char* text);
    bool addText(const std::string& text);
    bool addText(unsigned int index, const char* text);
    /// Replaces the text of a text item.
    void setText(unsigned int index, const std::string& text);

    /// Removes an item; a property item also removes its value from the object.
    void remove(unsigned int index);

protected:
    Sequence() = default;
    ~Sequence() = default;
};

} // namespace sdo
} // namespace commonj

#endif
