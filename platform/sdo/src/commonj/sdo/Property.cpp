// Properties: definition, flags and default values.
#include "commonj/sdo/Property.h"

#include "commonj/sdo/Access.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/TypeImpl.h"

namespace commonj {
namespace sdo {

namespace {
// The downcast is unchecked, so the pointer must be non-null and point to the base of a
// PropertyImpl. Every accessor below relies on this.
const PropertyImpl& impl(const Property* p) {
    return *static_cast<const PropertyImpl*>(p);
}

// Reads the stored default, not its text form, and passes the property's storage kind so that
// readAs knows how the value is held.
template <class R>
R defaultAs(const Property* p) {
    const PropertyImpl& pi = impl(p);
    return readAs<R>(pi.defaultValue, storageOf(pi), p);
}
} // namespace

PropertyImpl::PropertyImpl(std::string n, const TypeImpl* t, const TypeImpl* containing,
                           bool isMany, bool isReadOnly, bool isContainment, bool isOpenContent)
    : name(std::move(n)), type(t), containingType(containing), many(isMany), readOnly(isReadOnly),
      containment(isContainment), openContent(isOpenContent) {
    // The type and flags are already initialised; this call is needed for the default's text form,
    // which would otherwise stay empty for a number or boolean.
    define(t, isMany, isReadOnly, isContainment);
}

// Redefining discards any earlier default. The name, containing type, open-content flag, hint and
// XML information are left alone.
void PropertyImpl::define(const TypeImpl* t, bool isMany, bool isReadOnly, bool isContainment) {
    type = t;
    many = isMany;
    readOnly = isReadOnly;
    containment = isContainment;
    defaulted = false;
    defaultValue = Value();
    defaultText.clear();
    // Data objects, text and bytes keep an empty defaultText; for other kinds the zero value is
    // converted to text here. The type is assigned first because storageOf is given this property.
    if (storageOf(*this) != Kind::DataObject && storageOf(*this) != Kind::Text &&
        storageOf(*this) != Kind::Bytes) {
        convert(defaultValue.view(storageOf(*this)), Kind::Text, Type::OtherTypes, defaultText,
                this);
    }
}

// Types are compared by address, and defaults are ignored: two definitions that differ only in
// default count as the same.
bool PropertyImpl::sameDefinition(const TypeImpl* t, bool isMany, bool isReadOnly,
                                  bool isContainment) const {
    return type == t && many == isMany && readOnly == isReadOnly && containment == isContainment;
}

// Value and text are built in locals, so if a conversion throws, the previous default and its flag
// remain intact.
void PropertyImpl::setDefault(const Scalar& value) {
    Value v;
    store(v, storageOf(*this), typeEnumOf(*this), value, this);
    std::string text;
    convert(v.view(storageOf(*this)), Kind::Text, Type::OtherTypes, text, this);
    // A default must not look like an assigned value; defaulted records its presence instead.
    v.isSet = false;
    defaultValue = std::move(v);
    defaultText = std::move(text);
    defaulted = true;
}

// Reached from checkWritable, which keeps only the flag test inline. The message dereferences
// containingType, so that must not be null.
void PropertyImpl::refuseWrite() const {
    throw SDOUnsupportedOperationException("Property " + name + " of type " +
                                           containingType->qualifiedName() + " is read-only");
}

const char* Property::getName() const {
    return impl(this).name.c_str();
}

const std::string& Property::getNameString() const {
    return impl(this).name;
}

const Type& Property::getType() const {
    return *impl(this).type;
}

Type::Types Property::getTypeEnum() const {
    return typeEnumOf(impl(this));
}

const Type& Property::getContainingType() const {
    return *impl(this).containingType;
}

bool Property::isMany() const {
    return impl(this).many;
}

bool Property::isContainment() const {
    return impl(this).containment;
}

bool Property::isReadOnly() const {
    return impl(this).readOnly;
}

// Both conditions matter: an integer property is non-containment too, yet it is no reference
// because its storage is not DataObject.
bool Property::isReference() const {
    return !impl(this).containment && storageOf(impl(this)) == Kind::DataObject;
}

bool Property::isOpenContent() const {
    return impl(this).openContent;
}

bool Property::isDefaulted() const {
    return impl(this).defaulted;
}

// The pointer refers to the property's own text, so a later define or setDefault can invalidate
// it.
const char* Property::getCStringDefault() const {
    return impl(this).defaultText.c_str();
}

std::string Property::getStringDefault() const {
    return impl(this).defaultText;
}

bool Property::getBooleanDefault() const {
    return defaultAs<bool>(this);
}

char Property::getByteDefault() const {
    return defaultAs<char>(this);
}

wchar_t Property::getCharacterDefault() const {
    return defaultAs<wchar_t>(this);
}

int16_t Property::getShortDefault() const {
    return defaultAs<int16_t>(this);
}

int32_t Property::getIntegerDefault() const {
    return defaultAs<int32_t>(this);
}

int64_t Property::getLongDefault() const {
    return defaultAs<int64_t>(this);
}

float Property::getFloatDefault() const {
    return defaultAs<float>(this);
}

double Property::getDoubleDefault() const {
    return defaultAs<double>(this);
}

SDODate Property::getDateDefault() const {
    return defaultAs<SDODate>(this);
}

unsigned int Property::getBytesDefault(char* buffer, unsigned int max) const {
    return readBytes(impl(this).defaultValue, storageOf(impl(this)), buffer, max, this);
}

unsigned int Property::getDefaultLength() const {
    return lengthOf(impl(this).defaultValue, storageOf(impl(this)), this);
}

const PropertyXMLInfo& Property::getXMLInfo() const {
    return impl(this).xml;
}

} // namespace sdo
} // namespace commonj
