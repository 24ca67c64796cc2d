// Holds types and creates data objects of them.
#ifndef COMMONJ_SDO_DATAFACTORY_H
#define COMMONJ_SDO_DATAFACTORY_H

#include "commonj/sdo/PropertyXMLInfo.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/TypeList.h"
#include "commonj/sdo/TypeXMLInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace commonj {
namespace sdo {

class Type;
class Property;
class TypeDefinitions;

/// A set of types identified by URI and name, starting with the built-in types of
/// Type::SDOTypeNamespaceURI. Types are defined in two steps: first every type (addType),
/// then base types and properties, which refer to types by URI and name and need them to
/// exist already (an unknown type raises SDOTypeNotFoundException). A type may still be
/// changed after objects of it exist, but only by additions: a new property goes at the end.
///
/// Definition is not synchronised: define types on one thread, before other threads create
/// or read objects of them. Creating objects and reading types is safe from any thread.
class DataFactory : public RefCountingObject {
public:
    /// A new factory that knows the built-in types.
    static DataFactoryPtr getDataFactory();

    ~DataFactory() override;

    /// Adds a type, or returns the existing one when it exists with the same flags; throws
    /// SDOUnsupportedOperationException when it exists with other flags.
    const Type& addType(const std::string& uri, const std::string& name, bool isSequenced = false,
                        bool isOpen = false, bool isAbstract = false, bool isDataType = false);

    /// Adds a property to a type; both types must exist. Adding a property again with the
    /// same values is harmless; with other values it replaces the definition while no
    /// object of the type exists, and throws SDOUnsupportedOperationException afterwards.
    /// A property redeclared by a derived type replaces the inherited one in its position.
    const Property& addPropertyToType(const std::string& typeUri, const std::string& typeName,
                                      const std::string& propertyName,
                                      const std::string& propertyTypeUri,
                                      const std::string& propertyTypeName, bool isMany = false,
                                      bool isReadOnly = false, bool isContainment = true);
    /// As above with the property type given; a type of another factory is looked up here
    /// by its URI and name.
    const Property& addPropertyToType(const std::string& typeUri, const std::string& typeName,
                                      const std::string& propertyName, const Type& propertyType,
                                      bool isMany = false, bool isReadOnly = false,
                                      bool isContainment = true);

    /// Sets the base type; the type then inherits the base's properties (first, in order).
    /// Setting the same base again is harmless; a different base once objects exist throws
    /// SDOUnsupportedOperationException, and so does a base that would make a cycle.
    void setBaseType(const std::string& typeUri, const std::string& typeName,
                     const std::string& baseUri, const std::string& baseName,
                     bool isRestriction = false);

    /// Changes a flag of a type while no object of it exists (SDOUnsupportedOperationException
    /// afterwards). The XML mapping uses these when a schema reveals a flag late.
    void setOpen(const std::string& uri, const std::string& name, bool isOpen);
    void setSequenced(const std::string& uri, const std::string& name, bool isSequenced);
    void setAbstract(const std::string& uri, const std::string& name, bool isAbstract);

    /// Sets the default value of a single-valued data-type property; the value is converted
    /// to the property's type (SDOInvalidConversionException when it cannot be).
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, const char* value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, const std::string& value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, bool value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, char value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, wchar_t value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, int16_t value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, int32_t value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, int64_t value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, float value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, double value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, const SDODate& value);
    void setDefault(const std::string& typeUri, const std::string& typeName,
                    const std::string& propertyName, const char* bytes, unsigned int length);

    /// Replaces the XML information of a property or a type (see PropertyXMLInfo).
    void setPropertyXMLInfo(const std::string& typeUri, const std::string& typeName,
                            const std::string& propertyName, const PropertyXMLInfo& info);
    void setTypeXMLInfo(const std::string& uri, const std::string& name, const TypeXMLInfo& info);

    /// Defines the types of the set: first every type, then base types, then properties
    /// (with their XML information and defaults). Types that exist are reused.
    void defineTypes(const TypeDefinitions& definitions);

    /// Throws SDOTypeNotFoundException "Type not found: uri#name" when absent.
    const Type& getType(const std::string& uri, const std::string& name) const;
    /// Null when absent (no exception).
    const Type* findType(std::string_view uri, std::string_view name) const;
    /// Every type, the built-in ones first, then in definition order.
    TypeList getTypes() const;

    /// A new data object of the type; throws SDOTypeNotFoundException for an unknown type
    /// and SDOUnsupportedOperationException for an abstract or data type.
    DataObjectPtr create(const std::string& uri, const std::string& name);
    DataObjectPtr create(const char* uri, const char* name);
    /// Creates with this factory's type of the same URI and name; a type this factory does not
    /// know is created by the factory it belongs to.
    DataObjectPtr create(const Type& type);

protected:
    DataFactory() = default;
};

} // namespace sdo
} // namespace commonj

#endif
