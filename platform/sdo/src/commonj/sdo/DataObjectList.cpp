// Lists of a many-valued property: typed access, containment and sequence upkeep.
#include "commonj/sdo/DataObjectList.h"

#include "commonj/sdo/Access.h"
#include "commonj/sdo/DataObjectImpl.h"
#include "commonj/sdo/SDORuntimeException.h"

namespace commonj {
namespace sdo {

namespace {

// Implements the public list interface as a thin layer over DataObjectListImpl, which holds the
// values and knows the owning object and property. Typed setters, appends and inserts wrap their
// argument in a Scalar and pass it to setAt or insertAt, which convert it to the property's
// storage kind; getters check the index and convert on the way out. For data objects these two
// also maintain the child's link to its container, moving a contained child out of its former
// place. Insertions and removals are reported to the owner's sequence so that its items keep
// pointing at the right list positions.
DataObjectListImpl& impl(const DataObjectList* l) {
    return const_cast<DataObjectListImpl&>(DataObjectListImpl::of(*l));
}

// The scalar carries a bare pointer and no reference of its own, so the caller's DataObjectPtr has
// to outlive its use.
Scalar objectScalar(const DataObjectPtr& value) {
    Scalar s;
    s.kind = Kind::DataObject;
    s.object = value.get();
    return s;
}

// Clears the back link of an object leaving a list. An object whose container is a different one
// keeps its link, and a null pointer, as held by elements that are not data objects, is skipped.
void orphan(DataObjectImpl* owner, const DataObjectPtr& object) {
    auto* child = DataObjectImpl::of(object.get());
    if (child && child->container == owner) {
        child->container = nullptr;
        child->containmentProperty = nullptr;
    }
}

// The data object a value for a list of data objects holds; throws when the value is none.
DataObjectImpl* objectOf(const Scalar& value, const PropertyImpl& p) {
    if (value.kind != Kind::DataObject) {
        // The call is made for the exception it raises; the converted text is discarded.
        std::string unused;
        convert(value, Kind::DataObject, Type::DataObjectType, unused, &p);
    }
    return DataObjectImpl::of(value.object);
}

// Makes the list's owner the container of child when the property is a containment. A child
// already in this list leaves its old place first, and index moves with the items after it.
void adopt(DataObjectListImpl& list, DataObjectImpl* child, size_t& index) {
    // The index is passed by reference because removing the child's old entry shifts the rest. In
    // [a, b, c], inserting a at 3 first leaves [b, c] and turns the index into 2, giving [b, c,
    // a].
    const PropertyImpl& p = *list.property;
    if (!p.containment || !child) {
        return;
    }
    // Checked before any link changes, so a refused child stays where it was.
    list.owner->checkNoCycle(child);
    if (child->container == list.owner && child->containmentProperty == &p) {
        for (size_t j = 0; j < list.items.size(); ++j) {
            if (list.items[j].object.get() == child) {
                list.removeAt(j);
                if (j < index) {
                    --index;
                }
                break;
            }
        }
    } else {
        child->detach();
    }
    child->container = list.owner;
    child->containmentProperty = &p;
}

} // namespace

// Children can outlive the list through other references, and their container pointer is not
// counted, so it must be cleared here or it would dangle.
DataObjectListImpl::~DataObjectListImpl() {
    for (const Value& v : items) {
        orphan(owner, v.object);
    }
}

void DataObjectListImpl::check(size_t index, bool allowEnd) const {
    // With three items, index 2 passes, 3 passes only with allowEnd (the append position), and 4
    // throws either way.
    if (index > items.size() || (!allowEnd && index == items.size())) {
        throw SDOIndexOutOfRangeException(
            "Index " + std::to_string(index) + " out of range for the list of property " +
            property->name + " of type " + property->containingType->qualifiedName() + " (size " +
            std::to_string(items.size()) + ")");
    }
}

void DataObjectListImpl::settleType(const Scalar& value) {
    // A list that already has items keeps its type, since those were stored in that type's form.
    if (!property->provisional || !items.empty()) {
        return;
    }
    auto& p = const_cast<PropertyImpl&>(*property);
    const TypeImpl* t = nullptr;
    if (value.kind == Kind::DataObject) {
        // A null object has no type to take over, so the open data object type stands in.
        t = value.object ? DataObjectImpl::of(value.object)->type
                         : &owner->factoryImpl().openDataObjectType();
    } else {
        t = &owner->factoryImpl().builtin(builtinKindOf(value.kind));
    }
    p.define(t, true, false, value.kind == Kind::DataObject);
    p.provisional = false;
    // The type may belong to another factory, which has to live as long as the property refers to
    // it.
    owner->keepFactoryOf(*t);
}

void DataObjectListImpl::insertAt(size_t index, const Scalar& value) {
    const PropertyImpl& p = *property;
    p.checkWritable();
    check(index, true);
    // Must come before storageOf(p) is asked, because settling changes the property p refers to.
    // It follows the index check so that a bad index does not fix the type.
    settleType(value);
    Value v;
    if (storageOf(p) == Kind::DataObject) {
        auto* child = objectOf(value, p);
        // Holds a reference while adopt takes the child out of its old place, which may have held
        // the last one.
        DataObjectPtr keep(child);
        adopt(*this, child, index);
        v.object = keep;
        v.isSet = true;
    } else {
        // Converts into a local value, so a conversion that throws leaves the items untouched.
        store(v, storageOf(p), typeEnumOf(p), value, &p);
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(v));
    if (owner->type->sequenced) {
        // Runs after the insertion with the index adopt may have corrected; the size passed
        // already counts the new item.
        owner->sequenceForWrite()->valueInserted(&p, index, items.size());
    }
}

void DataObjectListImpl::setAt(size_t index, const Scalar& value) {
    const PropertyImpl& p = *property;
    p.checkWritable();
    check(index);
    if (storageOf(p) != Kind::DataObject) {
        // The sequence needs no notice here: its items record property and position, not the
        // value.
        store(items[index], storageOf(p), typeEnumOf(p), value, &p);
        return;
    }
    auto* child = objectOf(value, p);
    // Besides saving work, this protects the containment case: adopt would remove the child from
    // this very position, and index could then lie past the end.
    if (items[index].object.get() == child) {
        return;
    }
    DataObjectPtr keep(child);
    // When the child already sits elsewhere in this containment list, the list gets shorter.
    // Setting position 2 of [a, b, c] to a removes the first entry, moves the index to 1 and
    // replaces c, leaving [b, a].
    adopt(*this, child, index);
    DataObjectPtr old = std::move(items[index].object);
    items[index].object = keep;
    orphan(owner, old);
}

DataObjectPtr DataObjectListImpl::removeAt(size_t index) {
    check(index);
    // Taking the reference out first keeps the object alive through the unlinking and hands it to
    // the caller; for a list of other values the result is null.
    DataObjectPtr out = std::move(items[index].object);
    orphan(owner, out);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    // An owner without a sequence has no positions to correct, so none is created for a removal.
    if (owner->sequence) {
        owner->sequence->valueRemoved(property, index);
    }
    return out;
}

void DataObjectListImpl::removeAll() {
    std::vector<Value> old;
    // The list is already empty while the children are unlinked, and old holds their references
    // until the sequence has been updated too.
    old.swap(items);
    for (const Value& v : old) {
        orphan(owner, v.object);
    }
    if (owner->sequence) {
        owner->sequence->valueUnset(property);
    }
}

unsigned int DataObjectList::size() const {
    return static_cast<unsigned int>(impl(this).items.size());
}

DataObjectPtr DataObjectList::operator[](unsigned int index) const {
    // Goes through the checked getter, so a bad index throws, unlike with a standard vector.
    return getDataObject(index);
}

const Property& DataObjectList::getProperty() const {
    return *impl(this).property;
}

const Type& DataObjectList::getType() const {
    return *impl(this).property->type;
}

Type::Types DataObjectList::getTypeEnum() const {
    return typeEnumOf(*impl(this).property);
}

unsigned int DataObjectList::getLength(unsigned int index) const {
    DataObjectListImpl& l = impl(this);
    l.check(index);
    return lengthOf(l.items[index], storageOf(*l.property), l.property);
}

unsigned int DataObjectList::getBytes(unsigned int index, char* buffer, unsigned int max) const {
    DataObjectListImpl& l = impl(this);
    l.check(index);
    return readBytes(l.items[index], storageOf(*l.property), buffer, max, l.property);
}

void DataObjectList::setBytes(unsigned int index, const char* value, unsigned int length) {
    impl(this).setAt(index, bytesScalar(value, length));
}

void DataObjectList::append(const char* bytes, unsigned int length) {
    DataObjectListImpl& l = impl(this);
    // The current size is a valid insertion index, so appending is inserting at the end.
    l.insertAt(l.items.size(), bytesScalar(bytes, length));
}

void DataObjectList::appendNull() {
    DataObjectListImpl& l = impl(this);
    if (storageOf(*l.property) == Kind::DataObject) {
        append(DataObjectPtr());
        return;
    }
    l.property->checkWritable();
    Value nil;
    nil.isSet = true;
    nil.isNull = true;
    l.items.push_back(std::move(nil));
    if (l.owner->type->sequenced) {
        l.owner->sequenceForWrite()->valueInserted(l.property, l.items.size() - 1,
                                                   l.items.size());
    }
}

bool DataObjectList::isNull(unsigned int index) const {
    DataObjectListImpl& l = impl(this);
    l.check(index);
    const Value& v = l.items[index];
    return storageOf(*l.property) == Kind::DataObject ? !v.object : v.isNull;
}

void DataObjectList::insert(unsigned int index, const char* bytes, unsigned int length) {
    impl(this).insertAt(index, bytesScalar(bytes, length));
}

DataObjectPtr DataObjectList::remove(unsigned int index) {
    return impl(this).removeAt(index);
}

void DataObjectList::clear() {
    impl(this).removeAll();
}

// Generates the getter, setter, append and insert of one kind; Integer yields getInteger,
// setInteger and the int32_t overloads of the other two. READ and SCALAR are expanded inside the
// bodies and rely on the local names l, v and value, so renaming those breaks the uses below.
#define COMMONJ_SDO_LIST_KIND(KIND, R, P, READ, SCALAR)                                            \
    R DataObjectList::get##KIND(unsigned int index) const {                                        \
        DataObjectListImpl& l = impl(this);                                                        \
        l.check(index);                                                                            \
        Value& v = l.items[index];                                                                 \
        return READ;                                                                               \
    }                                                                                              \
    void DataObjectList::set##KIND(unsigned int index, P value) {                                  \
        impl(this).setAt(index, SCALAR);                                                           \
    }                                                                                              \
    void DataObjectList::append(P value) {                                                         \
        DataObjectListImpl& l = impl(this);                                                        \
        l.insertAt(l.items.size(), SCALAR);                                                        \
    }                                                                                              \
    void DataObjectList::insert(unsigned int index, P value) {                                     \
        impl(this).insertAt(index, SCALAR);                                                        \
    }

