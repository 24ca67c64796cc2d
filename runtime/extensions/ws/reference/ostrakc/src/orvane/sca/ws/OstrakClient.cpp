// OstrakClient: carries one call of a composite reference to a remote SOAP service, document/
// literal wrapped, and stores the value of the response as the call's return value.
#include "orvane/sca/ws/OstrakClient.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/model/WSDLDefinition.h"
#include "orvane/sca/model/WSDLInterface.h"
#include "orvane/sca/model/WSDLOperation.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/WSServiceBinding.h"
#include "orvane/sca/ws/WSServiceInvocationException.h"
#include "orvane/sca/ws/WSTimeout.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo_dendrix/DendrixHelper.h"

#include <dendrix/dendrix_node.h>
#include <ostrak/ostrak_endpoint_ref.h>
#include <ostrak/ostrak_error.h>
#include <ostrak/ostrak_log.h>
#include <ostrak/ostrak_options.h>
#include <ostrak/ostrak_svc_client.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

namespace orvane {
namespace sca {
namespace ws {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::Property;
using commonj::sdo::PropertyList;
using commonj::sdo::SDORuntimeException;
using commonj::sdo::SequencePtr;
using commonj::sdo::Type;
using commonj::sdo_dendrix::DendrixHelper;
using model::WSDLOperation;

namespace {

constexpr const char* clientLogFile = "orvane_client.log";

// The engine environment and service client that the calls of one thread through one
// binding share, so that they keep their connection to the remote service. The environment
// logs to the client log at its most detailed level; the client is made on first use and
// dropped after a failed exchange, so that the next call connects afresh. Bindings are only
// keys here, never followed.
class BindingClients {
public:
    struct Entry {
        ostrak_env_t* env = nullptr;
        ostrak_svc_client_t* client = nullptr;
    };

    BindingClients() = default;
    BindingClients(const BindingClients&) = delete;
    BindingClients& operator=(const BindingClients&) = delete;
    ~BindingClients() { releaseAll(); }

    Entry& forBinding(const WSServiceBinding* binding) {
        if (entries.size() >= maxBindings && entries.count(binding) == 0) {
            // Bindings of runtimes released since are never asked for again; forget them all
            // rather than keep one client for every binding this thread has ever called.
            releaseAll();
        }
        Entry& entry = entries[binding];
        if (entry.env == nullptr) {
            entry.env = ostrak_env_create_all(clientLogFile, OSTRAK_LOG_LEVEL_TRACE);
            if (entry.env == nullptr) {
                entries.erase(binding);
                throw SystemConfigurationException(
                    "OstrakClient: cannot create the engine environment");
            }
        }
        ostrak_env_clear_error(entry.env);
        return entry;
    }

    void dropClient(Entry& entry) {
        ostrak_svc_client_free(entry.env, entry.client);
        entry.client = nullptr;
    }

private:
    static constexpr size_t maxBindings = 64;

    void releaseAll() {
        for (auto& [binding, entry] : entries) {
            ostrak_svc_client_free(entry.env, entry.client);
            ostrak_env_free(entry.env);
        }
        entries.clear();
    }

