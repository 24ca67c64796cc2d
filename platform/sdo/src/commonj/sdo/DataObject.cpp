// Data objects: path resolution, typed access, containment and open content.
#include "commonj/sdo/DataObject.h"

#include "commonj/sdo/Access.h"
#include "commonj/sdo/DataObjectImpl.h"
#include "commonj/sdo/SDORuntimeException.h"

#include <algorithm>

namespace commonj {
namespace sdo {

namespace {

using Mode = DataObjectImpl::Mode;
using Place = DataObjectImpl::Place;

// The cast is unchecked and drops const, so const and non-const public methods can share one body.
// It relies on every DataObject being a DataObjectImpl.
DataObjectImpl* impl(const DataObject* d) {
    return const_cast<DataObjectImpl*>(static_cast<const DataObjectImpl*>(d));
}

// Must run before the pointer becomes a string_view, because building one from null is undefined
// behaviour.
const char* pathOf(const char* path) {
    if (!path) {
        throw SDOIllegalArgumentException("A null path was given");
    }
    return path;
}

// An empty string gives false, so "[]" is not taken for an index in placeByPath; it goes on to the
// query branch and is refused there for want of a "=".
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must have checked the text with allDigits. "12" gives 1, then 1 * 10 + 2 = 12. The
// result stops at 0xFFFFFFFF, which keeps a very long digit string from wrapping round to a small,
// valid-looking index.
size_t digitsValue(std::string_view s) {
    size_t v = 0;
    for (char c : s) {
        v = v * 10 + static_cast<size_t>(c - '0');
        if (v > 0xFFFFFFFFu) {
            return 0xFFFFFFFFu;
        }
    }
    return v;
}

// Spaces outside the quotes go first, then one matching pair of quotes, so spaces inside the
// quotes survive: " 'a b ' " becomes "a b " with its last space. Quotes that do not match, or a
// lone quote, are left as they are.
std::string_view trimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

[[noreturn]] void pathNotFound(std::string_view path, const std::string& why) {
    throw SDOPathNotFoundException("Path not found: " + std::string(path) + " (" + why + ")");
}

[[noreturn]] void manyValued(const PropertyImpl& p) {
    throw SDOUnsupportedOperationException("Property " + p.name + " of type " +
                                           p.containingType->qualifiedName() +
                                           " is many-valued: use getList or an index");
}

// The scalar carries just the pointer and holds no reference, so the caller's DataObjectPtr must
// outlive it.
Scalar objectScalar(const DataObjectPtr& value) {
    Scalar s;
    s.kind = Kind::DataObject;
    s.object = value.get();
    return s;
}

// What createDataObject writes, for an undeclared name on an open type: a new open object.
constexpr Scalar newObjectScalar() {
    Scalar s;
    s.kind = Kind::DataObject;
    return s;
}
// Passed as forValue by the path forms of createDataObject. Its kind is DataObject, so openFor
// makes a single-valued containment property for an undeclared name; without a value placeByPath
// would make a many-valued one.
constexpr Scalar kNewObject = newObjectScalar();

} // namespace

// Used by openFor to choose the type of a new open property from the kind of the value first
// written to it, for example Kind::Long gives LongType.
Type::Types builtinKindOf(Kind kind) {
    switch (kind) {
    case Kind::Boolean:
        return Type::BooleanType;
    case Kind::Byte:
        return Type::ByteType;
    case Kind::Character:
        return Type::CharacterType;
    case Kind::Short:
        return Type::ShortType;
    case Kind::Integer:
        return Type::IntegerType;
    case Kind::Long:
        return Type::LongType;
    case Kind::Float:
        return Type::FloatType;
    case Kind::Double:
        return Type::DoubleType;
    case Kind::Date:
        return Type::DateType;
    case Kind::Text:
        return Type::StringType;
    case Kind::Bytes:
        return Type::BytesType;
    case Kind::DataObject:
        return Type::OpenDataObjectType;
    }
    // The switch covers the kinds by name and has no default; this return gives the function a
    // result for a value outside them.
    return Type::StringType;
}

// Slots run parallel to the type's layout: slot i belongs to property i. A type may gain
// properties after this, so slots can be shorter than the layout; slotFor and slotForWrite both
// allow for that.
DataObjectImpl::DataObjectImpl(DataFactoryImpl* f, const TypeImpl* t) : type(t), factory(f) {
    slots.resize(t->layout.size());
}

namespace {

// Releasing an object releases its children, and theirs: done with a work list rather than
// by recursion, so that a deep tree cannot exhaust the stack.
thread_local std::vector<DataObjectPtr>* releaseQueue = nullptr;

// Moves the reference into the queue instead of dropping it, so nothing is destroyed here and the
// caller decides when the release happens. The parameter is left null.
void handOver(DataObjectImpl* owner, DataObjectPtr& object, std::vector<DataObjectPtr>& queue) {
    if (!object) {
        return;
    }
    auto* child = DataObjectImpl::of(object.get());
    // An object that is merely referenced has another container, or none, and keeps it. A child of
    // the dying owner must lose its back pointer, as the child may live on through a reference
    // held elsewhere.
    if (child->container == owner) {
        child->container = nullptr;
        child->containmentProperty = nullptr;
    }
    queue.push_back(std::move(object));
}

// Covers both places where a slot can hold objects: the single value and the elements of its list.
// The list is emptied because its pointers have been moved out.
void handOver(DataObjectImpl* owner, std::vector<Slot>& slots, std::vector<DataObjectPtr>& queue) {
    for (Slot& s : slots) {
        handOver(owner, s.value.object, queue);
        if (s.list) {
            for (Value& v : s.list->items) {
                handOver(owner, v.object, queue);
            }
            s.list->items.clear();
        }
    }
}

} // namespace

// The first destructor on a thread owns the queue and drains it; destructors that run during the
// draining find releaseQueue set, add their children to that queue and return. For a root holding
// A, which holds B, the root queues A, releasing A queues B, and the same loop then releases B, so
// stack depth does not grow with the depth of the tree.
DataObjectImpl::~DataObjectImpl() {
    std::vector<DataObjectPtr> local;
    bool outermost = releaseQueue == nullptr;
    std::vector<DataObjectPtr>& queue = outermost ? local : *releaseQueue;
    handOver(this, slots, queue);
    if (open) {
        handOver(this, open->slots, queue);
    }
    if (outermost) {
        releaseQueue = &queue;
        while (!queue.empty()) {
            // The reference leaves the vector before it is released, because the destructor
            // started by the release pushes to this same vector and may make it reallocate.
            DataObjectPtr next = std::move(queue.back());
            queue.pop_back();
            next = nullptr;
        }
        // The queue is a local of this call. The pointer must be cleared before it goes out of
        // scope, or the next object destroyed on this thread would push to a dead vector.
        releaseQueue = nullptr;
    }
}

DataObject::~DataObject() = default;

// ---- finding places ----

void DataObjectImpl::propertyNotFound(std::string_view name) const {
    throw SDOPropertyNotFoundException("Property not found: " + std::string(name) + " in type " +
                                       type->qualifiedName());
}

void DataObjectImpl::OpenContent::append(const PropertyImpl* p) {
    properties.push_back(p);
    slots.emplace_back();
    if (properties.size() <= kIndexedFrom) {
        return;
    }
    // Index every property once there are enough of them, then each new one.
    for (size_t k = properties.size() == kIndexedFrom + 1 ? 0 : properties.size() - 1;
         k < properties.size(); ++k) {
        names.add(NameIndex::hash(properties[k]->name), static_cast<uint32_t>(k));
        positions.emplace(properties[k], k);
    }
}

const PropertyImpl* DataObjectImpl::findOpen(std::string_view name) const {
    if (!open) {
        return nullptr;
    }
    if (open->properties.size() <= OpenContent::kIndexedFrom) {
        for (const PropertyImpl* p : open->properties) {
            if (NameIndex::same(p->name, name)) {
                return p;
            }
        }
        return nullptr;
    }
    int64_t at = open->names.find(NameIndex::hash(name), [&](uint32_t i) {
        return NameIndex::same(open->properties[i]->name, name);
    });
    return at >= 0 ? open->properties[static_cast<size_t>(at)] : nullptr;
}

// Declared properties come first, so when a type later declares a name that an object already uses
// as open content, the name finds the declared property.
const PropertyImpl* DataObjectImpl::findInstance(std::string_view name) const {
    int64_t i = type->indexOf(name);
    return i >= 0 ? type->propertyAt(i) : findOpen(name);
}

// Indexes run through the declared properties and then the open ones in the order they were added.
// With 3 declared and 2 open, index 3 is the first open property and index 5 throws. An open
// property's index therefore moves up when the type gains a property. This form never creates
// anything.
Place DataObjectImpl::place(unsigned int index) const {
    size_t declared = type->layout.size();
    if (index < declared) {
        return Place{const_cast<DataObjectImpl*>(this), type->propertyAt(index), -1, false, index};
    }
    if (open && index - declared < open->properties.size()) {
        return Place{const_cast<DataObjectImpl*>(this), open->properties[index - declared]};
    }
    throw SDOIndexOutOfRangeException(
        "Property index " + std::to_string(index) + " out of range for type " +
        type->qualifiedName() + " (" +
        std::to_string(declared + (open ? open->properties.size() : 0)) + " properties)");
}

Place DataObjectImpl::place(const Property& property, Mode mode) const {
    auto* self = const_cast<DataObjectImpl*>(this);
    const PropertyImpl& p = PropertyImpl::of(property);
    int64_t declared = type->indexOf(p);
    if (declared >= 0) {
        return Place{self, &p, -1, false, declared};
    }
    if (open && open->positionOf(&p) >= 0) {
        return Place{self, &p};
    }
    Place same = lookup(p.name);
    if (same.property) {
        return same;
    }
    if (type->isOpenType()) {
        if (mode == Mode::Write) {
            self->slotForWrite(p);
        }
        return Place{self, &p};
    }
    propertyNotFound(p.name);
}

namespace {

// One step of a path: a property name with an optional position ("name[2]", "name.1") or
// query ("name[key=value]").
struct PathStep {
    std::string_view name;
    int64_t index = -1; // from 0; -1: none
    bool query = false;
    std::string_view queryName;
    std::string_view queryValue;
};

// Splits a step into name, position and query. "name.1" is a position only where the object
// has no property of that very name.
PathStep parseStep(std::string_view path, std::string_view step, const DataObjectImpl& at) {
    if (!step.empty() && step.front() == '@') {
        step.remove_prefix(1);
    }
    if (step.empty()) {
        pathNotFound(path, "empty step");
    }
    PathStep parsed;
    parsed.name = step;
    if (step.back() == ']') {
        size_t open = step.find('[');
        if (open == std::string_view::npos || open == 0) {
            pathNotFound(path, "bad step " + std::string(step));
        }
        std::string_view inner = step.substr(open + 1, step.size() - open - 2);
        parsed.name = step.substr(0, open);
        if (allDigits(inner)) {
            size_t n = digitsValue(inner);
            if (n == 0) {
                pathNotFound(path, "list positions in [] count from 1");
            }
            parsed.index = static_cast<int64_t>(n - 1);
        } else {
            size_t eq = inner.find('=');
            if (eq == std::string_view::npos) {
                pathNotFound(path, "bad step " + std::string(step));
            }
            parsed.query = true;
            parsed.queryName = trimQuotes(inner.substr(0, eq));
            parsed.queryValue = trimQuotes(inner.substr(eq + 1));
        }
    } else {
        size_t dot = step.rfind('.');
        if (dot != std::string_view::npos && dot > 0 && allDigits(step.substr(dot + 1)) &&
            !at.findInstance(step)) {
            parsed.name = step.substr(0, dot);
            parsed.index = static_cast<int64_t>(digitsValue(step.substr(dot + 1)));
        }
    }
    return parsed;
}

// True when element's single-valued property queryName reads as queryValue.
bool matchesQuery(DataObjectImpl* element, const PathStep& step) {
    if (!element) {
        return false;
    }
    const PropertyImpl* qp = element->findInstance(step.queryName);
    return qp && !qp->many && element->isSet(DataObjectImpl::Place{element, qp}) &&
           element->getString(DataObjectImpl::Place{element, qp}) == step.queryValue;
}

// The position a query selects in property p of cur: the first element that matches (-1 for a
// single value that matches), or -2 when none does.
int64_t queriedIndex(const DataObjectImpl& cur, const PropertyImpl& p, const PathStep& step,
                     std::string_view path) {
    if (storageOf(p) != Kind::DataObject) {
        pathNotFound(path, "property " + p.name + " does not hold data objects");
    }
    const Slot* s = cur.slotFor(p);
    if (s && p.many && s->list) {
        for (size_t i = 0; i < s->list->items.size(); ++i) {
            if (matchesQuery(DataObjectImpl::of(s->list->items[i].object.get()), step)) {
                return static_cast<int64_t>(i);
            }
        }
    } else if (s && !p.many && matchesQuery(DataObjectImpl::of(s->value.object.get()), step)) {
        return -1;
    }
    return -2;
}

// Where a path starts: the object itself, or for "/..." the root of its containment tree.
DataObjectImpl* pathStart(DataObjectImpl* cur, std::string_view& rest) {
    if (!rest.empty() && rest.front() == '/') {
        while (cur->container) {
            cur = cur->container;
        }
        rest.remove_prefix(1);
    }
    return cur;
}

// The place of the empty path: the object's value property, or its sequence's text.
Place ownValue(DataObjectImpl* cur, std::string_view path) {
    if (const PropertyImpl* vp = cur->valueProperty()) {
        return Place{cur, vp};
    }
    if (cur->type->sequenced) {
        return Place{cur, nullptr, -1, true};
    }
    pathNotFound(path, "type " + cur->type->qualifiedName() + " has no value of its own");
}

// The object that a step which is not the last one leads to, or null (Tolerant: the path
// does not reach anything).
DataObjectImpl* stepInto(DataObjectImpl* cur, const Place& found, int64_t index,
                                std::string_view path, Mode mode) {
    const PropertyImpl& p = *found.property;
    if (storageOf(p) != Kind::DataObject) {
        pathNotFound(path, "property " + p.name + " of type " + cur->type->qualifiedName() +
                               " does not hold data objects");
    }
    if (p.many && index < 0) {
        pathNotFound(path, "property " + p.name + " is many-valued: give an index");
    }
    const Slot* s = cur->slotAt(found);
    DataObjectImpl* next = nullptr;
    if (p.many) {
        if (!s || !s->list || static_cast<size_t>(index) >= s->list->items.size()) {
            if (mode == Mode::Tolerant) {
                return nullptr;
            }
            throw SDOIndexOutOfRangeException(
                "Index " + std::to_string(index) + " out of range for the list of property " +
                p.name + " of type " + cur->type->qualifiedName() + " (size " +
                std::to_string(s && s->list ? s->list->items.size() : 0) + ")");
        }
        next = DataObjectImpl::of(s->list->items[index].object.get());
    } else if (s && s->value.isSet) {
        next = DataObjectImpl::of(s->value.object.get());
    }
    if (!next && mode != Mode::Tolerant) {
        pathNotFound(path, "property " + p.name + " of type " + cur->type->qualifiedName() +
                               " is not set");
    }
    return next;
}

} // namespace

Place DataObjectImpl::placeByPath(std::string_view path, Mode mode, const Scalar* forValue) const {
    std::string_view rest = path;
    DataObjectImpl* cur = pathStart(const_cast<DataObjectImpl*>(this), rest);
    if (rest.empty()) {
        return ownValue(cur, path);
    }
    for (;;) {
        size_t slash = 0;
        while (slash < rest.size() && rest[slash] != '/') {
            ++slash;
        }
        std::string_view text = rest.substr(0, slash);
        bool last = slash == rest.size();
        rest = last ? std::string_view() : rest.substr(slash + 1);
        if (text == "..") {
            if (!cur->container) {
                pathNotFound(path, "an object of type " + cur->type->qualifiedName() +
                                       " has no container");
            }
            if (last) {
                pathNotFound(path, "it ends at a data object, not a property");
            }
            cur = cur->container;
            continue;
        }
        const PathStep step = parseStep(path, text, *cur);
        Place found = cur->lookup(step.name);
        const PropertyImpl* p = found.property;
        if (!p) {
            // An undeclared last step written on an open type becomes open content.
            bool openType = cur->type->isOpenType();
            if (last && openType && mode == Mode::Write && step.index < 0 && !step.query) {
                return Place{cur, forValue ? &cur->openFor(step.name, *forValue, false)
                                           : &cur->addOpen(step.name,
                                                           cur->factoryImpl().openDataObjectType(),
                                                           true, true, true)};
            }
            if (openType && mode == Mode::Tolerant) {
                return Place{};
            }
            cur->propertyNotFound(step.name);
        }
        if (!p->many && step.index > 0) {
            throw SDOIndexOutOfRangeException(
                "Index " + std::to_string(step.index) +
                " out of range for single-valued property " + p->name + " of type " +
                p->containingType->qualifiedName());
        }
        int64_t index = p->many ? step.index : -1;
        if (step.query) {
            index = queriedIndex(*cur, *p, step, path);
            if (index == -2) {
                if (mode == Mode::Tolerant) {
                    return Place{};
                }
                pathNotFound(path, "no element of " + p->name + " has " +
                                       std::string(step.queryName) + "=" +
                                       std::string(step.queryValue));
            }
        }
        if (last) {
            return Place{cur, p, index, false, found.slot};
        }
        cur = stepInto(cur, found, index, path, mode);
        if (!cur) {
            return Place{};
        }
    }
}

// A property mapped to XML text comes first, whatever its name. Failing that, one named "value"
// serves, provided it is single-valued and not a data object. Null makes placeByPath try the
// sequence text instead.
const PropertyImpl* DataObjectImpl::valueProperty() const {
    for (const Property* q : type->layout) {
        if (q->getXMLInfo().kind == PropertyXMLInfo::Text) {
            return &PropertyImpl::of(*q);
        }
    }
    int64_t i = type->indexOf("value");
    if (i >= 0) {
        const PropertyImpl* p = type->propertyAt(i);
        if (!p->many && storageOf(*p) != Kind::DataObject) {
            return p;
        }
    }
    return nullptr;
}

// ---- slots ----

const Slot* DataObjectImpl::slotFor(const PropertyImpl& p) const {
    int64_t i = type->indexOf(p);
    if (i >= 0) {
        return static_cast<size_t>(i) < slots.size() ? &slots[i] : nullptr;
    }
    if (open) {
        int64_t k = open->positionOf(&p);
        if (k >= 0) {
            return &open->slots[static_cast<size_t>(k)];
        }
    }
    return nullptr;
}

// A type points to its factory with a plain pointer. An open property may use a type from another
// factory, so this object takes a reference that keeps that factory, and with it the type, alive.
// The open content must exist already; the search keeps each factory from being held more than
// once.
void DataObjectImpl::keepFactoryOf(const TypeImpl& t) {
    if (t.factory != factory.get()) {
        DataFactoryPtr f(t.factory);
        if (std::find(open->factories.begin(), open->factories.end(), f) == open->factories.end()) {
            open->factories.push_back(f);
        }
    }
}

Slot& DataObjectImpl::slotForWrite(const PropertyImpl& p) {
    int64_t i = type->indexOf(p);
    if (i >= 0) {
        if (static_cast<size_t>(i) >= slots.size()) {
            slots.resize(type->layout.size());
        }
        return slots[i];
    }
    if (open) {
        int64_t k = open->positionOf(&p);
        if (k >= 0) {
            return open->slots[static_cast<size_t>(k)];
        }
    }
    if (!type->isOpenType()) {
        propertyNotFound(p.name);
    }
    if (!open) {
        open = std::make_unique<OpenContent>();
    }
    open->append(&p);
    keepFactoryOf(*p.containingType);
    keepFactoryOf(*p.type);
    return open->slots.back();
}

const PropertyImpl& DataObjectImpl::addOpen(std::string_view name, const TypeImpl& t, bool many,
                                            bool containment, bool provisional) {
    if (!type->isOpenType()) {
        throw SDOUnsupportedOperationException("Type " + type->qualifiedName() +
                                               " is not open: cannot add property " +
                                               std::string(name));
    }
    if (!open) {
        open = std::make_unique<OpenContent>();
    }
    auto p =
        std::make_unique<PropertyImpl>(std::string(name), &t, type, many, false, containment, true);
    p->provisional = provisional;
    open->append(p.get());
    open->owned.push_back(std::move(p));
    keepFactoryOf(t);
    return *open->owned.back();
}

// An object value gives the property that object's own type, or the open data object type when it
// is null, and makes it a containment property. Any other value gives the built-in type of its
// kind: Kind::Integer gives IntegerType.
const PropertyImpl& DataObjectImpl::openFor(std::string_view name, const Scalar& value, bool many) {
    if (value.kind == Kind::DataObject) {
        const TypeImpl& t =
            value.object ? *of(value.object)->type : factoryImpl().openDataObjectType();
        return addOpen(name, t, many, true, false);
    }
    return addOpen(name, factoryImpl().builtin(builtinKindOf(value.kind)), many, false, false);
}

// The list is made on first use, so asking for the list of an unset property gives an empty one
// that is already attached to this object. It lives behind a pointer, so a reference to it
// survives a resize of slots.
DataObjectListImpl& DataObjectImpl::listFor(const PropertyImpl& p) {
    Slot& s = slotForWrite(p);
    if (!s.list) {
        s.list = std::make_unique<DataObjectListImpl>(this, &p);
    }
    return *s.list;
}

// Null for a type that is not sequenced; callers must check type->sequenced first or be able to
// handle null. The sequence is created on first use.
SequenceImpl* DataObjectImpl::sequenceForWrite() {
    if (!type->sequenced) {
        return nullptr;
    }
    if (!sequence) {
        sequence = std::make_unique<SequenceImpl>(this);
    }
    return sequence.get();
}

// ---- reading ----

const Value* DataObjectImpl::storedElement(const Place& at) const {
    // For a list place this returns the element or throws. For a single value it returns null when
    // unset, which tells the caller to use the property's default. A many-valued property without
    // an index throws, since no one value can stand for it.
    const PropertyImpl& p = *at.property;
    const Slot* s = at.object->slotAt(at);
    if (at.listIndex >= 0) {
        if (!s || !s->list) {
            throw SDOIndexOutOfRangeException("Index " + std::to_string(at.listIndex) +
                                              " out of range for the list of property " + p.name +
                                              " of type " + p.containingType->qualifiedName() +
                                              " (size 0)");
        }
        s->list->check(static_cast<size_t>(at.listIndex));
        return &s->list->items[at.listIndex];
    }
    if (p.many) {
        manyValued(p);
    }
    return s && s->value.isSet ? &s->value : nullptr;
}

template <class R>
R DataObjectImpl::getText(const Place& at) const {
    // The joined text is converted as if it were a string value, so a sequenced object with the
    // text "42" can be read as a number through the empty path. No sequence yet counts as empty
    // text.
    Value v;
    v.text = at.object->sequence ? at.object->sequence->allText() : std::string();
    return readAs<R>(v, Kind::Text, nullptr);
}

// The template body is in this .cpp file, so result types needed by other source files must be
// instantiated here, or those files fail to link. A new value type needs a line here too.
template bool DataObjectImpl::getText<bool>(const Place&) const;
template char DataObjectImpl::getText<char>(const Place&) const;
template wchar_t DataObjectImpl::getText<wchar_t>(const Place&) const;
template int16_t DataObjectImpl::getText<int16_t>(const Place&) const;
template int32_t DataObjectImpl::getText<int32_t>(const Place&) const;
template int64_t DataObjectImpl::getText<int64_t>(const Place&) const;
template float DataObjectImpl::getText<float>(const Place&) const;
template double DataObjectImpl::getText<double>(const Place&) const;
template SDODate DataObjectImpl::getText<SDODate>(const Place&) const;
template std::string DataObjectImpl::getText<std::string>(const Place&) const;

// The caller gets a pointer, not a copy. Text that has to be built is kept in the object's scratch
// string, so such a pointer is valid only until scratch is next written, for instance by another
// call on the same object.
const char* DataObjectImpl::getCStringSlow(const Place& at) const {
    DataObjectImpl* o = at.object;
    if (at.sequenceText) {
        o->scratch = o->sequence ? o->sequence->allText() : std::string();
        return o->scratch.c_str();
    }
    const PropertyImpl& p = *at.property;
    auto* v = const_cast<Value*>(storedValue(at));
    if (!v) {
        if (storageOf(p) == Kind::DataObject) {
            // The result is dropped, so the call matters just for the exception it may raise.
            readCString(const_cast<Value&>(p.defaultValue), Kind::DataObject, o->scratch, &p);
        }
        return p.defaultText.c_str();
    }
    return readCString(*v, storageOf(p), o->scratch, &p);
}

std::string DataObjectImpl::getString(const Place& at) const {
    if (at.sequenceText) {
        return at.object->sequence ? at.object->sequence->allText() : std::string();
    }
    const PropertyImpl& p = *at.property;
    const Value* v = storedValue(at);
    // An unset data-type property answers with the default's ready-made text, without a
    // conversion. An unset object property goes on to readAs with the default value.
    if (!v && storageOf(p) != Kind::DataObject) {
        return p.defaultText;
    }
    return readAs<std::string>(v ? *v : p.defaultValue, storageOf(p), &p);
}

DataObjectPtr DataObjectImpl::getObject(const Place& at) const {
    // An empty Place comes from Tolerant path resolution and reads as null.
    if (!at.object) {
        return DataObjectPtr();
    }
    if (at.sequenceText) {
        throw SDOInvalidConversionException("Cannot convert String to DataObject for the text of "
                                            "type " +
                                            at.object->type->qualifiedName());
    }
    const PropertyImpl& p = *at.property;
    // A data-type property cannot yield an object. The conversion is attempted on the default
    // value purely so that the usual conversion error is raised; its output is not used.
    if (storageOf(p) != Kind::DataObject) {
        std::string unused;
        convert(p.defaultValue.view(storageOf(p)), Kind::DataObject, Type::DataObjectType, unused,
                &p);
    }
    const Value* v = storedValue(at);
    return v ? v->object : DataObjectPtr();
}

unsigned int DataObjectImpl::getBytes(const Place& at, char* buffer, unsigned int max) const {
    if (at.sequenceText) {
        Value v;
        v.text = getString(at);
        return readBytes(v, Kind::Text, buffer, max, nullptr);
    }
    // An unset property gives the bytes of its default, whereas getLength returns 0 for the same
    // place.
    const Value* v = storedValue(at);
    return readBytes(v ? *v : at.property->defaultValue, storageOf(*at.property), buffer, max,
                     at.property);
}

unsigned int DataObjectImpl::getLength(const Place& at) const {
    if (at.sequenceText) {
        return static_cast<unsigned int>(getString(at).size());
    }
    const Value* v = storedValue(at);
    return v ? lengthOf(*v, storageOf(*at.property), at.property) : 0;
}

// A list element is set when its position exists, a list when it is not empty, and the object's
// text when the sequence has an item without a property. A single value goes by its flag, so a
// property set to a null object still counts as set.
bool DataObjectImpl::isSet(const Place& at) const {
    if (!at.object) {
        return false;
    }
    DataObjectImpl* o = at.object;
    if (at.sequenceText) {
        return o->sequence && std::any_of(o->sequence->items.begin(), o->sequence->items.end(),
                                          [](const SequenceImpl::Item& i) { return !i.property; });
    }
    const Slot* s = o->slotAt(at);
    if (at.listIndex >= 0) {
        return s && s->list && static_cast<size_t>(at.listIndex) < s->list->items.size();
    }
    if (at.property->many) {
        return s && s->list && !s->list->items.empty();
    }
    return s && s->value.isSet;
}

// ---- writing ----

namespace {
// Counts just objects whose container is o. Objects that o merely refers to do not make it a
// container.
bool containsAny(const DataObjectImpl* o, const std::vector<Slot>& slots) {
    for (const Slot& s : slots) {
        if (s.value.object && DataObjectImpl::of(s.value.object.get())->container == o) {
            return true;
        }
        if (s.list) {
            for (const Value& v : s.list->items) {
                if (v.object && DataObjectImpl::of(v.object.get())->container == o) {
                    return true;
                }
            }
        }
    }
    return false;
}
} // namespace

void DataObjectImpl::checkNoCycle(const DataObjectImpl* child) const {
    // Only an object that contains others can be a container of this one: a leaf (such as
    // a new object) needs no walk up the tree.
    bool leaf = !containsAny(child, child->slots) &&
                !(child->open && containsAny(child, child->open->slots));
    // The first pass always runs, which catches an object put into itself even when it is a leaf.
    // If A contains B and A is set into B, A is not a leaf, and the walk from B reaches A and
    // throws.
    for (const DataObjectImpl* a = this; a; a = leaf ? nullptr : a->container) {
        if (a == child) {
            throw SDOUnsupportedOperationException(
                "A data object of type " + child->type->qualifiedName() +
                " cannot contain itself or one of its containers");
        }
    }
}

// Expects a place from one of the place functions, with an object in it. The place may belong to a
// different object than the one the call is made on, so the work is done on at.object.
void DataObjectImpl::set(const Place& at, const Scalar& value) {
    DataObjectImpl* o = at.object;
    if (at.sequenceText) {
        SequenceImpl* seq = o->sequenceForWrite();
        std::string text;
        // Converted before the old text is removed, so a value that cannot become text leaves the
        // existing text in place.
        convert(value, Kind::Text, Type::StringType, text, nullptr);
        // The new text replaces every text item and goes at the end, while property items keep
        // their order. Text "a", property p, text "b", set to "c", becomes p, "c".
        seq->items.erase(std::remove_if(seq->items.begin(), seq->items.end(),
                                        [](const SequenceImpl::Item& i) { return !i.property; }),
                         seq->items.end());
        seq->items.push_back(SequenceImpl::Item{nullptr, std::move(text)});
        return;
    }
    const PropertyImpl& p = *at.property;
    p.checkWritable();
    if (at.listIndex >= 0) {
        o->listFor(p).setAt(static_cast<size_t>(at.listIndex), value);
        return;
    }
    if (p.many) {
        manyValued(p);
    }
    o->setSingle(at, value);
}

void DataObjectImpl::setSingle(const Place& at, const Scalar& value) {
    const PropertyImpl& p = *at.property;
    if (storageOf(p) == Kind::DataObject) {
        // Raises the conversion error for a value of the wrong kind before anything is stored.
        if (value.kind != Kind::DataObject) {
            std::string unused;
            convert(value, Kind::DataObject, Type::DataObjectType, unused, &p);
        }
        setObject(p, of(value.object));
        return;
    }
    Slot& s = slotAtForWrite(at);
    // Remembered before store changes it: the sequence gets an entry when the property goes from
    // unset to set, not on each overwrite.
    bool was = s.value.isSet;
    store(s.value, storageOf(p), typeEnumOf(p), value, &p);
    if (!was && type->sequenced) {
        sequenceForWrite()->valueSet(&p);
    }
}

// For containment, value moves here from its present container. For a plain reference its
// container is left alone. The flag is set for a null value too, so null is stored as an explicit
// value.
void DataObjectImpl::setObject(const PropertyImpl& p, DataObjectImpl* value) {
    // detach may drop the last other reference to value; this one keeps it alive until the slot
    // holds it.
    DataObjectPtr keep(value);
    if (p.containment && value) {
        const Slot* current = slotFor(p);
        // Setting the contained object again changes nothing. Going on would detach it from this
        // very property and insert it again.
        if (current && current->value.isSet && current->value.object.get() == value) {
            return;
        }
        // The check comes before detach, so a refused cycle leaves value in its old container.
        checkNoCycle(value);
        value->detach();
    }
    Slot& s = slotForWrite(p);
    bool was = s.value.isSet;
    // Moved out instead of overwritten, so the old object is released on return, when the slot and
    // the container links are complete.
    DataObjectPtr old = std::move(s.value.object);
    s.value.object = keep;
    s.value.isSet = true;
    if (p.containment && value) {
        value->container = this;
        value->containmentProperty = &p;
    }
    if (old && old.get() != value && of(old.get())->container == this) {
        of(old.get())->container = nullptr;
        of(old.get())->containmentProperty = nullptr;
    }
    if (!was && type->sequenced) {
        sequenceForWrite()->valueSet(&p);
    }
}

// Does not check for read-only: unset does so before calling, and detach calls this directly. A
// property without a slot has nothing to unset.
void DataObjectImpl::unsetProperty(const PropertyImpl& p) {
    auto* s = const_cast<Slot*>(slotFor(p));
    if (!s) {
        return;
    }
    // The list is emptied but kept, so a DataObjectList reference obtained earlier remains usable.
    if (p.many) {
        if (s->list) {
            s->list->removeAll();
        }
        return;
    }
    if (!s->value.isSet) {
        return;
    }
    DataObjectPtr old = std::move(s->value.object);
    if (old && of(old.get())->container == this) {
        of(old.get())->container = nullptr;
        of(old.get())->containmentProperty = nullptr;
    }
    // After this, reads fall back to the property's default. The stored text and number are
    // cleared as well, so no old value stays behind the flag.
    s->value.isSet = false;
    s->value.text.clear();
    s->value.n = Number{};
    if (sequence) {
        sequence->valueUnset(&p);
    }
}

// An empty Place is accepted and ignored, so unsetting something that a tolerant path did not find
// is harmless. For the object's text just the text items go; the property items in the sequence
// stay.
void DataObjectImpl::unset(const Place& at) {
    DataObjectImpl* o = at.object;
    if (!o) {
        return;
    }
    if (at.sequenceText) {
        if (o->sequence) {
            auto& items = o->sequence->items;
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [](const SequenceImpl::Item& i) { return !i.property; }),
                        items.end());
        }
        return;
    }
    const PropertyImpl& p = *at.property;
    p.checkWritable();
    if (at.listIndex >= 0) {
        o->listFor(p).removeAt(static_cast<size_t>(at.listIndex));
        return;
    }
    o->unsetProperty(p);
}

