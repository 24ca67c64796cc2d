// Sequences: the ordered text and property values of a sequenced data object.
#include "commonj/sdo/Sequence.h"

#include "commonj/sdo/Access.h"
#include "commonj/sdo/DataObjectImpl.h"
#include "commonj/sdo/SDORuntimeException.h"

#include <algorithm>

namespace commonj {
namespace sdo {

namespace {

using Place = DataObjectImpl::Place;
using Mode = DataObjectImpl::Mode;

// Keeps the order of a data object's content as a vector of items and gives indexed access to it.
// A text item holds its own text, while a property item holds only the property and a list index,
// and its value stays in the owner object. Reads and writes therefore check the index, branch on a
// null property, and go either to the item's text or to the owner through a Place. Adding a value
// goes to the owner or its list; valueInserted, valueRemoved and valueUnset are the functions here
// that bring the property items into line with the stored values.
SequenceImpl& impl(const Sequence* s) {
    return const_cast<SequenceImpl&>(SequenceImpl::of(*s));
}

// get() adds no reference of its own; the caller's DataObjectPtr parameter keeps the object alive
// until the write returns.
Scalar objectScalar(const DataObjectPtr& value) {
    Scalar s;
    s.kind = Kind::DataObject;
    s.object = value.get();
    return s;
}

// Turns a property item into the address of its value in the owner. The item must not be text,
// since p is dereferenced without a test; callers handle text items first. A list value is
// addressed by its list index, a single value by -1.
Place placeOfItem(const SequenceImpl& s, unsigned int index) {
    s.check(index);
    const PropertyImpl* p = s.items[index].property;
    return Place{s.owner, p, p->many ? static_cast<int64_t>(s.listIndexOf(index)) : -1};
}

template <class R>
R readItem(const SequenceImpl& s, unsigned int index) {
    s.check(index);
    if (!s.items[index].property) {
        // The text is wrapped in a temporary Value so that it passes through the same readAs
        // conversion for whichever R is asked. The result must not point into v, which is why
        // getCStringValue does not use this function.
        Value v;
        v.text = s.items[index].text;
        return readAs<R>(v, Kind::Text, nullptr);
    }
    return s.owner->get<R>(placeOfItem(s, index));
}

void writeItem(SequenceImpl& s, unsigned int index, const Scalar& value) {
    s.check(index);
    if (!s.items[index].property) {
        // Converting into a local first means that a conversion that throws leaves the item's old
        // text in place.
        std::string text;
        convert(value, Kind::Text, Type::StringType, text, nullptr);
        s.items[index].text = std::move(text);
        return;
    }
    s.owner->set(placeOfItem(s, index), value);
}

// Appends a value: to a list, or to a single-valued property not set yet.
bool addValue(SequenceImpl& s, const PropertyImpl& p, const Scalar& value) {
    DataObjectImpl* o = s.owner;
    if (p.many) {
        DataObjectListImpl& list = o->listFor(p);
        // Inserting at the current size appends to the list. No item is added here; for an
        // appended value, valueInserted puts the item at the end of the sequence.
        list.insertAt(list.items.size(), value);
        return true;
    }
    // A single value has one place in the sequence, so a second add is refused rather than
    // overwriting the first value and reporting success.
    if (o->isSet(Place{o, &p})) {
        throw SDOUnsupportedOperationException(
            "Property " + p.name + " of type " + p.containingType->qualifiedName() +
            " is single-valued and already set: it cannot be added to the sequence again");
    }
    o->set(Place{o, &p}, value);
    return true;
}

bool addByName(SequenceImpl& s, const char* name, const Scalar& value) {
    if (!name) {
        throw SDOIllegalArgumentException("A null property name was given");
    }
    DataObjectImpl* o = s.owner;
    const PropertyImpl* p = o->findInstance(name);
    if (!p) {
        // On a type that is not open, propertyNotFound has to throw: if it returned, control would
        // run on and create the property anyway.
        if (!o->type->isOpenType()) {
            o->propertyNotFound(name);
        }
        // Undeclared content of an open type may repeat: it becomes a list.
        p = &o->openFor(name, value, true);
    }
    return addValue(s, *p, value);
}

bool addByIndex(SequenceImpl& s, unsigned int index, const Scalar& value) {
    return addValue(s, *s.owner->place(index).property, value);
}

bool addByProperty(SequenceImpl& s, const Property& property, const Scalar& value) {
    return addValue(s, *s.owner->place(property, Mode::Write).property, value);
}

} // namespace

// An index equal to the size is already out of range, so an empty sequence refuses every index.
// Callers that accept the end position, such as the inserting addText, must test for it before
// calling.
void SequenceImpl::check(size_t index) const {
    if (index >= items.size()) {
        throw SDOIndexOutOfRangeException(
            "Index " + std::to_string(index) + " out of range for the sequence of type " +
            owner->type->qualifiedName() + " (size " + std::to_string(items.size()) + ")");
    }
}

// Scans for the item that stands for one value of p and returns its position in the sequence, or
// -1 if there is none. The property and the list index together identify a value.
int64_t SequenceImpl::itemOf(const PropertyImpl* p, size_t listIndex) const {
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].property == p && items[k].listIndex == listIndex) {
            return static_cast<int64_t>(k);
        }
    }
    return -1;
}

