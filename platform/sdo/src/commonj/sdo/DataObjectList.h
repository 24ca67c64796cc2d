// The values of a many-valued property of a data object.
#ifndef COMMONJ_SDO_DATAOBJECTLIST_H
#define COMMONJ_SDO_DATAOBJECTLIST_H

#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

#include <cstdint>
#include <string>

namespace commonj {
namespace sdo {

class Property;

/// Belongs to its data object and lives as long as it. Indexes count from 0; an index out
/// of range throws SDOIndexOutOfRangeException naming the index and the size. Values are
/// converted to the property's type as DataObject setters do. Appending a data object to a
/// containment list makes the list's object its container (moving it from a previous one).
/// In a sequenced object, appended values also go at the end of the sequence.
class DataObjectList {
public:
    DataObjectList(const DataObjectList&) = delete;
    DataObjectList& operator=(const DataObjectList&) = delete;

    unsigned int size() const;
    bool empty() const { return size() == 0; }
    /// The data object at index (null allowed); SDOInvalidConversionException for a list of
    /// data-type values.
    DataObjectPtr operator[](unsigned int index) const;

    /// The property whose values these are, and its type.
    const Property& getProperty() const;
    const Type& getType() const;
    Type::Types getTypeEnum() const;

    unsigned int getLength(unsigned int index) const;
    unsigned int getBytes(unsigned int index, char* buffer, unsigned int max) const;
    void setBytes(unsigned int index, const char* value, unsigned int length);
    bool getBoolean(unsigned int index) const;
    void setBoolean(unsigned int index, bool value);
    char getByte(unsigned int index) const;
    void setByte(unsigned int index, char value);
    wchar_t getCharacter(unsigned int index) const;
    void setCharacter(unsigned int index, wchar_t value);
    int16_t getShort(unsigned int index) const;
    void setShort(unsigned int index, int16_t value);
    int32_t getInteger(unsigned int index) const;
    void setInteger(unsigned int index, int32_t value);
    int64_t getLong(unsigned int index) const;
    void setLong(unsigned int index, int64_t value);
    float getFloat(unsigned int index) const;
    void setFloat(unsigned int index, float value);
    double getDouble(unsigned int index) const;
    void setDouble(unsigned int index, double value);
    SDODate getDate(unsigned int index) const;
    void setDate(unsigned int index, const SDODate& value);
    const char* getCString(unsigned int index) const;
    void setCString(unsigned int index, const char* value);
    std::string getString(unsigned int index) const;
    void setString(unsigned int index, const std::string& value);
    DataObjectPtr getDataObject(unsigned int index) const;
    void setDataObject(unsigned int index, DataObjectPtr value);

    void append(bool value);
    void append(char value);
    void append(wchar_t value);
    void append(int16_t value);
    void append(int32_t value);
    void append(int64_t value);
    void append(float value);
    void append(double value);
    void append(const SDODate& value);
    void append(const char* value);
    void append(const std::string& value);
    void append(DataObjectPtr value);
    void append(const char* bytes, unsigned int length);
    /// Appends a nil value (see DataObject::setNull); a null object in a data-object list.
    void appendNull();
    /// True when the element at index is nil (a null object in a data-object list).
    bool isNull(unsigned int index) const;

    void insert(unsigned int index, bool value);
    void insert(unsigned int index, char value);
    void insert(unsigned int index, wchar_t value);
    void insert(unsigned int index, int16_t value);
    void insert(unsigned int index, int32_t value);
    void insert(unsigned int index, int64_t value);
    void insert(unsigned int index, float value);
    void insert(unsigned int index, double value);
    void insert(unsigned int index, const SDODate& value);
    void insert(unsigned int index, const char* value);
    void insert(unsigned int index, const std::string& value);
    void insert(unsigned int index, DataObjectPtr value);
    void insert(unsigned int index, const char* bytes, unsigned int length);

    /// Removes the element at index and returns it when it is a data object (null otherwise);
    /// a removed contained object loses its container.
    DataObjectPtr remove(unsigned int index);
    void clear();

protected:
    DataObjectList() = default;
    ~DataObjectList() = default;
};

} // namespace sdo
} // namespace commonj

#endif