DataObjectList& DataObjectImpl::getList(const Place& at) {
    // The text test must come first: such a place has no property, and the later tests would
    // dereference null. The message below follows the same order for the same reason.
    if (at.sequenceText || !at.property->many || at.listIndex >= 0) {
        throw SDOUnsupportedOperationException(
            at.sequenceText ? "The text of a data object is not a list"
                            : "Property " + at.property->name + " of type " +
                                  at.property->containingType->qualifiedName() +
                                  (at.listIndex >= 0 ? ": a list element is not a list"
                                                     : " is single-valued: it has no list"));
    }
    return at.object->listFor(*at.property);
}

DataObjectPtr DataObjectImpl::createDataObject(const Place& at) {
    if (at.sequenceText || storageOf(*at.property) != Kind::DataObject) {
        throw SDOUnsupportedOperationException(
            "Cannot create a data object for " +
            (at.sequenceText ? std::string("the text of a data object")
                             : "property " + at.property->name + ": its type " +
                                   at.property->type->qualifiedName() + " is a data type"));
    }
    const PropertyImpl& p = *at.property;
    // The built-in DataObject type stands for "any object": the child is an open one.
    const TypeImpl& type = p.type->builtinEnum == Type::DataObjectType
                               ? p.type->factory->openDataObjectType()
                               : *p.type;
    // The child comes from the factory of its own type, which may differ from this object's
    // factory. The child pointer must stay in scope while the scalar is used, since the scalar
    // holds no reference.
    DataObjectPtr child = type.factory->create(type);
    Scalar value = objectScalar(child);
    if (at.listIndex >= 0) {
        set(at, value);
    } else if (p.many) {
        // Without an index the child is appended: a list of 2 gets it at position 2. With an
        // index, the branch above replaces that element instead.
        DataObjectListImpl& list = at.object->listFor(p);
        list.insertAt(list.items.size(), value);
    } else {
        set(at, value);
    }
    return child;
}