    std::unordered_map<const WSServiceBinding*, Entry> entries;
};

BindingClients& bindingClients() {
    thread_local BindingClients clients;
    return clients;
}

struct Converter {
    DendrixHelper* helper = DendrixHelper::getHelper();
    ~Converter() { DendrixHelper::releaseHelper(helper); }
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

struct NodeTree {
    const ostrak_env_t* env;
    dendrix_node_t* node;
    ~NodeTree() { dendrix_node_free_tree(env, node); }
};

struct Options {
    const ostrak_env_t* env;
    ostrak_options_t* options;
    ~Options() { ostrak_options_free(env, options); }
    ostrak_options_t* release() {
        ostrak_options_t* taken = options;
        options = nullptr;
        return taken;
    }
};

int errorNumber(const ostrak_env_t* env) {
    return ostrak_error_get_number(ostrak_env_get_error(env));
}

std::string errorMessage(const ostrak_env_t* env) {
    const char* message = ostrak_error_get_message(ostrak_env_get_error(env));
    return message != nullptr ? message : "";
}

std::string converterErrors(const DendrixHelper* helper) {
    std::string all;
    for (unsigned int i = 0; i < helper->getErrorCount(); ++i) {
        all += (i == 0 ? "" : "; ") + std::string(helper->getErrorMessage(i));
    }
    return all;
}

model::WSDLDefinition* findDefinition(const ostrak_env_t* env, model::Composite* composite,
                                      const std::string& wsdlNamespace) {
    model::WSDLDefinition* definition = composite->findWSDLDefinition(wsdlNamespace);
    if (definition == nullptr) {
        OSTRAK_LOG_ERROR(env, "WSDL description %s not found\n", wsdlNamespace.c_str());
        throw SystemConfigurationException(("WSDL not found for " + wsdlNamespace).c_str());
    }
    return definition;
}

// The operation of the binding's WSDL service and port, else of the reference's WSDL
// interface, else the default document/literal wrapped one named after the reference.
WSDLOperation findOperation(const ostrak_env_t* env, model::CompositeReference* reference,
                            const WSServiceBinding* binding, const std::string& operationName) {
    model::Composite* composite = reference->getComposite();
    std::string wsdlNamespace = binding->getWSDLNamespaceURL();
    if (!wsdlNamespace.empty()) {
        model::WSDLDefinition* definition = findDefinition(env, composite, wsdlNamespace);
        try {
            return definition->findOperation(binding->getServiceName(), binding->getPortName(),
                                             operationName);
        } catch (const SystemConfigurationException& e) {
            OSTRAK_LOG_ERROR(env, "SystemConfigurationException has been caught: %s\n",
                             e.getMessageText());
            throw;
        }
    }
    model::Interface* interface = reference->getService()->getType()->getInterface();
    if (interface != nullptr && interface->getInterfaceType() == model::WSDLInterface::typeQName) {
        auto* wsdlInterface = static_cast<model::WSDLInterface*>(interface);
        wsdlNamespace = wsdlInterface->getNamespaceURI();
        if (!wsdlNamespace.empty()) {
            model::WSDLDefinition* definition = findDefinition(env, composite, wsdlNamespace);
            try {
                return definition->findOperation(wsdlInterface->getName(), operationName);
            } catch (const SystemConfigurationException& e) {
                OSTRAK_LOG_ERROR(env, "SystemConfigurationException has been caught: %s\n",
                                 e.getMessageText());
                throw;
            }
        }
    }
    const std::string& defaultNamespace = reference->getName();
    WSDLOperation operation;
    operation.setOperationName(operationName);
    operation.setSoapAction(defaultNamespace + "#" + operationName);
    operation.setEndpoint("");
    operation.setDocumentStyle(true);
    operation.setWrappedStyle(true);
    operation.setEncoded(false);
    operation.setSoapVersion(WSDLOperation::SOAP11);
    operation.setInputType(defaultNamespace + "#" + operationName);
    operation.setOutputType(defaultNamespace + "#" + operationName + "Response");
    return operation;
}

[[noreturn]] void unsupportedParameterType() {
    throw WSServiceInvocationException("unsupported parameter type");
}

// An unsigned long as the data-object library's 64-bit integer; one beyond its range is not
// sent as another number.
int64_t signedValue(unsigned long value) {
    if (value > static_cast<unsigned long>(std::numeric_limits<int64_t>::max())) {
        throw commonj::sdo::SDOInvalidConversionException(
            "Value " + std::to_string(value) + " is beyond the range of a 64-bit integer");
    }
    return static_cast<int64_t>(value);
}

// Sets declared property index from parameter i of the operation.
void setDeclared(const DataObjectPtr& request, unsigned int index, const Operation& operation,
                 unsigned int i) {
    const void* value = operation.getParameterValue(i);
    switch (operation.getParameterType(i)) {
    case Operation::PARAM_BOOL:
        request->setBoolean(index, *static_cast<const bool*>(value));
        return;
    case Operation::PARAM_SHORT:
        request->setShort(index, *static_cast<const short*>(value));
        return;
    case Operation::PARAM_USHORT:
        request->setInteger(index, *static_cast<const unsigned short*>(value));
        return;
    case Operation::PARAM_INT:
        request->setInteger(index, *static_cast<const int*>(value));
        return;
    case Operation::PARAM_UINT:
        request->setLong(index, *static_cast<const unsigned int*>(value));
        return;
    case Operation::PARAM_ULONG:
        request->setLong(index, signedValue(*static_cast<const unsigned long*>(value)));
        return;
    case Operation::PARAM_LONG:
        request->setLong(index, *static_cast<const long*>(value));
        return;
    case Operation::PARAM_FLOAT:
        request->setFloat(index, *static_cast<const float*>(value));
        return;
    case Operation::PARAM_DOUBLE:
        request->setDouble(index, *static_cast<const double*>(value));
        return;
    case Operation::PARAM_LONGDOUBLE:
        request->setDouble(index, static_cast<double>(*static_cast<const long double*>(value)));
        return;
    case Operation::PARAM_CSTRING:
        request->setCString(index, *static_cast<const char* const*>(value));
        return;
    case Operation::PARAM_STRING:
        request->setCString(index, static_cast<const std::string*>(value)->c_str());
        return;
    case Operation::PARAM_DATAOBJECT:
        request->setDataObject(index, *static_cast<const DataObjectPtr*>(value));
        return;
    case Operation::PARAM_CHAR:
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        break;
    }
    unsupportedParameterType();
}

// Appends parameter i of the operation to an open list.
void appendOpen(DataObjectList& list, const Operation& operation, unsigned int i) {
    const void* value = operation.getParameterValue(i);
    switch (operation.getParameterType(i)) {
    case Operation::PARAM_BOOL:
        list.append(*static_cast<const bool*>(value));
        return;
    case Operation::PARAM_SHORT:
        list.append(static_cast<int16_t>(*static_cast<const short*>(value)));
        return;
    case Operation::PARAM_USHORT:
        list.append(static_cast<int64_t>(*static_cast<const unsigned short*>(value)));
        return;
    case Operation::PARAM_INT:
        list.append(static_cast<int64_t>(*static_cast<const int*>(value)));
        return;
    case Operation::PARAM_UINT:
        list.append(static_cast<int64_t>(*static_cast<const unsigned int*>(value)));
        return;
    case Operation::PARAM_ULONG:
        list.append(signedValue(*static_cast<const unsigned long*>(value)));
        return;
    case Operation::PARAM_LONG:
        list.append(static_cast<int64_t>(*static_cast<const long*>(value)));
        return;
    case Operation::PARAM_FLOAT:
        list.append(*static_cast<const float*>(value));
        return;
    case Operation::PARAM_DOUBLE:
        list.append(*static_cast<const double*>(value));
        return;
    case Operation::PARAM_LONGDOUBLE:
        list.append(static_cast<double>(*static_cast<const long double*>(value)));
        return;
    case Operation::PARAM_CSTRING:
        list.append(*static_cast<const char* const*>(value));
        return;
    case Operation::PARAM_STRING:
        list.append(*static_cast<const std::string*>(value));
        return;
    case Operation::PARAM_DATAOBJECT:
        list.append(*static_cast<const DataObjectPtr*>(value));
        return;
    case Operation::PARAM_CHAR:
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        break;
    }
    unsupportedParameterType();
}

const Type& requestType(const DataFactoryPtr& factory, const WSDLOperation& operation) {
    const std::string& uri = operation.getInputTypeUri();
    const std::string& name = operation.getInputTypeName();
    try {
        return factory->getType(uri, "RootType").getProperty(name).getType();
    } catch (const SDORuntimeException&) {
    }
    try {
        return factory->getType(uri, name);
    } catch (const SDORuntimeException&) {
    }
    return factory->getType(Type::SDOTypeNamespaceURI, "OpenDataObject");
}

// The values a response leaves in an operation's return slot: they stay valid until the
// calling thread's next call through a web-service reference.
struct ReturnValues {
    bool boolean = false;
    char byte = 0;
    unsigned short character = 0;
    long double doubleValue = 0;
    float floatValue = 0;
    long integer = 0;
    short shortValue = 0;
    std::string text;
    std::unique_ptr<char[]> bytes;
    const char* bytesAddress = nullptr;
};

ReturnValues& returnValues() {
    thread_local ReturnValues values;
    return values;
}

void setStringReturn(Operation& operation, std::string text) {
    ReturnValues& values = returnValues();
    values.text = std::move(text);
    operation.setReturnValue(&values.text);
}

void setDataObjectReturn(Operation& operation, DataObjectPtr object, const char* nullMessage) {
    if (!object && Logger::loggingLevel > 3) {
        Logger::log(4, nullMessage);
    }
    operation.setReturnValue(&object);
}

// One element of an open list: its first sequence item as text or as a data object.
void setOpenElementReturn(Operation& operation, const DataObjectPtr& element) {
    if (!element) {
        setDataObjectReturn(operation, element, "SDO OpenDataObject return value was null");
        return;
    }
    SequencePtr sequence = element->getSequence();
    if (!sequence || sequence->size() == 0) {
        if (Logger::loggingLevel > 3) {
            Logger::log(4, "SDO OpenDataObject return value was empy");
        }
        setStringReturn(operation, "");
        return;
    }
    if (sequence->isText(0)) {
        setStringReturn(operation, sequence->getText(0));
        return;
    }
    setDataObjectReturn(operation, sequence->getDataObjectValue(0),
                        "SDO DataObject return value was null");
}

// The value of the wrapper's first property as the return value. Returns why a value of the
// property's type cannot be returned, or null.
const char* setPropertyReturn(Operation& operation, const DataObjectPtr& wrapper, const Property& property) {
    ReturnValues& values = returnValues();
    const bool many = property.isMany();
    // A many-valued property gives its first element; an empty list gives no value.
    if (many && property.getTypeEnum() != Type::OpenDataObjectType &&
        wrapper->getList(property).size() == 0) {
        return nullptr;
    }
    switch (property.getTypeEnum()) {
    case Type::BooleanType:
        values.boolean = many ? wrapper->getList(property).getBoolean(0) : wrapper->getBoolean(property);
        operation.setReturnValue(&values.boolean);
        return nullptr;
    case Type::ByteType:
        values.byte = many ? wrapper->getList(property).getByte(0) : wrapper->getByte(property);
        operation.setReturnValue(&values.byte);
        return nullptr;
    case Type::BytesType: {
        const unsigned int length =
            many ? wrapper->getList(property).getLength(0) : wrapper->getLength(property);
        values.bytes.reset(new char[length + 1]);
        const unsigned int read =
            many ? wrapper->getList(property).getBytes(0, values.bytes.get(), length)
                 : wrapper->getBytes(property, values.bytes.get(), length);
        values.bytes[read] = '\0';
        values.bytesAddress = values.bytes.get();
        operation.setReturnValue(static_cast<const void*>(&values.bytesAddress));
        return nullptr;
    }
    case Type::CharacterType:
        values.character = static_cast<unsigned short>(
            many ? wrapper->getList(property).getCharacter(0) : wrapper->getCharacter(property));
        operation.setReturnValue(&values.character);
        return nullptr;
    case Type::DoubleType:
        values.doubleValue = many ? wrapper->getList(property).getDouble(0) : wrapper->getDouble(property);
        operation.setReturnValue(&values.doubleValue);
        return nullptr;
    case Type::FloatType:
        values.floatValue = many ? wrapper->getList(property).getFloat(0) : wrapper->getFloat(property);
        operation.setReturnValue(&values.floatValue);
        return nullptr;
    case Type::IntegerType:
        values.integer = many ? wrapper->getList(property).getInteger(0) : wrapper->getInteger(property);
        operation.setReturnValue(&values.integer);
        return nullptr;
    case Type::ShortType:
        values.shortValue = many ? wrapper->getList(property).getShort(0) : wrapper->getShort(property);
        operation.setReturnValue(&values.shortValue);
        return nullptr;
    case Type::StringType: {
        const char* text =
            many ? wrapper->getList(property).getCString(0) : wrapper->getCString(property);
        setStringReturn(operation, text != nullptr ? text : "");
        return nullptr;
    }
    case Type::DataObjectType:
        setDataObjectReturn(operation,
                            many ? wrapper->getList(property).getDataObject(0)
                                 : wrapper->getDataObject(property),
                            "SDO DataObject return value was null");
        return nullptr;
    case Type::OpenDataObjectType: {
        if (!many) {
            setOpenElementReturn(operation, wrapper->getDataObject(property));
            return nullptr;
        }
        DataObjectList& list = wrapper->getList(property);
        for (unsigned int i = 0; i < list.size(); ++i) {
            setOpenElementReturn(operation, list.getDataObject(i));
        }
        return nullptr;
    }
    case Type::BigDecimalType:
        return "SDO BigDecimalType return values are not yet supported";
    case Type::BigIntegerType:
        return "SDO BigIntegerType return values are not yet supported";
    case Type::DateType:
        return "SDO DateType return values are not yet supported";
    case Type::LongType:
        return "SDO LongType (int64_t) return values are not yet supported";
    case Type::UriType:
        return "SDO UriType return values are not yet supported";
    case Type::OtherTypes:
    case Type::ChangeSummaryType:
    case Type::TextType:
    case Type::num_types:
        break;
    }
    return "Unknown SDO type has been found in return value. Unknown types are not yet supported";
}

} // namespace

OstrakClient::OstrakClient(model::Component* compositeReference)
    : compositeReference(compositeReference) {}

OstrakClient::~OstrakClient() = default;

void OstrakClient::invoke(Operation& operation) {
    TraceScope trace("OstrakClient::invoke");
    auto* reference = dynamic_cast<model::CompositeReference*>(compositeReference);
    auto* binding = reference != nullptr
                        ? dynamic_cast<WSServiceBinding*>(reference->getService()->getBinding())
                        : nullptr;
    if (binding == nullptr) {
        throw SystemConfigurationException(
            "OstrakClient: the component is not a composite reference with binding.ws");
    }
    BindingClients::Entry& shared = bindingClients().forBinding(binding);
    const ostrak_env_t* env = shared.env;
    const WSDLOperation wsdlOperation = findOperation(env, reference, binding, operation.getName());
    if (!wsdlOperation.isDocumentStyle()) {
        throw SystemConfigurationException(
            ("OstrakClient: RPC style WSDL operations are not supported: " + operation.getName())
                .c_str());
    }
    const std::string address =
        !binding->getURI().empty() ? binding->getURI() : wsdlOperation.getEndpoint();
    const long timeoutSeconds = callTimeoutSeconds(binding->getTimeoutSeconds());

    NodeTree payload{env, createPayload(operation, wsdlOperation, env)};

    Options options{env, ostrak_options_create(env)};
    ostrak_endpoint_ref_t* destination = ostrak_endpoint_ref_create(env, address.c_str());
    const bool soap12 = binding->getSOAPBinding() == "1.2" ||
                        wsdlOperation.getSoapVersion() == WSDLOperation::SOAP12;
    if (options.options == nullptr || destination == nullptr ||
        ostrak_options_set_to(env, options.options, destination) != OSTRAK_SUCCESS ||
        ostrak_options_set_soap_version(env, options.options, soap12 ? 2 : 1) != OSTRAK_SUCCESS ||
        ostrak_options_set_action(env, options.options, wsdlOperation.getSoapAction().c_str()) !=
            OSTRAK_SUCCESS ||
        ostrak_options_set_timeout_in_milli_seconds(env, options.options, timeoutSeconds * 1000) !=
            OSTRAK_SUCCESS) {
        if (options.options == nullptr || ostrak_options_get_to(env, options.options) != destination) {
            ostrak_endpoint_ref_free(env, destination);
        }
        throw SystemConfigurationException(
            ("OstrakClient: Invoke failed: cannot send to \"" + address + "\": " +
             errorMessage(env))
                .c_str());
    }

    const char* home = std::getenv("OSTRAKC_HOME");
    if (home == nullptr) {
        throw SystemConfigurationException("Environment error: OSTRAKC_HOME not set");
    }
    if (shared.client == nullptr) {
        shared.client = ostrak_svc_client_create(env, home);
        if (shared.client == nullptr) {
            OSTRAK_LOG_ERROR(env, "invoke FAILED: Error code: %d :: %s", errorNumber(env),
                             errorMessage(env).c_str());
            throw SystemConfigurationException("OstrakClient: ostrak_svc_client_create failed");
        }
    }
    ostrak_svc_client_set_options(env, shared.client, options.release());

    dendrix_node_t* response = ostrak_svc_client_send_receive(env, shared.client, payload.node);
    if (response == nullptr) {
        bindingClients().dropClient(shared);
        OSTRAK_LOG_ERROR(env, "Invoke failed: Error code: %d :: %s", errorNumber(env),
                         errorMessage(env).c_str());
        const std::string detail = "OstrakClient: Invoke failed: " + errorMessage(env);
        if (errorNumber(env) == OSTRAK_ERROR_SOAP_FAULT) {
            throw WSServiceInvocationException(detail.c_str());
        }
        throw SystemConfigurationException(detail.c_str());
    }
    setReturn(response, operation, wsdlOperation, env);
}

dendrix_node_t* OstrakClient::createPayload(const Operation& operation,
                                            const WSDLOperation& wsdlOperation,
                                            const ostrak_env_t* env) {
    TraceScope trace("OstrakClient::createPayload");
    DataFactoryPtr factory = compositeReference->getComposite()->getDataFactory();
    DataObjectPtr request = factory->create(requestType(factory, wsdlOperation));
    const Type& type = request->getType();
    unsigned int i = 0;
    try {
        if (type.getProperties().size() > 0) {
            for (; i < operation.getNParms(); ++i) {
                setDeclared(request, i, operation, i);
            }
        } else if (type.isOpenType() && !type.isDataType()) {
            for (; i < operation.getNParms(); ++i) {
                appendOpen(request->getList("param" + std::to_string(i + 1)), operation, i);
            }
        }
    } catch (const SDORuntimeException& e) {
        // A text that is no value of the declared type, a parameter beyond the declared ones.
        throw WSServiceInvocationException(("OstrakClient: parameter " + std::to_string(i + 1) +
                                            " of " + operation.getName() +
                                            " cannot be sent: " + e.getMessageText())
                                               .c_str());
    }
    Converter converter;
    dendrix_node_t* node =
        converter.helper != nullptr
            ? converter.helper->toDendrixNode(request, wsdlOperation.getInputTypeUri().c_str(),
                                              wsdlOperation.getInputTypeName().c_str())
            : nullptr;
    // A value written other than it is (text with characters XML cannot carry) is not sent.
    if (node != nullptr && converter.helper->getErrorCount() > 0) {
        dendrix_node_free_tree(env, node);
        node = nullptr;
    }
    if (node == nullptr) {
        const std::string why =
            converter.helper != nullptr ? converterErrors(converter.helper) : "out of memory";
        OSTRAK_LOG_ERROR(env, "OstrakClient: could not build the request: %s", why.c_str());
        throw SystemConfigurationException(
            ("OstrakClient: could not build the request " + wsdlOperation.getInputTypeName() +
             ": " + why)
                .c_str());
    }
    if (Logger::loggingLevel > 2) {
        char* text = dendrix_node_to_string(env, node);
        Logger::logArgs(3, "Sending this OM node in XML : %s \n", text != nullptr ? text : "");
        OSTRAK_FREE(env, text);
    }
    return node;
}

void OstrakClient::setReturn(dendrix_node_t* response, Operation& operation,
                             const WSDLOperation& wsdlOperation, const ostrak_env_t* env) {
    TraceScope trace("OstrakClient::setReturn");
    if (!wsdlOperation.isDocumentStyle()) {
        return;
    }
    DataFactoryPtr factory = compositeReference->getComposite()->getDataFactory();
    dendrix_node_t* body = dendrix_node_get_parent(env, response);
    if (char* text = dendrix_node_to_string(env, response)) {
        OSTRAK_LOG_INFO(env, "OstrakClient invoke has response OM: %s\n", text);
        OSTRAK_FREE(env, text);
    }
    DataObjectPtr bodyObject;
    std::string problems;
    {
        Converter converter;
        if (converter.helper != nullptr && body != nullptr) {
            bodyObject = converter.helper->toSdo(body, factory, nullptr);
            problems = converterErrors(converter.helper);
        }
    }
    // Content the response's types do not allow would be left out of the result, and the
    // caller would take the defaults of what is missing for the answer.
    if (!bodyObject || !problems.empty()) {
        OSTRAK_LOG_ERROR(env, "OstrakService invoke: Could not convert received Dendrix node to SDO: %s",
                         problems.c_str());
        throw SystemConfigurationException(
            ("OstrakClient: Invoke failed: the response to " + operation.getName() +
             " does not match its types" + (problems.empty() ? "" : ": " + problems))
                .c_str());
    }
    PropertyList bodyProperties = bodyObject->getInstanceProperties();
    DataObjectPtr wrapper;
    if (bodyProperties.size() > 0) {
        const Property& first = bodyProperties[0];
        if (first.isMany()) {
            DataObjectList& list = bodyObject->getList(first);
            wrapper = list.size() > 0 ? list.getDataObject(0) : DataObjectPtr();
        } else {
            wrapper = bodyObject->getDataObject(first);
        }
    }
    if (!wrapper) {
        OSTRAK_LOG_ERROR(env, "OstrakClient invoke: Could not convert body part to SDO");
        return;
    }
    PropertyList wrapperProperties = wrapper->getInstanceProperties();
    if (wrapperProperties.size() == 0) {
        return;
    }
    const char* unsupported = setPropertyReturn(operation, wrapper, wrapperProperties[0]);
    if (unsupported == nullptr) {
        return;
    }
    Logger::log(0, unsupported);
    // A caller that gave a slot for the result would otherwise read its initial value as the
    // answer.
    if (operation.getReturnValue() != nullptr) {
        throw WSServiceInvocationException(
            ("OstrakClient: the result of " + operation.getName() + " cannot be returned: " +
             unsupported)
                .c_str());
    }
}

} // namespace ws
} // namespace sca
} // namespace orvane
