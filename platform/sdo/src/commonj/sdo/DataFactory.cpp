// Data factories: the built-in types, type definition and object creation.
#include "commonj/sdo/DataFactory.h"

#include "commonj/sdo/Access.h"
#include "commonj/sdo/DataFactoryImpl.h"
#include "commonj/sdo/DataObjectImpl.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/TypeDefinitions.h"

#include <algorithm>

namespace commonj {
namespace sdo {

namespace {

// The cast is unchecked and relies on every DataFactory being a DataFactoryImpl, the class that
// getDataFactory creates. A second subclass would break all the methods below.
DataFactoryImpl& impl(DataFactory* f) {
    return *static_cast<DataFactoryImpl*>(f);
}
const DataFactoryImpl& impl(const DataFactory* f) {
    return *static_cast<const DataFactoryImpl*>(f);
}

struct Builtin {
    const char* name;
    Type::Types kind;
    bool dataType;
};

// The constructor turns each row into a type. The last two are not data types, which is what lets
// create accept them.
constexpr Builtin kBuiltins[] = {
    {"Boolean", Type::BooleanType, true},
    {"Byte", Type::ByteType, true},
    {"Bytes", Type::BytesType, true},
    {"Character", Type::CharacterType, true},
    {"Date", Type::DateType, true},
    {"Double", Type::DoubleType, true},
    {"Float", Type::FloatType, true},
    {"Integer", Type::IntegerType, true},
    {"Long", Type::LongType, true},
    {"Short", Type::ShortType, true},
    {"String", Type::StringType, true},
    {"URI", Type::UriType, true},
    {"BigDecimal", Type::BigDecimalType, true},
    {"BigInteger", Type::BigIntegerType, true},
    {"DataObject", Type::DataObjectType, false},
    {"OpenDataObject", Type::OpenDataObjectType, false},
};

// Does not test anything itself: callers ask inUse() on the type first. The words in what finish
// the sentence, as in "cannot change its base type".
[[noreturn]] void inUse(const TypeImpl& t, const std::string& what) {
    throw SDOUnsupportedOperationException("Type " + t.qualifiedName() +
                                           " already has data objects: cannot " + what);
}

} // namespace

DataFactoryImpl::DataFactoryImpl() {
    for (const Builtin& b : kBuiltins) {
        bool isOpen = b.kind == Type::OpenDataObjectType;
        // The first isOpen is the sequenced flag and the second the open flag, so OpenDataObject
        // gets both and the other types neither. The stored pointer stays good when the list of
        // types grows, because each type is a separate allocation.
        builtins_[b.kind] = &adopt(std::make_unique<TypeImpl>(
            this, Type::SDOTypeNamespaceURI, b.name, isOpen, isOpen, false, b.dataType, b.kind));
    }
}

DataFactoryImpl::~DataFactoryImpl() = default;

// Takes ownership of a type. The index entry is made before the push, when size() is still the
// position the new type will get. Duplicates are not checked, so addType looks the name up first.
TypeImpl& DataFactoryImpl::adopt(std::unique_ptr<TypeImpl> type) {
    index_.add(keyHash(type->uri, type->name), static_cast<uint32_t>(types.size()));
    types.push_back(std::move(type));
    return *types.back();
}

DataFactory::~DataFactory() = default;

// The hash only proposes positions; the comparison of name and URI settles the match, so two types
// with equal hashes are told apart. Gives null when nothing fits.
TypeImpl* DataFactoryImpl::find(std::string_view uri, std::string_view name) const {
    int64_t i = index_.find(keyHash(uri, name), [&](uint32_t at) {
        return types[at]->name == name && types[at]->uri == uri;
    });
    return i < 0 ? nullptr : types[i].get();
}

TypeImpl& DataFactoryImpl::require(std::string_view uri, std::string_view name) const {
    TypeImpl* t = find(uri, name);
    if (!t) {
        throw SDOTypeNotFoundException("Type not found: " + std::string(uri) + "#" +
                                       std::string(name));
    }
    return *t;
}

// Maps a type that may belong to another factory to this factory's type of the same URI and name,
// and throws if there is none. The cast only removes the const of the interface, as the factory
// holds its types as changeable objects.
TypeImpl& DataFactoryImpl::local(const Type& t) const {
    const TypeImpl& ti = TypeImpl::of(t);
    if (ti.factory == this) {
        return const_cast<TypeImpl&>(ti);
    }
    return require(ti.uri, ti.name);
}

PropertyImpl& DataFactoryImpl::requireProperty(const std::string& typeUri,
                                               const std::string& typeName,
                                               const std::string& propertyName) const {
    TypeImpl& t = require(typeUri, typeName);
    // The lookup goes through the constant Type interface; the cast is needed because callers
    // change the default or the XML details in place.
    return const_cast<PropertyImpl&>(PropertyImpl::of(t.getProperty(propertyName)));
}

// The common end of all setDefault overloads, which differ only in how they build the scalar.
void DataFactoryImpl::setDefaultValue(const std::string& typeUri, const std::string& typeName,
                                      const std::string& propertyName, const Scalar& value) {
    PropertyImpl& p = requireProperty(typeUri, typeName, propertyName);
    if (storageOf(p) == Kind::DataObject) {
        throw SDOUnsupportedOperationException("Cannot set a default" + describe(&p) +
                                               ": its type is not a data type");
    }
    p.setDefault(value);
}

// Each call gives an independent factory that knows the built-in types and nothing else.
DataFactoryPtr DataFactory::getDataFactory() {
    return DataFactoryPtr(new DataFactoryImpl());
}

const Type& DataFactory::addType(const std::string& uri, const std::string& name, bool isSequenced,
                                 bool isOpen, bool isAbstract, bool isDataType) {
    DataFactoryImpl& f = impl(this);
    if (name.empty()) {
        throw SDOIllegalArgumentException("A type needs a name (URI " + uri + ")");
    }
    // Repeating a definition is harmless and returns the existing type. With other flags it throws
    // instead of changing them; that is left to setOpen, setSequenced and setAbstract.
    if (TypeImpl* t = f.find(uri, name)) {
        if (t->sequenced != isSequenced || t->open != isOpen || t->abstract != isAbstract ||
            t->dataType != isDataType) {
            throw SDOUnsupportedOperationException("Type " + t->qualifiedName() +
                                                   " is already defined with other flags");
        }
        return *t;
    }
    TypeImpl& t = f.adopt(std::make_unique<TypeImpl>(&f, uri, name, isSequenced, isOpen, isAbstract,
                                                     isDataType, Type::OtherTypes));
    t.rebuildLayout();
    return t;
}

const Property& DataFactory::addPropertyToType(const std::string& typeUri,
                                               const std::string& typeName,
                                               const std::string& propertyName,
                                               const std::string& propertyTypeUri,
                                               const std::string& propertyTypeName, bool isMany,
                                               bool isReadOnly, bool isContainment) {
    DataFactoryImpl& f = impl(this);
    return addPropertyToType(typeUri, typeName, propertyName,
                             f.require(propertyTypeUri, propertyTypeName), isMany, isReadOnly,
                             isContainment);
}

const Property& DataFactory::addPropertyToType(const std::string& typeUri,
                                               const std::string& typeName,
                                               const std::string& propertyName,
                                               const Type& propertyType, bool isMany,
                                               bool isReadOnly, bool isContainment) {
    DataFactoryImpl& f = impl(this);
    TypeImpl& t = f.require(typeUri, typeName);
    // A property type from another factory is replaced by this factory's own, so the property does
    // not point into a foreign factory.
    TypeImpl& pt = f.local(propertyType);
    if (propertyName.empty()) {
        throw SDOIllegalArgumentException("A property needs a name (type " + t.qualifiedName() +
                                          ")");
    }
    if (t.dataType) {
        throw SDOUnsupportedOperationException("Cannot add property " + propertyName +
                                               " to data type " + t.qualifiedName());
    }
    // The type's own properties are searched before the inherited ones. An equal definition
    // returns the existing property; a different one is rewritten in place, so references already
    // handed out still point to it, but only while the type has no data objects.
    for (auto& own : t.own) {
        if (own->name == propertyName) {
            if (own->sameDefinition(&pt, isMany, isReadOnly, isContainment)) {
                return *own;
            }
            if (t.inUse()) {
                inUse(t, "redefine property " + propertyName);
            }
            own->define(&pt, isMany, isReadOnly, isContainment);
            return *own;
        }
    }
    int64_t inherited = t.indexOf(propertyName);
    // Own properties were dealt with above, so a hit here comes from a base type. An equal
    // definition reuses the base's property; a different one falls through and adds an own
    // property that redeclares it.
    if (inherited >= 0) {
        const PropertyImpl* p = t.propertyAt(inherited);
        if (p->sameDefinition(&pt, isMany, isReadOnly, isContainment)) {
            return *p;
        }
        if (t.inUse()) {
            inUse(t, "redeclare property " + propertyName);
        }
    }
    // Reached for a redeclaration or for a name new to the type. The new name is accepted even if
    // the type already has data objects.
    t.own.push_back(std::make_unique<PropertyImpl>(propertyName, &pt, &t, isMany, isReadOnly,
                                                   isContainment, false));
    // Has to follow the push, so that the layout is rebuilt with the new property among the type's
    // own.
    t.rebuildLayout();
    return *t.own.back();
}

void DataFactory::setBaseType(const std::string& typeUri, const std::string& typeName,
                              const std::string& baseUri, const std::string& baseName,
                              bool isRestriction) {
    DataFactoryImpl& f = impl(this);
    TypeImpl& t = f.require(typeUri, typeName);
    TypeImpl& b = f.require(baseUri, baseName);
    // Nothing changes, so repeating the call works even for a type with data objects.
    if (t.base == &b && t.restriction == isRestriction) {
        return;
    }
    // Keeps the chain of bases free of loops: if B derives from A, making B the base of A would
    // let each be reached from the other.
    if (b.derivesFrom(t)) {
        throw SDOUnsupportedOperationException("Cannot make " + b.qualifiedName() +
                                               " the base of " + t.qualifiedName() +
                                               ": it derives from it");
    }
    // With data objects present the base is fixed, but the restriction flag may still change as
    // long as the base stays the same.
    if (t.inUse() && t.base != &b) {
        inUse(t, "change its base type");
    }
    // The type leaves the list of its old base before it joins the new one. When only the
    // restriction flag changes, this also prevents a second entry in the same list.
    if (t.base) {
        auto& siblings = t.base->derived;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    }
    t.base = &b;
    t.restriction = isRestriction;
    b.derived.push_back(&t);
    // Runs once base and derived are linked, since the layout depends on the base just set.
    t.rebuildLayout();
}

void DataFactory::setOpen(const std::string& uri, const std::string& name, bool isOpen) {
    TypeImpl& t = impl(this).require(uri, name);
    // Setting the value the type already has is allowed at any time; a real change is refused once
    // data objects exist. setSequenced follows the same rule.
    if (t.open != isOpen && t.inUse()) {
        inUse(t, "change whether it is open");
    }
    t.open = isOpen;
}

void DataFactory::setSequenced(const std::string& uri, const std::string& name, bool isSequenced) {
    TypeImpl& t = impl(this).require(uri, name);
    if (t.sequenced != isSequenced && t.inUse()) {
        inUse(t, "change whether it is sequenced");
    }
    t.sequenced = isSequenced;
}

// Needs no check for existing data objects, because the flag is consulted when an object is
// created and not for those already made.
void DataFactory::setAbstract(const std::string& uri, const std::string& name, bool isAbstract) {
    impl(this).require(uri, name).abstract = isAbstract;
}

// Defines one overload per value type: SCALAR wraps the argument named value, and setDefaultValue
// does the rest.
#define COMMONJ_SDO_SET_DEFAULT(P, SCALAR)                                                         \
    void DataFactory::setDefault(const std::string& typeUri, const std::string& typeName,          \
                                 const std::string& propertyName, P value) {                       \
        impl(this).setDefaultValue(typeUri, typeName, propertyName, SCALAR);                       \
    }
// The overload for const char* matters beyond its null check: without it, a text literal would
// choose the bool overload, as a pointer converts to bool more readily than to std::string.
COMMONJ_SDO_SET_DEFAULT(const char*, textScalar(value, " as a default"))
COMMONJ_SDO_SET_DEFAULT(const std::string&, Scalar::ofText(value))
COMMONJ_SDO_SET_DEFAULT(bool, Access<bool>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(char, Access<char>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(wchar_t, Access<wchar_t>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(int16_t, Access<int16_t>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(int32_t, Access<int32_t>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(int64_t, Access<int64_t>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(float, Access<float>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(double, Access<double>::scalar(value))
COMMONJ_SDO_SET_DEFAULT(const SDODate&, Access<SDODate>::scalar(value))
#undef COMMONJ_SDO_SET_DEFAULT

void DataFactory::setDefault(const std::string& typeUri, const std::string& typeName,
                             const std::string& propertyName, const char* bytes,
                             unsigned int length) {
    // The length is explicit, so zero bytes are part of the default, and a null pointer stands for
    // empty bytes.
    impl(this).setDefaultValue(typeUri, typeName, propertyName, bytesScalar(bytes, length));
}

void DataFactory::setPropertyXMLInfo(const std::string& typeUri, const std::string& typeName,
                                     const std::string& propertyName, const PropertyXMLInfo& info) {
    // Replaces all the XML details at once; fields left unset in info do not keep their former
    // values.
    impl(this).requireProperty(typeUri, typeName, propertyName).xml = info;
}

void DataFactory::setTypeXMLInfo(const std::string& uri, const std::string& name,
                                 const TypeXMLInfo& info) {
    impl(this).require(uri, name).xml = info;
}

// Works in three passes, types, then bases, then properties, so that definitions may refer to each
// other in any order. A property of type B can be declared in A even if B comes later in the list.
void DataFactory::defineTypes(const TypeDefinitions& definitions) {
    DataFactoryImpl& f = impl(this);
    const auto& defs = definitions.getTypeDefinitions();
    for (const TypeDefinition& d : defs) {
        // A type that is already known is kept as it is, without comparing flags, whereas addType
        // would throw on a difference.
        if (!f.find(d.getUri(), d.getName())) {
            addType(d.getUri(), d.getName(), d.isSequenced(), d.isOpen(), d.isAbstract(),
                    d.isDataType());
        }
    }
    // The bases are set before any property is added, so that addPropertyToType sees inherited
    // names and reuses an equal property of the base.
    for (const TypeDefinition& d : defs) {
        if (!d.getParentTypeName().empty()) {
            setBaseType(d.getUri(), d.getName(), d.getParentTypeUri(), d.getParentTypeName(),
                        d.isRestriction());
        }
    }
    for (const TypeDefinition& d : defs) {
        for (const PropertyDefinition& p : d.getPropertyDefinitions()) {
            addPropertyToType(d.getUri(), d.getName(), p.getName(), p.getTypeUri(), p.getTypeName(),
                              p.isMany(), p.isReadOnly(), p.isContainment());
            PropertyXMLInfo info;
            info.kind = p.isElement() ? PropertyXMLInfo::Element : PropertyXMLInfo::Attribute;
            info.isQName = p.isQName();
            info.namespaceURI = p.getNamespaceURI();
            // The local name is filled in only when it differs from the property name; otherwise
            // the field keeps its initial value.
            if (p.getLocalName() != p.getName()) {
                info.localName = p.getLocalName();
            }
            // This and the default below look the property up by name, so they must come after it
            // has been added.
            setPropertyXMLInfo(d.getUri(), d.getName(), p.getName(), info);
            if (p.isDefaulted()) {
                setDefault(d.getUri(), d.getName(), p.getName(), p.getDefaultValue());
            }
        }
    }
}

const Type& DataFactory::getType(const std::string& uri, const std::string& name) const {
    // The reference points to a type the factory owns, so it is valid only as long as the factory
    // is. An unknown name throws, while findType returns null.
    return impl(this).require(uri, name);
}

const Type* DataFactory::findType(std::string_view uri, std::string_view name) const {
    return impl(this).find(uri, name);
}

// Lists the types in the order they were added, which puts the built-in ones first. The entries
// are pointers to the factory's own types, not copies.
TypeList DataFactory::getTypes() const {
    std::vector<const Type*> all;
    for (const auto& t : impl(this).types) {
        all.push_back(t.get());
    }
    return TypeList(std::move(all));
}

DataObjectPtr DataFactory::create(const std::string& uri, const std::string& name) {
    return create(impl(this).require(uri, name));
}

DataObjectPtr DataFactory::create(const char* uri, const char* name) {
    // Must come before the call to require, whose string_view parameters cannot be built from a
    // null pointer.
    if (!uri || !name) {
        throw SDOIllegalArgumentException("DataFactory::create needs a type URI and name");
    }
    return create(impl(this).require(uri, name));
}

DataObjectPtr DataFactory::create(const Type& type) {
    DataFactoryImpl& f = impl(this);
    const TypeImpl& given = TypeImpl::of(type);
    // A type of another factory is replaced by the type of the same URI and name in this one. If
    // there is none, the object is created in the factory the type came from. So for a type T of
    // factory A given to factory B, the object belongs to B if B defines T, else to A.
    const TypeImpl* here = given.factory == &f ? &given : f.find(given.uri, given.name);
    DataFactoryImpl& owner = here ? f : *given.factory;
    const TypeImpl& t = here ? *here : given;
    // Checks the type finally chosen, not the one passed in, as the two factories may have given
    // it different flags.
    if (t.abstract || t.dataType) {
        throw SDOUnsupportedOperationException(
            "Cannot create a data object of " +
            std::string(t.abstract ? "abstract type " : "data type ") + t.qualifiedName());
    }
    // From here on, changes to the type's base, its open and sequenced flags and its existing
    // properties are refused, so the structure the new object relies on stays as it is.
    t.markInUse();
    return DataObjectPtr(new DataObjectImpl(&owner, &t));
}

} // namespace sdo
} // namespace commonj