// ---- public interface ----

const Type& DataObject::getType() const {
    return *impl(this)->type;
}

Type::Types DataObject::getTypeEnum() const {
    return impl(this)->type->typeEnum;
}

DataFactoryPtr DataObject::getDataFactory() const {
    return impl(this)->factory;
}

DataObjectPtr DataObject::getContainer() const {
    return DataObjectPtr(impl(this)->container);
}

const Property& DataObject::getContainmentProperty() const {
    const DataObjectImpl* o = impl(this);
    if (!o->containmentProperty) {
        throw SDOPropertyNotFoundException("The data object of type " + o->type->qualifiedName() +
                                           " has no container");
    }
    return *o->containmentProperty;
}

DataObjectPtr DataObject::getRootObject() {
    DataObjectImpl* o = impl(this);
    while (o->container) {
        o = o->container;
    }
    return DataObjectPtr(o);
}

// Removes the object from its container, either as a list element or as a single value. For a root
// it does nothing. setObject calls it to move an object from one container to another.
void DataObject::detach() {
    DataObjectImpl* o = impl(this);
    DataObjectImpl* c = o->container;
    if (!c) {
        return;
    }
    // The container may hold the last reference, and o is still used after the removal, so it must
    // be kept alive until the end.
    DataObjectPtr keep(o);
    const PropertyImpl& p = *o->containmentProperty;
    if (p.many) {
        DataObjectListImpl& list = c->listFor(p);
        // Compares identity, not content, so an equal but distinct element is not removed by
        // mistake.
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (list.items[i].object.get() == o) {
                list.removeAt(i);
                break;
            }
        }
    } else {
        c->unsetProperty(p);
    }
    o->container = nullptr;
    o->containmentProperty = nullptr;
}