size_t SequenceImpl::listIndexOf(size_t item) const {
    return items[item].listIndex;
}

// Drops the items of all values of p at once and keeps the rest in order. Text items stay, because
// their property is null.
void SequenceImpl::valueUnset(const PropertyImpl* p) {
    items.erase(
        std::remove_if(items.begin(), items.end(), [p](const Item& i) { return i.property == p; }),
        items.end());
}

// Adds the item for a value just put into the owner; newSize is the list size after the insertion.
// For items [a0, text, a1], inserting at list index 1 gives newSize 3: the old a1 sits at position
// 2 and becomes a2, and the new a1 goes in before it, giving [a0, text, a1, a2].
void SequenceImpl::valueInserted(const PropertyImpl* p, size_t listIndex, size_t newSize) {
    // The last value of a list goes to the end of the whole sequence, after any text, and not
    // directly behind the previous value of its property.
    if (listIndex + 1 == newSize) {
        items.push_back(Item{p, std::string(), listIndex});
        return;
    }
    // The position must be found before the loop below renumbers the items, because afterwards no
    // item of p carries listIndex.
    int64_t at = itemOf(p, listIndex);
    for (Item& i : items) {
        if (i.property == p && i.listIndex >= listIndex) {
            ++i.listIndex;
        }
    }
    Item item{p, std::string(), listIndex};
    if (at < 0) {
        items.push_back(std::move(item));
    } else {
        items.insert(items.begin() + at, std::move(item));
    }
}

// Erases the item of the removed value, then closes the gap in the numbering: removing list index
// 1 from [a0, a1, a2] leaves [a0, a1], where the second item is the former a2. Erasing comes
// first, since renumbering first would give two items the same index.
void SequenceImpl::valueRemoved(const PropertyImpl* p, size_t listIndex) {
    int64_t at = itemOf(p, listIndex);
    if (at >= 0) {
        items.erase(items.begin() + at);
    }
    for (Item& i : items) {
        if (i.property == p && i.listIndex > listIndex) {
            --i.listIndex;
        }
    }
}

// Joins the text items in order with nothing between them and skips property values: "ab", a
// property value and "c" give "abc".
std::string SequenceImpl::allText() const {
    std::string text;
    for (const Item& i : items) {
        if (!i.property) {
            text += i.text;
        }
    }
    return text;
}

unsigned int Sequence::size() const {
    return static_cast<unsigned int>(impl(this).items.size());
}

bool Sequence::isText(unsigned int index) const {
    impl(this).check(index);
    return !impl(this).items[index].property;
}

std::string Sequence::getText(unsigned int index) const {
    return readItem<std::string>(impl(this), index);
}

const Property& Sequence::getProperty(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (!s.items[index].property) {
        throw SDOUnsupportedOperationException(
            "Item " + std::to_string(index) + " of the sequence of type " +
            s.owner->type->qualifiedName() + " is text: it has no property");
    }
    return *s.items[index].property;
}

Type::Types Sequence::getTypeEnum(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    return s.items[index].property ? typeEnumOf(*s.items[index].property) : Type::TextType;
}

