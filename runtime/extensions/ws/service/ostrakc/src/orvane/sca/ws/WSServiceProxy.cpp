// WSServiceProxy: calls the component service that a composite service promotes with the
// request wrapper of a document/literal wrapped SOAP body, and builds the response wrapper.
#include "orvane/sca/ws/WSServiceProxy.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/WSDLOperation.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/SoapBodyTypes.h"
#include "orvane/sca/ws/WSReferenceBinding.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Type.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <deque>
#include <limits>
#include <memory>
#include <string>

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

namespace {

// The values of one call's parameters; each lives at a fixed address until the call is over.
class ParameterValues {
public:
    template <class T>
    const T* keep(std::deque<T>& values, T value) {
        values.push_back(std::move(value));
        return &values.back();
    }
    std::deque<bool> booleans;
    std::deque<char> bytes;
    std::deque<unsigned short> characters;
    std::deque<long double> doubles;
    std::deque<float> floats;
    std::deque<long> integers;
    std::deque<short> shorts;
    std::deque<std::string> strings;
    std::deque<std::unique_ptr<char[]>> buffers;
    std::deque<const char*> bufferAddresses;
    std::deque<DataObjectPtr> dataObjects;
};


void addDataObject(Operation& operation, ParameterValues& values, DataObjectPtr object,
                   const char* name) {
    if (!object && Logger::loggingLevel >= 4) {
        Logger::logArgs(4, "SDO DataObject parameter named %s was null", name);
    }
    operation.addParameter(values.keep(values.dataObjects, object));
}

void addOpenDataObjects(Operation& operation, ParameterValues& values, DataObjectPtr request,
                        const Property& property) {
    const char* name = property.getName();
    DataObjectList& list = request->getList(property);
    for (unsigned int j = 0; j < list.size(); ++j) {
        DataObjectPtr element = list.getDataObject(j);
        if (!element) {
            Logger::logArgs(4, "SDO OpenDataObject parameter named %s[%d] was null", name,
                            static_cast<int>(j));
            operation.addParameter(values.keep(values.dataObjects, DataObjectPtr()));
            continue;
        }
        SequencePtr sequence = element->getSequence();
        if (!sequence || sequence->size() == 0) {
            Logger::logArgs(4, "SDO OpenDataObject parameter named %s[%d] was empty", name,
                            static_cast<int>(j));
            operation.addParameter(values.keep(values.strings, std::string()));
        } else if (sequence->isText(0)) {
            operation.addParameter(values.keep(values.strings, sequence->getText(0)));
        } else {
            addDataObject(operation, values, sequence->getDataObjectValue(0), name);
        }
    }
}

// A parameter of these types has no value to stand for a missing element: calling the
// component with 0 or false would make up data the client never sent.
bool needsAValue(Type::Types type) {
    static const Type::Types kNeedingAValue[] = {
        Type::BooleanType, Type::ByteType,    Type::CharacterType, Type::DoubleType,
        Type::FloatType,   Type::IntegerType, Type::ShortType,
    };
    return std::find(std::begin(kNeedingAValue), std::end(kNeedingAValue), type) !=
           std::end(kNeedingAValue);
}

// Adds the parameters of one request property; false (with the level-0 message) when its
// type cannot travel or the request has no value for it.
bool addParameters(Operation& operation, ParameterValues& values, DataObjectPtr request,
                   const Property& property) {
    if (needsAValue(property.getTypeEnum()) && !request->isSet(property)) {
        Logger::logArgs(0, "WSServiceProxy: the request to %s has no value for the parameter %s",
                        operation.getName().c_str(), property.getName());
        return false;
    }
    const char* unsupported = nullptr;
    switch (property.getTypeEnum()) {
    case Type::BooleanType:
        operation.addParameter(values.keep(values.booleans, request->getBoolean(property)));
        break;
    case Type::ByteType:
        operation.addParameter(values.keep(values.bytes, request->getByte(property)));
        break;
    case Type::BytesType: {
        const unsigned int length = request->getLength(property);
        values.buffers.push_back(std::make_unique<char[]>(length + 1));
        char* buffer = values.buffers.back().get();
        const unsigned int read = request->getBytes(property, buffer, length);
        buffer[read < length ? read : length] = '\0';
        operation.addParameter(
            static_cast<const void*>(values.keep(values.bufferAddresses, static_cast<const char*>(buffer))));
        break;
    }
    case Type::CharacterType:
        operation.addParameter(values.keep(
            values.characters, static_cast<unsigned short>(request->getCharacter(property))));
        break;
    case Type::DoubleType:
        operation.addParameter(values.keep(
            values.doubles, static_cast<long double>(request->getDouble(property))));
        break;
    case Type::FloatType:
        operation.addParameter(values.keep(values.floats, request->getFloat(property)));
        break;
    case Type::IntegerType:
        operation.addParameter(
            values.keep(values.integers, static_cast<long>(request->getInteger(property))));
        break;
    case Type::ShortType:
        operation.addParameter(
            values.keep(values.shorts, static_cast<short>(request->getShort(property))));
        break;
    case Type::StringType:
        operation.addParameter(values.keep(
            values.strings, request->isSet(property) ? request->getString(property) : ""));
        break;
    case Type::DataObjectType:
        addDataObject(operation, values, request->getDataObject(property), property.getName());
        break;
    case Type::OpenDataObjectType:
        addOpenDataObjects(operation, values, request, property);
        break;
    case Type::BigDecimalType:
        unsupported = "SDO BigDecimalType parameters are not yet supported (%s)";
        break;
    case Type::BigIntegerType:
        unsupported = "SDO BigIntegerType parameters are not yet supported (%s)";
        break;
    case Type::DateType:
        unsupported = "SDO DateType parameters are not yet supported (%s)";
        break;
    case Type::LongType:
        unsupported = "SDO LongType (int64_t) parameters are not yet supported (%s)";
        break;
    case Type::UriType:
        unsupported = "SDO UriType parameters are not yet supported (%s)";
        break;
    case Type::OtherTypes:
    case Type::ChangeSummaryType:
    case Type::TextType:
    case Type::num_types:
        unsupported = "Unknown SDO type parameter named %s has been found. Unknown types are "
                      "not yet supported";
        break;
    }
    if (unsupported != nullptr) {
        std::string message = unsupported;
        message.replace(message.find("%s"), 2, property.getName());
        Logger::log(0, message.c_str());
        return false;
    }
    return true;
}

[[noreturn]] void unsupportedReturnType(Operation::ParameterType type) {
    throw OrvaneRuntimeException("OrvaneRuntimeException", OrvaneRuntimeException::Error,
                                 ("Unsupported parameter type " + std::to_string(type)).c_str());
}

// The single value of the return slot, stored into one declared property.
void setProperty(DataObjectPtr response, const Property& property, const Operation& operation) {
    void* value = operation.getReturnValue();
    const Operation::ParameterType type = operation.getReturnType();
    switch (type) {
    case Operation::PARAM_BOOL:
        response->setBoolean(property, *static_cast<bool*>(value));
        return;
    case Operation::PARAM_SHORT:
        response->setShort(property, *static_cast<short*>(value));
        return;
    case Operation::PARAM_USHORT:
        response->setInteger(property, *static_cast<unsigned short*>(value));
        return;
    case Operation::PARAM_INT:
        response->setInteger(property, *static_cast<int*>(value));
        return;
    // Wide integers go in whole: the data-object library converts them to the property's type
    // and refuses a value that does not fit, rather than the response carrying its low 32 bits.
    case Operation::PARAM_LONG:
        response->setLong(property, *static_cast<long*>(value));
        return;
    case Operation::PARAM_UINT:
        response->setLong(property, *static_cast<unsigned int*>(value));
        return;
    case Operation::PARAM_ULONG: {
        const unsigned long wide = *static_cast<unsigned long*>(value);
        if (wide <= static_cast<unsigned long>(std::numeric_limits<int64_t>::max())) {
            response->setLong(property, static_cast<int64_t>(wide));
        } else {
            response->setCString(property, std::to_string(wide).c_str());
        }
        return;
    }
    case Operation::PARAM_FLOAT:
        response->setFloat(property, *static_cast<float*>(value));
        return;
    case Operation::PARAM_DOUBLE:
        response->setDouble(property, *static_cast<double*>(value));
        return;
    case Operation::PARAM_LONGDOUBLE:
        response->setDouble(property, static_cast<double>(*static_cast<long double*>(value)));
        return;
    case Operation::PARAM_CSTRING: {
        const char* text = *static_cast<const char**>(value);
        if (text == nullptr) {
            Logger::logArgs(4, "Return value is NULL, so leaving property %s unset",
                            property.getName());
        } else {
            response->setCString(property, text);
        }
        return;
    }
    case Operation::PARAM_STRING:
        response->setString(property, *static_cast<std::string*>(value));
        return;
    case Operation::PARAM_DATAOBJECT: {
        DataObjectPtr object = *static_cast<DataObjectPtr*>(value);
        if (!object) {
            Logger::logArgs(4, "Return value is NULL, so leaving property %s unset",
                            property.getName());
        } else {
            response->setDataObject(property, object);
        }
        return;
    }
    case Operation::PARAM_CHAR:
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        break;
    }
    unsupportedReturnType(type);
}

// The return slot appended to an open response's "return" list.
void appendReturn(DataObjectList& list, const Operation& operation) {
    void* value = operation.getReturnValue();
    const Operation::ParameterType type = operation.getReturnType();
    switch (type) {
    case Operation::PARAM_BOOL:
        list.append(*static_cast<bool*>(value));
        return;
    case Operation::PARAM_SHORT:
        list.append(static_cast<int16_t>(*static_cast<short*>(value)));
        return;
    case Operation::PARAM_USHORT:
        list.append(static_cast<int16_t>(*static_cast<unsigned short*>(value)));
        return;
    case Operation::PARAM_INT:
        list.append(static_cast<int64_t>(*static_cast<int*>(value)));
        return;
    case Operation::PARAM_LONG:
        list.append(static_cast<int64_t>(*static_cast<long*>(value)));
        return;
    case Operation::PARAM_UINT:
        list.append(static_cast<int64_t>(*static_cast<unsigned int*>(value)));
        return;
    case Operation::PARAM_ULONG:
        list.append(static_cast<int64_t>(*static_cast<unsigned long*>(value)));
        return;
    case Operation::PARAM_FLOAT:
        list.append(*static_cast<float*>(value));
        return;
    case Operation::PARAM_DOUBLE:
        list.append(*static_cast<double*>(value));
        return;
    case Operation::PARAM_LONGDOUBLE:
        list.append(static_cast<double>(*static_cast<long double*>(value)));
        return;
    case Operation::PARAM_CSTRING:
        list.append(*static_cast<const char**>(value));
        return;
    case Operation::PARAM_STRING:
        list.append(*static_cast<std::string*>(value));
        return;
    case Operation::PARAM_DATAOBJECT:
        list.append(*static_cast<DataObjectPtr*>(value));
        return;
    case Operation::PARAM_CHAR:
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        break;
    }
    unsupportedReturnType(type);
}

// The type of the response element: its global element's type, else the type of its name,
// else an open data object.
const Type& responseType(const DataFactoryPtr& factory, const model::WSDLOperation& operation) {
    const std::string& uri = operation.getOutputTypeUri();
    const std::string& name = operation.getOutputTypeName();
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

DataFactoryPtr factoryOf(model::Reference* reference) {
    return reference->getComponent()->getComposite()->getDataFactory();
}

} // namespace

WSServiceProxy::WSServiceProxy(model::Reference* reference) : ServiceProxy(reference) {
    TraceScope trace("WSServiceProxy::constructor");
    if (auto* binding = dynamic_cast<WSReferenceBinding*>(reference->getBinding())) {
        if (model::ServiceBinding* targetBinding = binding->getTargetBinding()) {
            target = targetBinding->getServiceWrapper();
        }
    }
    DataFactoryPtr factory = factoryOf(reference);
    defineSoapBodyTypes(factory);
}

WSServiceProxy::~WSServiceProxy() = default;

DataObjectPtr WSServiceProxy::invoke(const model::WSDLOperation& wsdlOperation,
                                     DataObjectPtr request) {
    TraceScope trace("WSServiceProxy::invoke");
    DataFactoryPtr factory = factoryOf(getReference());
    if (Logger::loggingLevel > 3) {
        Logger::logArgs(4, "WSServiceProxy has got WSDLOperation with inputType: %s#%s",
                        wsdlOperation.getInputTypeUri().c_str(),
                        wsdlOperation.getInputTypeName().c_str());
        Logger::logArgs(4, "WSServiceProxy has got WSDLOperation with outputType: %s#%s",
                        wsdlOperation.getOutputTypeUri().c_str(),
                        wsdlOperation.getOutputTypeName().c_str());
        Logger::logArgs(4, "WSServiceProxy has got WSDLOperation with documentStyle=%d and "
                           "wrapped=%d",
                        wsdlOperation.isDocumentStyle() ? 1 : 0,
                        wsdlOperation.isWrappedStyle() ? 1 : 0);
    }
    if (!wsdlOperation.isDocumentStyle()) {
        Logger::log(0, "CompositeServices with RPC style WSDL Operations are not yet supported");
        return DataObjectPtr();
    }
    if (!wsdlOperation.isWrappedStyle()) {
        Logger::log(0, "CompositeServices with non-wrapped document style WSDL Operations are "
                       "not yet supported");
        return DataObjectPtr();
    }

    Operation operation(wsdlOperation.getOperationName().c_str());
    ParameterValues values;
    if (request) {
        const PropertyList properties = request->getInstanceProperties();
        for (unsigned int i = 0; i < properties.size(); ++i) {
            if (!addParameters(operation, values, request, properties[i])) {
                return DataObjectPtr();
            }
        }
    }
    if (target == nullptr) {
        Logger::logArgs(0, "WSServiceProxy: the composite service has no target for %s",
                        operation.getName().c_str());
        return DataObjectPtr();
    }

    try {
        target->invoke(operation);
        DataObjectPtr response = factory->create(responseType(factory, wsdlOperation));
        setOutputData(operation, response, factory);
        return response;
    } catch (const SDORuntimeException& e) {
        Logger::logArgs(0, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const OrvaneRuntimeException& e) {
        Logger::logArgs(0, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        Logger::logArgs(0, "%s has been caught: %s\n", "std::exception", e.what());
    } catch (...) {
        Logger::logArgs(0, "%s has been caught: %s\n", "An unknown exception",
                        "the component threw something that is not an exception class");
    }
    return DataObjectPtr();
}

void WSServiceProxy::setOutputData(Operation& operation, DataObjectPtr response,
                                   DataFactoryPtr) {
    TraceScope trace("WSServiceProxy::setOutputData");
    const Type& type = response->getType();
    const PropertyList declared = type.getProperties();
    if (declared.size() == 0) {
        if (type.isOpenType() && !type.isDataType()) {
            if (operation.getReturnType() == Operation::PARAM_POINTER &&
                operation.getReturnValue() == nullptr) {
                // A call without a result (a void operation) answers with an empty element.
                return;
            }
            appendReturn(response->getList("return"), operation);
        } else if (Logger::loggingLevel > 3) {
            Logger::log(4, "No return values are defined");
        }
        return;
    }
    if (operation.getReturnType() == Operation::PARAM_POINTER &&
        operation.getReturnValue() == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < declared.size(); ++i) {
        setProperty(response, declared[i], operation);
    }
}

} // namespace ws
} // namespace sca
} // namespace orvane