// Declared properties first, then open ones: the position in this list is the index that
// getProperty and the other index forms accept.
PropertyList DataObject::getInstanceProperties() const {
    const DataObjectImpl* o = impl(this);
    std::vector<const Property*> all(o->type->layout);
    if (o->open) {
        all.insert(all.end(), o->open->properties.begin(), o->open->properties.end());
    }
    return PropertyList(std::move(all));
}

const Property& DataObject::getInstanceProperty(std::string_view name) const {
    const Property* p = findInstanceProperty(name);
    if (!p) {
        impl(this)->propertyNotFound(name);
    }
    return *p;
}

const Property* DataObject::findInstanceProperty(std::string_view name) const {
    return impl(this)->findInstance(name);
}

unsigned int DataObject::getPropertyIndex(const Property& property) const {
    const DataObjectImpl* o = impl(this);
    const PropertyImpl* p = o->place(property, Mode::Read).property;
    int64_t i = o->type->indexOf(*p);
    if (i >= 0) {
        return static_cast<unsigned int>(i);
    }
    if (o->open) {
        int64_t at = o->open->positionOf(p);
        if (at >= 0) {
            return static_cast<unsigned int>(o->type->layout.size() + static_cast<size_t>(at));
        }
    }
    o->propertyNotFound(p->name);
}

