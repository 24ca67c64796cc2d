// Internal: the data behind a DataObject, its lists and its sequence.
#ifndef COMMONJ_SDO_DATAOBJECTIMPL_H
#define COMMONJ_SDO_DATAOBJECTIMPL_H

#include "commonj/sdo/Access.h"
#include "commonj/sdo/DataFactoryImpl.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/TypeImpl.h"
#include "commonj/sdo/Value.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace commonj {
namespace sdo {

class DataObjectImpl;

class DataObjectListImpl : public DataObjectList {
public:
    DataObjectListImpl(DataObjectImpl* owner, const PropertyImpl* property)
        : owner(owner), property(property) {}
    ~DataObjectListImpl();

    static DataObjectListImpl& of(DataObjectList& l) { return static_cast<DataObjectListImpl&>(l); }
    static const DataObjectListImpl& of(const DataObjectList& l) {
        return static_cast<const DataObjectListImpl&>(l);
    }

    /// Throws SDOIndexOutOfRangeException unless index < size (index <= size when allowEnd).
    void check(size_t index, bool allowEnd = false) const;
    void insertAt(size_t index, const Scalar& value);
    void setAt(size_t index, const Scalar& value);
    DataObjectPtr removeAt(size_t index);
    void removeAll();
    /// Settles the type of a provisional open-content list from its first value.
    void settleType(const Scalar& value);

    DataObjectImpl* owner;
    const PropertyImpl* property;
    std::vector<Value> items;
};

class SequenceImpl : public Sequence {
public:
    explicit SequenceImpl(DataObjectImpl* owner) : owner(owner) {}

    static const SequenceImpl& of(const Sequence& s) { return static_cast<const SequenceImpl&>(s); }
    static SequenceImpl& of(Sequence& s) { return static_cast<SequenceImpl&>(s); }

    struct Item {
        const PropertyImpl* property; // null for text
        std::string text;
        /// The position of the item's value in its property's list (0 for single values).
        size_t listIndex = 0;
    };

    void check(size_t index) const;
    /// The item of the listIndex-th value of a property, or -1.
    int64_t itemOf(const PropertyImpl* p, size_t listIndex) const;
    size_t listIndexOf(size_t item) const;
    /// Reads an item's value in place (text items read as a text value).
    Scalar valueOf(size_t index, Value*& stored) const;

    // Hooks called by the object and its lists.
    void valueSet(const PropertyImpl* p) { items.push_back(Item{p, std::string()}); }
    void valueUnset(const PropertyImpl* p);
    void valueInserted(const PropertyImpl* p, size_t listIndex, size_t newSize);
    void valueRemoved(const PropertyImpl* p, size_t listIndex);

    std::string allText() const;

    DataObjectImpl* owner;
    std::vector<Item> items;
};

/// One declared or open-content property's value: a single value or a list.
struct Slot {
    Value value;
    std::unique_ptr<DataObjectListImpl> list;
};

class DataObjectImpl : public DataObject {
public:
    DataObjectImpl(DataFactoryImpl* factory, const TypeImpl* type);
    ~DataObjectImpl() override;

    static DataObjectImpl* of(DataObject* d) { return static_cast<DataObjectImpl*>(d); }
    static const DataObjectImpl* of(const DataObject* d) {
        return static_cast<const DataObjectImpl*>(d);
    }

    /// Where a getter or setter acts: a property of an object, maybe one list element, or
    /// the text of a sequenced object (property null, sequenceText true).
    struct Place {
        DataObjectImpl* object = nullptr;
        const PropertyImpl* property = nullptr;
        int64_t listIndex = -1;
        bool sequenceText = false;
        /// The position of a declared property's slot when known, else -1.
        int64_t slot = -1;
    };

    enum class Mode {
        Read,     ///< every step must exist
        Tolerant, ///< an unset step yields a place with no object (getDataObject, isSet)
        Write     ///< an undeclared last step on an open type becomes open content
    };