unsigned int Sequence::getListIndex(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    const PropertyImpl* p = s.items[index].property;
    // The condition covers both p and p->many, so text items and single values give 0.
    return p && p->many ? static_cast<unsigned int>(s.listIndexOf(index)) : 0;
}

// Counts matches in sequence order, which can differ from list order. For items [a, text, b, a]
// and pos 1, the first a raises seen to 1 and the second, at index 3, is returned. A null name is
// searched as an empty one.
unsigned int Sequence::getIndex(const char* propertyName, unsigned int pos) const {
    SequenceImpl& s = impl(this);
    std::string_view name = propertyName ? propertyName : "";
    unsigned int seen = 0;
    for (size_t k = 0; k < s.items.size(); ++k) {
        // The order of the tests matters: seen++ runs only once the name has matched, so other
        // items are not counted.
        if (s.items[k].property && s.items[k].property->name == name && seen++ == pos) {
            return static_cast<unsigned int>(k);
        }
    }
    throw SDOIndexOutOfRangeException("The sequence of type " + s.owner->type->qualifiedName() +
                                      " has no value " + std::to_string(pos) + " of property " +
                                      std::string(name));
}

// Matches by name, not by the identity of the property object.
unsigned int Sequence::getIndex(const Property& property, unsigned int pos) const {
    return getIndex(property.getName(), pos);
}

unsigned int Sequence::getLength(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (!s.items[index].property) {
        return static_cast<unsigned int>(s.items[index].text.size());
    }
    return s.owner->getLength(placeOfItem(s, index));
}

const char* Sequence::getCStringValue(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (!s.items[index].property) {
        // This points into the item's own string, so it is valid only until that text changes or
        // the items vector is modified.
        return s.items[index].text.c_str();
    }
    return s.owner->getCString(placeOfItem(s, index));
}

DataObjectPtr Sequence::getDataObjectValue(unsigned int index) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (!s.items[index].property) {
        throw SDOInvalidConversionException(
            "Item " + std::to_string(index) + " of the sequence of type " +
            s.owner->type->qualifiedName() + " is text, not a data object");
    }
    return s.owner->getObject(placeOfItem(s, index));
}

unsigned int Sequence::getBytesValue(unsigned int index, char* buffer, unsigned int max) const {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (!s.items[index].property) {
        Value v;
        v.text = s.items[index].text;
        return readBytes(v, Kind::Text, buffer, max, nullptr);
    }
    return s.owner->getBytes(placeOfItem(s, index), buffer, max);
}

// Bytes need a length beside the pointer, so their methods are written out; the macro below takes
// a single value parameter.
void Sequence::setBytesValue(unsigned int index, const char* value, unsigned int length) {
    writeItem(impl(this), index, bytesScalar(value, length));
}

bool Sequence::addBytes(const char* propertyName, const char* value, unsigned int length) {
    return addByName(impl(this), propertyName, bytesScalar(value, length));
}

bool Sequence::addBytes(unsigned int propertyIndex, const char* value, unsigned int length) {
    return addByIndex(impl(this), propertyIndex, bytesScalar(value, length));
}

bool Sequence::addBytes(const Property& property, const char* value, unsigned int length) {
    return addByProperty(impl(this), property, bytesScalar(value, length));
}

bool Sequence::addText(const char* text) {
    SequenceImpl& s = impl(this);
    // The Scalar is a temporary, so its characters must be copied into the item's string within
    // this statement. Reading from data() stops at the first null character; the std::string
    // overload keeps the full length.
    s.items.push_back(
        SequenceImpl::Item{nullptr, textScalar(text, " as sequence text").text.data()});
    return true;
}

bool Sequence::addText(const std::string& text) {
    impl(this).items.push_back(SequenceImpl::Item{nullptr, text});
    return true;
}

bool Sequence::addText(unsigned int index, const char* text) {
    SequenceImpl& s = impl(this);
    // The end position is allowed here, so check is called only to throw: with 3 items, index 3
    // appends and index 4 fails.
    if (index > s.items.size()) {
        s.check(index);
    }
    s.items.insert(s.items.begin() + index,
                   SequenceImpl::Item{nullptr, textScalar(text, " as sequence text").text.data()});
    return true;
}