const Property& DataObject::getProperty(const char* path) const {
    // Read mode, so asking about a property never adds one. Text of a sequenced object has no
    // property, and that is reported as an error.
    Place at = impl(this)->place(pathOf(path), Mode::Read);
    if (!at.property) {
        pathNotFound(path, "the empty path designates the text of the object");
    }
    return *at.property;
}

const Property& DataObject::getProperty(const std::string& path) const {
    return getProperty(path.c_str());
}

const Property& DataObject::getProperty(unsigned int propertyIndex) const {
    return *impl(this)->place(propertyIndex).property;
}

const Property& DataObject::defineOpenProperty(const std::string& name, const Type& type,
                                               bool isMany, bool isContainment) {
    DataObjectImpl* o = impl(this);
    const TypeImpl& t = TypeImpl::of(type);
    // Also finds declared properties, so an open property cannot hide one of the type.
    if (const PropertyImpl* existing = o->findInstance(name)) {
        // A provisional property came from getList on an undeclared name. While its list is empty
        // it can be redefined in place; the property object stays the same, so references to it
        // and to its list remain good.
        if (existing->provisional && existing->openContent) {
            const Slot* s = o->slotFor(*existing);
            if (!s || !s->list || s->list->items.empty()) {
                auto& p = const_cast<PropertyImpl&>(*existing);
                p.define(&t, isMany, false, isContainment);
                p.provisional = false;
                o->keepFactoryOf(t);
                return p;
            }
        }
        // An existing property is returned when type and multiplicity agree. Containment is not
        // compared, so the existing setting stays in force.
        if (existing->type != &t && !existing->type->equals(t)) {
            throw SDOUnsupportedOperationException(
                "Property " + name + " of type " + o->type->qualifiedName() +
                " already exists with type " + existing->type->qualifiedName());
        }
        if (existing->many != isMany) {
            throw SDOUnsupportedOperationException("Property " + name + " of type " +
                                                   o->type->qualifiedName() +
                                                   " already exists with another multiplicity");
        }
        return *existing;
    }
    return o->addOpen(name, t, isMany, isContainment, false);
}