    Place place(unsigned int index) const;
    Place place(const Property& p, Mode mode) const;
    /// `forValue` gives the kind (and object) of a value being written, for open content.
    /// A plain declared name is found here; everything else goes to placeByPath.
    Place place(std::string_view path, Mode mode, const Scalar* forValue = nullptr) const {
        bool plain = !path.empty();
        for (char c : path) {
            if (c == '/' || c == '[' || c == '.' || c == '@') {
                plain = false;
                break;
            }
        }
        if (plain) {
            int64_t i = type->indexOf(path);
            if (i >= 0) {
                return Place{const_cast<DataObjectImpl*>(this), type->propertyAt(i), -1, false, i};
            }
        }
        return placeByPath(path, mode, forValue);
    }
    /// The same for a C string: measures it while looking for path syntax.
    Place place(const char* path, Mode mode, const Scalar* forValue = nullptr) const {
        const char* end = path;
        bool plain = *path != '\0';
        for (; *end; ++end) {
            char c = *end;
            if (c == '/' || c == '[' || c == '.' || c == '@') {
                plain = false;
            }
        }
        std::string_view view(path, static_cast<size_t>(end - path));
        if (plain) {
            int64_t i = type->indexOf(view);
            if (i >= 0) {
                return Place{const_cast<DataObjectImpl*>(this), type->propertyAt(i), -1, false, i};
            }
        }
        return placeByPath(view, mode, forValue);
    }
    Place placeByPath(std::string_view path, Mode mode, const Scalar* forValue) const;

    const Slot* slotFor(const PropertyImpl& p) const;
    const Slot* slotAt(const Place& at) const {
        if (at.slot >= 0) {
            return static_cast<size_t>(at.slot) < slots.size() ? &slots[at.slot] : nullptr;
        }
        return slotFor(*at.property);
    }
    Slot& slotAtForWrite(const Place& at) {
        if (at.slot >= 0) {
            if (static_cast<size_t>(at.slot) >= slots.size()) {
                slots.resize(type->layout.size());
            }
            return slots[at.slot];
        }
        return slotForWrite(*at.property);
    }
    /// The place of a declared or open-content property of this name, or one with no property.
    Place lookup(std::string_view name) const {
        int64_t i = type->indexOf(name);
        if (i >= 0) {
            return Place{const_cast<DataObjectImpl*>(this), type->propertyAt(i), -1, false, i};
        }
        return Place{const_cast<DataObjectImpl*>(this), findOpen(name)};
    }
    Slot& slotForWrite(const PropertyImpl& p);
    DataObjectListImpl& listFor(const PropertyImpl& p);
    const PropertyImpl* findOpen(std::string_view name) const;
    /// A declared or open-content property of that name, or null.
    const PropertyImpl* findInstance(std::string_view name) const;
    void keepFactoryOf(const TypeImpl& t);
    const PropertyImpl& addOpen(std::string_view name, const TypeImpl& type, bool many,
                                bool containment, bool provisional);
    /// The open-content property for a value written under an undeclared name.
    const PropertyImpl& openFor(std::string_view name, const Scalar& value, bool many);
    SequenceImpl* sequenceForWrite();

    template <class R>
    R get(const Place& at) const {
        if (at.sequenceText) {
            return getText<R>(at);
        }
        const PropertyImpl& p = *at.property;
        const Value* v = storedValue(at);
        return readAs<R>(v ? *v : p.defaultValue, storageOf(p), &p);
    }
    template <class R>
    R getText(const Place& at) const;
    const char* getCString(const Place& at) const {
        if (!at.sequenceText) {
            const PropertyImpl& p = *at.property;
            const Value* v = storedValue(at);
            if (v && storageOf(p) == Kind::Text) {
                return v->text.c_str();
            }
            if (!v && storageOf(p) != Kind::DataObject) {
                return p.defaultText.c_str();
            }
        }
        return getCStringSlow(at);
    }
    const char* getCStringSlow(const Place& at) const;
    std::string getString(const Place& at) const;
    DataObjectPtr getObject(const Place& at) const;
    unsigned int getBytes(const Place& at, char* buffer, unsigned int max) const;
    unsigned int getLength(const Place& at) const;
    void set(const Place& at, const Scalar& value);
    void setSingle(const Place& at, const Scalar& value);
    void setObject(const PropertyImpl& p, DataObjectImpl* value);
    bool isSet(const Place& at) const;
    void unset(const Place& at);
    void unsetProperty(const PropertyImpl& p);
    DataObjectList& getList(const Place& at);
    DataObjectPtr createDataObject(const Place& at);