void Sequence::setText(unsigned int index, const std::string& text) {
    SequenceImpl& s = impl(this);
    s.check(index);
    if (s.items[index].property) {
        throw SDOUnsupportedOperationException("Item " + std::to_string(index) +
                                               " of the sequence of type " +
                                               s.owner->type->qualifiedName() + " is not text");
    }
    s.items[index].text = text;
}

// Only a text item is erased directly. For a property item the value is removed from the owner,
// and erasing the item here as well could take out a neighbour once valueRemoved or valueUnset has
// dropped it.
void Sequence::remove(unsigned int index) {
    SequenceImpl& s = impl(this);
    s.check(index);
    const PropertyImpl* p = s.items[index].property;
    if (!p) {
        s.items.erase(s.items.begin() + index);
    } else if (p->many) {
        s.owner->listFor(*p).removeAt(s.listIndexOf(index));
    } else {
        s.owner->unsetProperty(*p);
    }
}

// Generates the setter, three named adders and two add overloads for one kind. SCALAR is pasted
// into each body as an expression that uses the parameter name value, so that name must stay.
// Getters are left out because the CString and DataObject ones are written by hand above.
#define COMMONJ_SDO_SEQUENCE_KIND(KIND, R, P, SCALAR)                                              \
    void Sequence::set##KIND##Value(unsigned int index, P value) {                                 \
        writeItem(impl(this), index, SCALAR);                                                      \
    }                                                                                              \
    bool Sequence::add##KIND(const char* propertyName, P value) {                                  \
        return addByName(impl(this), propertyName, SCALAR);                                        \
    }                                                                                              \
    bool Sequence::add##KIND(unsigned int propertyIndex, P value) {                                \
        return addByIndex(impl(this), propertyIndex, SCALAR);                                      \
    }                                                                                              \
    bool Sequence::add##KIND(const Property& property, P value) {                                  \
        return addByProperty(impl(this), property, SCALAR);                                        \
    }                                                                                              \
    bool Sequence::add(const char* propertyName, P value) {                                        \
        return addByName(impl(this), propertyName, SCALAR);                                        \
    }                                                                                              \
    bool Sequence::add(const Property& property, P value) {                                        \
        return addByProperty(impl(this), property, SCALAR);                                        \
    }

// Adds a getter that returns R by value through readItem. P can differ from R, as for Date and
// String, which are passed by const reference.
#define COMMONJ_SDO_SEQUENCE_NUMBER(KIND, R, P)                                                    \
    R Sequence::get##KIND##Value(unsigned int index) const {                                       \
        return readItem<R>(impl(this), index);                                                     \
    }                                                                                              \
    COMMONJ_SDO_SEQUENCE_KIND(KIND, R, P, Access<R>::scalar(value))

// Each line must match the declarations in the header: Short, for example, defines getShortValue,
// setShortValue, three addShort and two add overloads.
COMMONJ_SDO_SEQUENCE_NUMBER(Boolean, bool, bool)
COMMONJ_SDO_SEQUENCE_NUMBER(Byte, char, char)
COMMONJ_SDO_SEQUENCE_NUMBER(Character, wchar_t, wchar_t)
COMMONJ_SDO_SEQUENCE_NUMBER(Short, int16_t, int16_t)
COMMONJ_SDO_SEQUENCE_NUMBER(Integer, int32_t, int32_t)
COMMONJ_SDO_SEQUENCE_NUMBER(Long, int64_t, int64_t)
COMMONJ_SDO_SEQUENCE_NUMBER(Float, float, float)
COMMONJ_SDO_SEQUENCE_NUMBER(Double, double, double)
COMMONJ_SDO_SEQUENCE_NUMBER(Date, SDODate, const SDODate&)
COMMONJ_SDO_SEQUENCE_NUMBER(String, std::string, const std::string&)
COMMONJ_SDO_SEQUENCE_KIND(CString, const char*, const char*, textScalar(value, " to a sequence"))
COMMONJ_SDO_SEQUENCE_KIND(DataObject, DataObjectPtr, DataObjectPtr, objectScalar(value))

#undef COMMONJ_SDO_SEQUENCE_NUMBER
#undef COMMONJ_SDO_SEQUENCE_KIND

} // namespace sdo
} // namespace commonj
