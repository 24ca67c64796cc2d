// Types: flags, base type and the flattened, append-only property layout.
#include "commonj/sdo/Type.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/TypeImpl.h"

#include <algorithm>

namespace commonj {
namespace sdo {

namespace {
// Answers the public Type queries from the TypeImpl behind each Type, and builds the flattened
// property layout those queries read. rebuildLayout starts from the base's layout, merges in the
// type's own properties, refreshes the name index and then recurses into the derived types, so the
// base must be up to date before it runs. Access by name goes through indexOf into the same layout
// that access by index uses. Once a type is marked in use a rebuild only appends, because objects
// find their values by position.
const TypeImpl& impl(const Type* t) {
    return *static_cast<const TypeImpl*>(t);
}
} // namespace

TypeImpl::TypeImpl(DataFactoryImpl* f, std::string u, std::string n, bool isSequenced, bool isOpen,
                   bool isAbstract, bool isDataType, Types builtin)
    : factory(f), uri(std::move(u)), name(std::move(n)), sequenced(isSequenced), open(isOpen),
      abstract(isAbstract), dataType(isDataType), builtinEnum(builtin) {
    // base is still null here, so a data type that is not built in starts as OtherTypes with Text
    // storage. rebuildLayout computes both again when there is a base.
    typeEnum = computeTypeEnum();
    storage = dataType ? storageKind(typeEnum) : Kind::DataObject;
}

Type::Types TypeImpl::computeTypeEnum() const {
    if (builtinEnum != OtherTypes) {
        return builtinEnum;
    }
    // The recursion ends at the nearest built-in ancestor: a data type two steps below IntegerType
    // still reports IntegerType.
    if (dataType) {
        return base ? base->computeTypeEnum() : OtherTypes;
    }
    for (const TypeImpl* t = base; t; t = t->base) {
        if (t->builtinEnum == OpenDataObjectType) {
            return OpenDataObjectType;
        }
    }
    return DataObjectType;
}

void TypeImpl::rebuildLayout() {
    typeEnum = computeTypeEnum();
    storage = dataType ? storageKind(typeEnum) : Kind::DataObject;

    std::vector<const Property*> fresh;
    NameIndex freshNames;
    if (base) {
        fresh = base->layout;
        for (uint32_t i = 0; i < fresh.size(); ++i) {
            freshNames.add(NameIndex::hash(fresh[i]->getNameString()), i);
        }
    }
    for (const auto& p : own) {
        int64_t at = freshNames.find(NameIndex::hash(p->name), [&](uint32_t i) {
            return fresh[i]->getNameString() == p->name;
        });
        // A redefinition takes over the inherited position: base [a, b] with own [b, c] gives [a,
        // own b, c].
        if (at >= 0) {
            fresh[at] = p.get();
        } else {
            freshNames.add(NameIndex::hash(p->name), static_cast<uint32_t>(fresh.size()));
            fresh.push_back(p.get());
        }
    }
    if (inUse()) {
        // Objects index their values by position: keep every position, add the new ones.
        for (const Property* p : fresh) {
            // Compared by pointer, not by name. With [a, x] in use, adding b to the base makes
            // fresh [a, b, x], but the layout becomes [a, x, b].
            if (std::find(layout.begin(), layout.end(), p) == layout.end()) {
                layout.push_back(p);
            }
        }
    } else {
        layout.swap(fresh);
    }
    // Positions may have changed in the swap above, so the index is filled anew to match the
    // layout.
    names_.clear();
    for (uint32_t i = 0; i < layout.size(); ++i) {
        names_.add(NameIndex::hash(layout[i]->getNameString()), i);
        // Only the type that declares the property sets its hint, since the same property can sit
        // elsewhere in a derived layout. TypeImpl::indexOf checks the hint before using it.
        if (&PropertyImpl::of(*layout[i]).containingType->layout == &layout) {
            const_cast<PropertyImpl&>(PropertyImpl::of(*layout[i])).hint = i;
        }
    }
    // Comes last because each derived type copies this finished layout.
    for (TypeImpl* d : derived) {
        d->rebuildLayout();
    }
}

// Stops at the first type already marked, which relies on a marked type having marked bases.
void TypeImpl::markInUse() const {
    // Checked first so that creating objects on several threads does not keep writing here.
    for (const TypeImpl* t = this; t && !t->inUse(); t = t->base) {
        t->inUse_.store(true, std::memory_order_relaxed);
    }
}

const char* Type::getName() const {
    return impl(this).name.c_str();
}

const char* Type::getURI() const {
    return impl(this).uri.c_str();
}

PropertyList Type::getProperties() const {
    return PropertyList(impl(this).layout);
}

const Property& Type::getProperty(std::string_view name) const {
    const Property* p = findProperty(name);
    if (!p) {
        throw SDOPropertyNotFoundException("Property not found: " + std::string(name) +
                                           " in type " + impl(this).qualifiedName());
    }
    return *p;
}

const Property& Type::getProperty(unsigned int index) const {
    const TypeImpl& t = impl(this);
    if (index >= t.layout.size()) {
        throw SDOIndexOutOfRangeException("Property index " + std::to_string(index) +
                                          " out of range for type " + t.qualifiedName() + " (" +
                                          std::to_string(t.layout.size()) + " properties)");
    }
    return *t.layout[index];
}

unsigned int Type::getPropertyIndex(std::string_view name) const {
    int64_t i = impl(this).indexOf(name);
    if (i < 0) {
        // Repeats the failed lookup for its exception, so the cast below does not see -1.
        getProperty(name);
    }
    return static_cast<unsigned int>(i);
}

const Property* Type::findProperty(std::string_view name) const {
    const TypeImpl& t = impl(this);
    int64_t i = t.indexOf(name);
    return i < 0 ? nullptr : t.layout[i];
}

unsigned int Type::getPropertyCount() const {
    return static_cast<unsigned int>(impl(this).layout.size());
}

const Type* Type::getBaseType() const {
    return impl(this).base;
}

bool Type::isRestriction() const {
    return impl(this).restriction;
}

bool Type::derivesFrom(const Type& other) const {
    for (const Type* t = this; t; t = t->getBaseType()) {
        // equals lets a distinct Type object with the same URI and name count as a match.
        if (t == &other || t->equals(other)) {
            return true;
        }
    }
    return false;
}

bool Type::isDataType() const {
    return impl(this).dataType;
}

bool Type::isOpenType() const {
    for (const TypeImpl* t = &impl(this); t; t = t->base) {
        if (t->open) {
            return true;
        }
    }
    return false;
}

// Reads this type's own flag only, whereas isOpenType also asks the bases.
bool Type::isSequencedType() const {
    return impl(this).sequenced;
}

bool Type::isAbstractType() const {
    return impl(this).abstract;
}

Type::Types Type::getTypeEnum() const {
    return impl(this).typeEnum;
}

bool Type::equals(const Type& other) const {
    return this == &other ||
           (impl(this).name == impl(&other).name && impl(this).uri == impl(&other).uri);
}

const TypeXMLInfo& Type::getXMLInfo() const {
    return impl(this).xml;
}

} // namespace sdo
} // namespace commonj