    /// The property the empty path designates, or null (then: the sequence's text).
    const PropertyImpl* valueProperty() const;
    /// Throws unless `child` may be contained here (it is not this object or a container).
    void checkNoCycle(const DataObjectImpl* child) const;
    /// The element or value Value of a place, or null when unset.
    const Value* storedValue(const Place& at) const {
        if (at.listIndex < 0 && !at.property->many) {
            const Slot* s = at.object->slotAt(at);
            return s && s->value.isSet ? &s->value : nullptr;
        }
        return storedElement(at);
    }
    /// A list element's value; throws for a many-valued property read as one value.
    const Value* storedElement(const Place& at) const;
    [[noreturn]] void propertyNotFound(std::string_view name) const;

    DataFactoryImpl& factoryImpl() const { return *static_cast<DataFactoryImpl*>(factory.get()); }

    const TypeImpl* type;
    DataFactoryPtr factory;
    DataObjectImpl* container = nullptr;
    const PropertyImpl* containmentProperty = nullptr;
    mutable std::vector<Slot> slots;
    struct OpenContent {
        std::vector<const PropertyImpl*> properties;
        std::vector<Slot> slots;
        std::vector<std::unique_ptr<PropertyImpl>> owned;
        /// Factories of foreign open-content properties and types, kept alive with them.
        std::vector<DataFactoryPtr> factories;
        /// Positions in properties by name and by property, built once there are more than
        /// kIndexedFrom of them, so that an object with many open-content properties is not
        /// searched from the start for each one (and one with a few pays nothing for it).
        static constexpr size_t kIndexedFrom = 8;
        NameIndex names;
        std::unordered_map<const PropertyImpl*, size_t> positions;

        void append(const PropertyImpl* p);
        /// The position of p in properties, or -1.
        int64_t positionOf(const PropertyImpl* p) const {
            if (properties.size() <= kIndexedFrom) {
                for (size_t k = 0; k < properties.size(); ++k) {
                    if (properties[k] == p) {
                        return static_cast<int64_t>(k);
                    }
                }
                return -1;
            }
            auto found = positions.find(p);
            return found == positions.end() ? -1 : static_cast<int64_t>(found->second);
        }
    };
    std::unique_ptr<OpenContent> open;
    /// What the XML mapping keeps of an object read from XML (null when nothing): the
    /// namespace declarations that were in scope where it was read, written again where it is
    /// saved so that prefixes inside its text and attribute values stay bound; and its
    /// open-content properties by XML identity.
    struct XmlNamespaces {
        /// (prefix, URI) in document order; an empty prefix for the default namespace.
        std::vector<std::pair<std::string, std::string>> declarations;
        /// prefix -> its position in declarations, once there are more than a few.
        std::unordered_map<std::string, size_t> byPrefix;

        /// Adds a declaration unless the prefix has one; false when it has another URI.
        bool add(const std::string& prefix, const std::string& uri) {
            constexpr size_t kIndexedFrom = 8;
            if (declarations.size() < kIndexedFrom) {
                for (const auto& declaration : declarations) {
                    if (declaration.first == prefix) {
                        return declaration.second == uri;
                    }
                }
                declarations.emplace_back(prefix, uri);
                return true;
            }
            if (byPrefix.empty()) {
                for (size_t k = 0; k < declarations.size(); ++k) {
                    byPrefix.emplace(declarations[k].first, k);
                }
            }
            auto found = byPrefix.emplace(prefix, declarations.size());
            if (found.second) {
                declarations.emplace_back(prefix, uri);
                return true;
            }
            return declarations[found.first->second].second == uri;
        }

        /// Open-content properties by kind, namespace and local name (see xmlKey), and how
        /// many of each local name there are (for the name of the next one).
        std::unordered_map<std::string, const Property*> openByXmlName;
        std::unordered_map<std::string, int> openNamesInUse;
    };
    std::unique_ptr<XmlNamespaces> xmlNamespaces;
    std::unique_ptr<SequenceImpl> sequence;
    mutable std::string scratch;
};

/// The kind of the built-in type a value of this kind gets as open content.
Type::Types builtinKindOf(Kind kind);

} // namespace sdo
} // namespace commonj

#endif