#define COMMONJ_SDO_LIST_NUMBER(KIND, R, P)                                                        \
    COMMONJ_SDO_LIST_KIND(KIND, R, P, readAs<R>(v, storageOf(*l.property), l.property),            \
                          Access<R>::scalar(value))

// The kinds up to Date share the readAs and Access conversions. CString differs in handing
// readCString the owner's scratch string, which all lists of that object share.
COMMONJ_SDO_LIST_NUMBER(Boolean, bool, bool)
COMMONJ_SDO_LIST_NUMBER(Byte, char, char)
COMMONJ_SDO_LIST_NUMBER(Character, wchar_t, wchar_t)
COMMONJ_SDO_LIST_NUMBER(Short, int16_t, int16_t)
COMMONJ_SDO_LIST_NUMBER(Integer, int32_t, int32_t)
COMMONJ_SDO_LIST_NUMBER(Long, int64_t, int64_t)
COMMONJ_SDO_LIST_NUMBER(Float, float, float)
COMMONJ_SDO_LIST_NUMBER(Double, double, double)
COMMONJ_SDO_LIST_NUMBER(Date, SDODate, const SDODate&)
COMMONJ_SDO_LIST_KIND(CString, const char*, const char*,
                      readCString(v, storageOf(*l.property), l.owner->scratch, l.property),
                      textScalar(value, " to a list"))
COMMONJ_SDO_LIST_KIND(String, std::string, const std::string&,
                      readAs<std::string>(v, storageOf(*l.property), l.property),
                      Scalar::ofText(value))
COMMONJ_SDO_LIST_KIND(DataObject, DataObjectPtr, DataObjectPtr,
                      (storageOf(*l.property) == Kind::DataObject
                           ? v.object
                           : readAs<DataObjectPtr>(v, storageOf(*l.property), l.property)),
                      objectScalar(value))

#undef COMMONJ_SDO_LIST_NUMBER
#undef COMMONJ_SDO_LIST_KIND

} // namespace sdo
} // namespace commonj
