// Internal: the data behind a Type, including its flattened property layout.
#ifndef COMMONJ_SDO_TYPEIMPL_H
#define COMMONJ_SDO_TYPEIMPL_H

#include "commonj/sdo/NameIndex.h"
#include "commonj/sdo/PropertyImpl.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/Value.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace commonj {
namespace sdo {

class DataFactoryImpl;

class TypeImpl : public Type {
public:
    TypeImpl(DataFactoryImpl* factory, std::string uri, std::string name, bool isSequenced,
             bool isOpen, bool isAbstract, bool isDataType, Types builtinEnum);
    ~TypeImpl() = default;

    static const TypeImpl& of(const Type& t) { return static_cast<const TypeImpl&>(t); }

    /// The position of the named property in the layout, or -1.
    int64_t indexOf(std::string_view name) const { return indexOf(name, NameIndex::hash(name)); }
    int64_t indexOf(std::string_view name, size_t nameHash) const {
        return names_.find(nameHash, [&](uint32_t i) {
            return NameIndex::same(PropertyImpl::of(*layout[i]).name, name);
        });
    }
    const PropertyImpl* propertyAt(size_t i) const {
        return static_cast<const PropertyImpl*>(layout[i]);
    }
    /// The position of this very property in the layout, or -1.
    int64_t indexOf(const PropertyImpl& p) const {
        if (p.hint < layout.size() && layout[p.hint] == &p) {
            return p.hint;
        }
        int64_t i = indexOf(p.name);
        return i >= 0 && layout[i] == &p ? i : -1;
    }

    /// Recomputes the layout (append-only once in use) and those of derived types.
    void rebuildLayout();
    /// Marks the type and its bases as having objects: from now on changes only add.
    void markInUse() const;
    bool inUse() const { return inUse_.load(std::memory_order_relaxed); }
    std::string qualifiedName() const { return uri + "#" + name; }
    /// The type whose kind and storage a data type inherits (itself when built in).
    Types computeTypeEnum() const;

    DataFactoryImpl* factory;
    std::string uri;
    std::string name;
    bool sequenced;
    bool open;
    bool abstract;
    bool dataType;
    bool restriction = false;
    Types builtinEnum;
    /// The kind reported by getTypeEnum and the storage of values of this type; kept up to
    /// date by rebuildLayout when the base changes.
    Types typeEnum;
    Kind storage = Kind::DataObject;
    TypeImpl* base = nullptr;
    std::vector<TypeImpl*> derived;
    std::vector<std::unique_ptr<PropertyImpl>> own;
    /// Inherited properties first, then own ones; what getProperties and indexes refer to.
    std::vector<const Property*> layout;
    TypeXMLInfo xml;

private:
    NameIndex names_;
    mutable std::atomic<bool> inUse_{false};
};

inline Kind storageOf(const PropertyImpl& p) {
    return p.type->storage;
}
inline Type::Types typeEnumOf(const PropertyImpl& p) {
    return p.type->typeEnum;
}

} // namespace sdo
} // namespace commonj

#endif