const Property& DataObject::defineOpenProperty(const std::string& name, const Type& type,
                                               bool isMany, bool isContainment,
                                               const PropertyXMLInfo& xmlInfo) {
    // Has to be looked up before the call below, which may clear the provisional flag. The XML
    // information is stored for a property that was absent or provisional at this point; an
    // established one keeps its own.
    const PropertyImpl* before = impl(this)->findInstance(name);
    bool created = !before || (before->openContent && before->provisional);
    const Property& p = defineOpenProperty(name, type, isMany, isContainment);
    if (created) {
        const_cast<PropertyImpl&>(PropertyImpl::of(p)).xml = xmlInfo;
    }
    return p;
}

void DataObject::setNull(const Property& property) {
    DataObjectImpl* o = impl(this);
    Place at = o->place(property, Mode::Write);
    const PropertyImpl& p = *at.property;
    if (p.many) {
        throw SDOUnsupportedOperationException("Property " + p.name +
                                               " is many-valued: append a nil value to its list");
    }
    if (storageOf(p) == Kind::DataObject) {
        o->setObject(p, nullptr);
        return;
    }
    p.checkWritable();
    Slot& s = o->slotAtForWrite(at);
    bool was = s.value.isSet;
    s.value = Value{};
    s.value.isSet = true;
    s.value.isNull = true;
    if (!was && o->type->sequenced) {
        o->sequenceForWrite()->valueSet(&p);
    }
}

