// Internal: the data behind a DataFactory.
#ifndef COMMONJ_SDO_DATAFACTORYIMPL_H
#define COMMONJ_SDO_DATAFACTORYIMPL_H

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/NameIndex.h"
#include "commonj/sdo/TypeImpl.h"

#include <memory>
#include <vector>

namespace commonj {
namespace sdo {

class DataFactoryImpl : public DataFactory {
public:
    DataFactoryImpl();
    ~DataFactoryImpl() override;

    static DataFactoryImpl& of(DataFactory& f) { return static_cast<DataFactoryImpl&>(f); }

    /// Takes the new type into the list and the index.
    TypeImpl& adopt(std::unique_ptr<TypeImpl> type);
    TypeImpl* find(std::string_view uri, std::string_view name) const;
    /// Throws SDOTypeNotFoundException.
    TypeImpl& require(std::string_view uri, std::string_view name) const;
    /// This factory's type of the same URI and name as t (t itself when it is ours).
    TypeImpl& local(const Type& t) const;
    PropertyImpl& requireProperty(const std::string& typeUri, const std::string& typeName,
                                  const std::string& propertyName) const;
    void setDefaultValue(const std::string& typeUri, const std::string& typeName,
                         const std::string& propertyName, const Scalar& value);
    TypeImpl& builtin(Type::Types kind) const { return *builtins_[kind]; }
    TypeImpl& openDataObjectType() const { return *builtins_[Type::OpenDataObjectType]; }

    static size_t keyHash(std::string_view uri, std::string_view name) {
        return NameIndex::hash(uri) * 31 + NameIndex::hash(name);
    }

    std::vector<std::unique_ptr<TypeImpl>> types;

private:
    NameIndex index_;
    TypeImpl* builtins_[Type::num_types] = {};
};

} // namespace sdo
} // namespace commonj

#endif
