// Defines data-object types from XML Schemas and type definitions.
#include "commonj/sdo/XSDHelper.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/TypeDefinitions.h"
#include "commonj/sdo/xml/SchemaSet.h"
#include "commonj/sdo/xml/SchemaTypeBuilder.h"

#include <istream>
#include <iterator>
#include <set>
#include <vector>

namespace commonj {
namespace sdo {

struct XSDHelper::State {
    DataFactoryPtr factory;
    std::set<std::string> definedFiles;
    std::vector<std::string> errors;
    std::string lastNamespace;
    size_t maxSchemaFileBytes = XSDHelper::kDefaultMaxSchemaFileBytes;

    // Reads the schemas with read(set), plans their types and defines them.
    template <class Read>
    const char* define(Read read) {
        errors.clear();
        DataFactory& types = *factory;
        xml::SchemaSet schemas(definedFiles, maxSchemaFileBytes, [&types](const std::string& ns) {
            return ns == xml::kXmlNamespaceURI || types.findType(ns, "RootType") != nullptr;
        });
        std::string ns = read(schemas);
        xml::SchemaTypeBuilder builder(schemas, *factory);
        builder.plan();
        builder.apply(*factory, errors);
        errors.insert(errors.begin(), schemas.problems().begin(), schemas.problems().end());
        definedFiles.insert(schemas.readFiles().begin(), schemas.readFiles().end());
        lastNamespace = ns;
        return lastNamespace.c_str();
    }
};

XSDHelper::XSDHelper(DataFactoryPtr factory) : state_(std::make_unique<State>()) {
    state_->factory = factory ? factory : DataFactory::getDataFactory();
}

XSDHelper::~XSDHelper() = default;

const char* XSDHelper::defineFile(const std::string& path) {
    return state_->define([&](xml::SchemaSet& schemas) { return schemas.addFile(path); });
}

const char* XSDHelper::define(const std::string& schema) {
    return state_->define(
        [&](xml::SchemaSet& schemas) { return schemas.addText(schema, std::string()); });
}

const char* XSDHelper::define(std::istream& schema) {
    std::string text((std::istreambuf_iterator<char>(schema)), std::istreambuf_iterator<char>());
    return define(text);
}

void XSDHelper::defineTypes(const TypeDefinitions& types) {
    // Cleared first, so errors from an earlier schema are not taken for problems with these types.
    state_->errors.clear();
    state_->factory->defineTypes(types);
}

void XSDHelper::setMaxSchemaFileSize(size_t bytes) {
    state_->maxSchemaFileBytes = bytes;
}

size_t XSDHelper::getMaxSchemaFileSize() const {
    return state_->maxSchemaFileBytes;
}

DataFactoryPtr XSDHelper::getDataFactory() const {
    return state_->factory;
}

unsigned int XSDHelper::getErrorCount() const {
    return static_cast<unsigned int>(state_->errors.size());
}

const char* XSDHelper::getErrorMessage(unsigned int index) const {
    return index < state_->errors.size() ? state_->errors[index].c_str() : nullptr;
}

} // namespace sdo
} // namespace commonj