bool DataObject::isNull(const Property& property) const {
    const DataObjectImpl* o = impl(this);
    Place at = o->place(property, Mode::Tolerant);
    if (!at.property || at.property->many) {
        return false;
    }
    const Slot* s = o->slotAt(at);
    if (!s || !s->value.isSet) {
        return false;
    }
    return storageOf(*at.property) == Kind::DataObject ? !s->value.object : s->value.isNull;
}

SequencePtr DataObject::getSequence() {
    return impl(this)->sequenceForWrite();
}

// Generates the four address forms of a method: C string, std::string, index and property. BODY
// can use o, the object, and at, the resolved place. The index form takes no mode, because an
// index can only name a property that exists already.
#define COMMONJ_SDO_BY_ADDRESS(RESULT, NAME, CONST, MODE, BODY)                                    \
    RESULT DataObject::NAME(const char* path) CONST {                                              \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(pathOf(path), MODE);                                                   \
        BODY;                                                                                      \
    }                                                                                              \
    RESULT DataObject::NAME(const std::string& path) CONST {                                       \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(std::string_view(path), MODE);                                         \
        BODY;                                                                                      \
    }                                                                                              \
    RESULT DataObject::NAME(unsigned int propertyIndex) CONST {                                    \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(propertyIndex);                                                        \
        BODY;                                                                                      \
    }                                                                                              \
    RESULT DataObject::NAME(const Property& property) CONST {                                      \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(property, MODE);                                                       \
        BODY;                                                                                      \
    }

