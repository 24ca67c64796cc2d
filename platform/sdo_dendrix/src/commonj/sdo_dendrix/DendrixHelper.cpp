// Data objects to and from dendrix nodes through the shared XML tree mapping.
#include "commonj/sdo_dendrix/DendrixHelper.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/xml/XMLTreeMapping.h"
#include "dendrix_libxml.h"

#include <libxml/tree.h>

#include <new>
#include <string>
#include <vector>

namespace commonj {
namespace sdo_dendrix {

namespace {

// Converts between SDO data objects and dendrix nodes, with libxml2 elements as the form in
// between and XMLTreeMapping doing the actual mapping. Each conversion first clears the error list
// in State, then adds its own messages and those of the mapping, so the error getters describe the
// latest conversion. The deleters let unique_ptr release the C objects on every exit path.
struct EnvFree {
    void operator()(ostrak_env_t* env) const { ostrak_env_free(env); }
};
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct NodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};

// An environment without log, for the dendrix calls' error details; null when out of memory.
ostrak_env_t* createEnvironment() {
    ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
    ostrak_env_t* env = ostrak_env_create(allocator);
    // Only a failed creation frees the allocator here, since a created environment goes on using
    // it.
    if (env == nullptr) {
        ostrak_allocator_free(allocator);
    }
    return env;
}

} // namespace

struct DendrixHelper::State {
    std::unique_ptr<ostrak_env_t, EnvFree> env{createEnvironment()};
    std::vector<std::string> errors;

    // Copies the messages, because the mapping is a local of the conversion and is gone when the
    // caller asks for them.
    void keepErrors(const sdo::xml::XMLTreeMapping& mapping) {
        errors.insert(errors.end(), mapping.errors().begin(), mapping.errors().end());
    }
};

DendrixHelper::DendrixHelper() : state_(std::make_unique<State>()) {
    // Turns the null from createEnvironment into an exception, which getHelper in turn reports as
    // a null helper.
    if (!state_->env) {
        throw std::bad_alloc();
    }
}

// Defaulted here and not in the class, because destroying state_ needs the complete State type.
DendrixHelper::~DendrixHelper() = default;

DendrixHelper* DendrixHelper::getHelper() {
    try {
        return new DendrixHelper();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DendrixHelper::releaseHelper(DendrixHelper* helper) {
    delete helper;
}

sdo::DataObjectPtr DendrixHelper::toSdo(dendrix_node_t* node, sdo::DataFactoryPtr factory,
                                        const char* targetNamespaceURI) {
    state_->errors.clear();
    // A null factory throws, while a node that is not an element gives a null result and a
    // message.
    if (!factory) {
        throw sdo::SDONullPointerException("The referenced object is null");
    }
    const xmlNode* element = dendrix_libxml_get_node(node);
    if (element == nullptr || element->type != XML_ELEMENT_NODE) {
        state_->errors.emplace_back("The node to convert is not an element");
        return sdo::DataObjectPtr();
    }
    sdo::xml::XMLTreeMapping mapping(factory);
    sdo::DataObjectPtr object =
        mapping.toDataObject(element, targetNamespaceURI != nullptr ? targetNamespaceURI : "");
    state_->keepErrors(mapping);
    return object;
}

dendrix_node_t* DendrixHelper::toDendrixNode(sdo::DataObjectPtr object, const char* uri,
                                             const char* name) {
    state_->errors.clear();
    if (!object) {
        state_->errors.emplace_back("The data object to convert is null");
        return nullptr;
    }
    // xmlValidateNCName returns 0 for a valid name. The 0 argument disallows surrounding blanks,
    // and a prefixed name such as "a:b" fails because of its colon; the namespace is passed
    // separately in uri.
    if (name == nullptr || xmlValidateNCName(reinterpret_cast<const xmlChar*>(name), 0) != 0) {
        state_->errors.emplace_back(std::string("Not a valid element name: ") +
                                    (name != nullptr ? name : "(null)"));
        return nullptr;
    }
    // The mapping builds the element in a document without dictionary; adopting the element
    // takes it out of the document, which is freed here, so the dendrix tree owns every node.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc) {
        state_->errors.emplace_back("Out of memory");
        return nullptr;
    }
    sdo::xml::XMLTreeMapping mapping(object->getDataFactory());
    std::unique_ptr<xmlNode, NodeFree> element(
        mapping.toElement(object, uri != nullptr ? uri : "", name, doc.get()));
    state_->keepErrors(mapping);
    dendrix_node_t* node = dendrix_libxml_adopt_tree(state_->env.get(), element.get());
    if (node == nullptr) {
        state_->errors.emplace_back(
            ostrak_error_get_message(ostrak_env_get_error(state_->env.get())));
        return nullptr;
    }
    // Gives up ownership only after the adoption succeeded; otherwise the deleter would free nodes
    // that the dendrix tree now holds.
    element.release();
    return node;
}

unsigned int DendrixHelper::getErrorCount() const {
    return static_cast<unsigned int>(state_->errors.size());
}

const char* DendrixHelper::getErrorMessage(unsigned int index) const {
    // With two messages, 0 and 1 are valid and 2 gives null. The pointer refers to the stored
    // string, so it is valid only until the next conversion clears the list.
    return index < state_->errors.size() ? state_->errors[index].c_str() : nullptr;
}

} // namespace sdo_dendrix
} // namespace commonj