// Tolerant lets isSet answer false, and unset do nothing, when a path leads through something
// absent. getList resolves in Write mode, so on an open type it creates the property for an
// undeclared name, while getLength changes nothing and throws for one.
COMMONJ_SDO_BY_ADDRESS(bool, isSet, const, Mode::Tolerant, return o->isSet(at))
COMMONJ_SDO_BY_ADDRESS(void, unset, , Mode::Tolerant, o->unset(at))
COMMONJ_SDO_BY_ADDRESS(DataObjectList&, getList, , Mode::Write, return o->getList(at))
COMMONJ_SDO_BY_ADDRESS(unsigned int, getLength, const, Mode::Read, return o->getLength(at))

#define COMMONJ_SDO_CREATE(ADDRESS, PLACE)                                                         \
    DataObjectPtr DataObject::createDataObject(ADDRESS) {                                          \
        DataObjectImpl* o = impl(this);                                                            \
        return o->createDataObject(PLACE);                                                         \
    }
COMMONJ_SDO_CREATE(const char* path, o->place(pathOf(path), Mode::Write, &kNewObject))
COMMONJ_SDO_CREATE(const std::string& path,
                   o->place(std::string_view(path), Mode::Write, &kNewObject))
COMMONJ_SDO_CREATE(unsigned int propertyIndex, o->place(propertyIndex))
COMMONJ_SDO_CREATE(const Property& property, o->place(property, Mode::Write))
#undef COMMONJ_SDO_CREATE

#define COMMONJ_SDO_BYTES(ADDRESS, PLACE, WRITE_PLACE)                                             \
    unsigned int DataObject::getBytes(ADDRESS, char* buffer, unsigned int max) const {             \
        DataObjectImpl* o = impl(this);                                                            \
        return o->getBytes(PLACE, buffer, max);                                                    \
    }                                                                                              \
    void DataObject::setBytes(ADDRESS, const char* value, unsigned int length) {                   \
        DataObjectImpl* o = impl(this);                                                            \
        Scalar v = bytesScalar(value, length);                                                     \
        o->set(WRITE_PLACE, v);                                                                    \
    }
COMMONJ_SDO_BYTES(const char* path, o->place(pathOf(path), Mode::Read),
                  o->place(pathOf(path), Mode::Write, &v))
COMMONJ_SDO_BYTES(const std::string& path, o->place(std::string_view(path), Mode::Read),
                  o->place(std::string_view(path), Mode::Write, &v))
COMMONJ_SDO_BYTES(unsigned int propertyIndex, o->place(propertyIndex), o->place(propertyIndex))
COMMONJ_SDO_BYTES(const Property& property, o->place(property, Mode::Read),
                  o->place(property, Mode::Write))
#undef COMMONJ_SDO_BYTES

// Getter and setter of one kind in the four address forms.
#define COMMONJ_SDO_KIND(KIND, R, P, GET_MODE, READ, SCALAR)                                       \
    R DataObject::get##KIND(const char* path) const {                                              \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(pathOf(path), GET_MODE);                                               \
        return READ;                                                                               \
    }                                                                                              \
    R DataObject::get##KIND(const std::string& path) const {                                       \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(std::string_view(path), GET_MODE);                                     \
        return READ;                                                                               \
    }                                                                                              \
    R DataObject::get##KIND(unsigned int propertyIndex) const {                                    \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(propertyIndex);                                                        \
        return READ;                                                                               \
    }                                                                                              \
    R DataObject::get##KIND(const Property& property) const {                                      \
        DataObjectImpl* o = impl(this);                                                            \
        Place at = o->place(property, GET_MODE);                                                   \
        return READ;                                                                               \
    }                                                                                              \
    void DataObject::set##KIND(const char* path, P value) {                                        \
        DataObjectImpl* o = impl(this);                                                            \
        Scalar v = SCALAR;                                                                         \
        o->set(o->place(pathOf(path), Mode::Write, &v), v);                                        \
    }                                                                                              \
    void DataObject::set##KIND(const std::string& path, P value) {                                 \
        DataObjectImpl* o = impl(this);                                                            \
        Scalar v = SCALAR;                                                                         \
        o->set(o->place(std::string_view(path), Mode::Write, &v), v);                              \
    }                                                                                              \
    void DataObject::set##KIND(unsigned int propertyIndex, P value) {                              \
        DataObjectImpl* o = impl(this);                                                            \
        Scalar v = SCALAR;                                                                         \
        o->set(o->place(propertyIndex), v);                                                        \
    }                                                                                              \
    void DataObject::set##KIND(const Property& property, P value) {                                \
        DataObjectImpl* o = impl(this);                                                            \
        Scalar v = SCALAR;                                                                         \
        o->set(o->place(property, Mode::Write), v);                                                \
    }

COMMONJ_SDO_KIND(Boolean, bool, bool, Mode::Read, o->get<bool>(at), Access<bool>::scalar(value))
COMMONJ_SDO_KIND(Byte, char, char, Mode::Read, o->get<char>(at), Access<char>::scalar(value))
COMMONJ_SDO_KIND(Character, wchar_t, wchar_t, Mode::Read, o->get<wchar_t>(at),
                 Access<wchar_t>::scalar(value))
COMMONJ_SDO_KIND(Short, int16_t, int16_t, Mode::Read, o->get<int16_t>(at),
                 Access<int16_t>::scalar(value))
COMMONJ_SDO_KIND(Integer, int32_t, int32_t, Mode::Read, o->get<int32_t>(at),
                 Access<int32_t>::scalar(value))
COMMONJ_SDO_KIND(Long, int64_t, int64_t, Mode::Read, o->get<int64_t>(at),
                 Access<int64_t>::scalar(value))
COMMONJ_SDO_KIND(Float, float, float, Mode::Read, o->get<float>(at), Access<float>::scalar(value))
COMMONJ_SDO_KIND(Double, double, double, Mode::Read, o->get<double>(at),
                 Access<double>::scalar(value))
COMMONJ_SDO_KIND(Date, SDODate, const SDODate&, Mode::Read, o->get<SDODate>(at),
                 Access<SDODate>::scalar(value))
COMMONJ_SDO_KIND(CString, const char*, const char*, Mode::Read, o->getCString(at),
                 textScalar(value, ""))
COMMONJ_SDO_KIND(String, std::string, const std::string&, Mode::Read, o->getString(at),
                 Scalar::ofText(value))
COMMONJ_SDO_KIND(DataObject, DataObjectPtr, DataObjectPtr, Mode::Tolerant, o->getObject(at),
                 objectScalar(value))

#undef COMMONJ_SDO_KIND
#undef COMMONJ_SDO_BY_ADDRESS

} // namespace sdo
} // namespace commonj
