// PythonServiceWrapper: performs an Operation on a Python component by calling the function or
// method named after it.
#include "orvane/sca/python/PythonServiceWrapper.h"

#include "orvane/sca/core/NestedCall.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/python/PythonComponentContextException.h"
#include "orvane/sca/python/PythonComponentInvocationException.h"
#include "orvane/sca/python/PythonImplementation.h"
#include "orvane/sca/python/PythonServiceNotFoundException.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/XMLHelper.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orvane {
namespace sca {
namespace python {

namespace {

std::atomic<unsigned long> lastIdentity{0};

// Calls of Python components nested on this thread (see NestedCall). Initial-exec
// thread-local storage (here and below) is read directly rather than through a call into the
// dynamic linker on every invocation; glibc keeps room for the few bytes even when an
// interpreter loads this library late.
thread_local int nestedCalls __attribute__((tls_model("initial-exec"))) = 0;

// The positional arguments of one call, owned until it returns, passed without a tuple. The
// slot in front of them is free for the callee (a bound method puts its instance there).
class CallArguments {
public:
    explicit CallArguments(unsigned int count) : count(count) {
        if (count + 1 > inPlace) {
            spilled.resize(count + 1);
        }
        slots = spilled.empty() ? local : spilled.data();
        std::fill(slots, slots + count + 1, nullptr);
    }
    ~CallArguments() {
        for (unsigned int i = 1; i <= count; ++i) {
            Py_XDECREF(slots[i]);
        }
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // Takes over the reference.
    void set(unsigned int index, PyObject* argument) { slots[index + 1] = argument; }

    // The callable's result (a new reference), or null with the Python error pending.
    PyObject* call(PyObject* callable) {
        return PyObject_Vectorcall(callable, slots + 1, count | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                   nullptr);
    }

private:
    static constexpr unsigned int inPlace = 8;
    const unsigned int count;
    PyObject* local[inPlace];
    std::vector<PyObject*> spilled;
    PyObject** slots;
};

[[noreturn]] void throwInvocationFailure(const std::string& message) {
    Logger::logArgs(0, "%s", message.c_str());
    throw PythonComponentInvocationException(message.c_str());
}

// The Python int of a BigInteger or BigDecimal property's decimal text, of any size. A value
// with a fractional part has no int form: it is reported and null returned, with no Python
// error pending.
PyObject* exactInteger(const std::string& text, const commonj::sdo::Property& property) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    std::string whole =
        begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    const std::size_t point = whole.find('.');
    if (point != std::string::npos) {
        if (whole.find_first_not_of('0', point + 1) != std::string::npos) {
            Logger::logArgs(1,
                            "Property %s: the %s value %s has a fractional part, which a Python "
                            "int cannot hold",
                            property.getName(), property.getType().getName(), text.c_str());
            return nullptr;
        }
        whole.erase(point);
        if (whole.empty() || whole == "-" || whole == "+") {
            whole += '0';
        }
    }
    PyObject* value = PyLong_FromString(whole.c_str(), nullptr, 10);
    if (value == nullptr) {
        PyErr_Clear();
        Logger::logArgs(1, "Property %s: %s is not a whole number", property.getName(),
                        text.c_str());
    }
    return value;
}

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

// The file a plain import of the module would run, or empty.
std::string importedFileOf(const std::string& moduleName) {
    PyRef util(PyImport_ImportModule("importlib.util"));
    PyRef spec(util ? PyObject_CallMethod(util.get(), "find_spec", "s", moduleName.c_str())
                    : nullptr);
    PyRef origin(spec && spec.get() != Py_None ? PyObject_GetAttrString(spec.get(), "origin")
                                               : nullptr);
    std::string file;
    if (!textOf(origin.get(), file)) {
        file.clear();
    }
    PyErr_Clear();
    return file;
}

// The module of the component's own file, directory + "/" + name + ".py", run without entering
// it in sys.modules, where another module of that name is (or would be) found first.
PyObject* privateModule(const std::string& moduleName, const std::string& file) {
    PyRef util(PyImport_ImportModule("importlib.util"));
    PyRef spec(util ? PyObject_CallMethod(util.get(), "spec_from_file_location", "ss",
                                          moduleName.c_str(), file.c_str())
                    : nullptr);
    PyRef made(spec ? PyObject_CallMethod(util.get(), "module_from_spec", "O", spec.get())
                    : nullptr);
    PyRef loader(made ? PyObject_GetAttrString(spec.get(), "loader") : nullptr);
    PyRef ran(loader ? PyObject_CallMethod(loader.get(), "exec_module", "O", made.get())
                     : nullptr);
    return ran ? made.release() : nullptr;
}

// The component's module, a new reference, or null with the Python error pending. A plain
// import finds modules by name on sys.path, where the component's directory comes last: a
// module of the same name in another component's directory, or one of Python's own, would be
// run in its place. So the component's own file is run privately when the import would not
// reach it; shared tells whether the module is the one in sys.modules.
PyObject* importComponentModule(const std::string& moduleName, const std::string& directory,
                                bool& shared) {
    shared = true;
    const std::string file = directory + "/" + moduleName + ".py";
    std::error_code error;
    if (moduleName.find('.') != std::string::npos ||
        !std::filesystem::is_regular_file(file, error)) {
        return PyImport_ImportModule(moduleName.c_str());
    }
    const std::string imported = importedFileOf(moduleName);
    if (imported.empty() || sameFile(imported, file)) {
        return PyImport_ImportModule(moduleName.c_str());
    }
    Logger::logArgs(2, "Python module %s is run from %s: a plain import would run %s",
                    moduleName.c_str(), file.c_str(), imported.c_str());
    shared = false;
    return privateModule(moduleName, file);
}

// A component property as a Python value, by its data-object type.
PyObject* propertyValue(model::Component* component, const commonj::sdo::DataObjectPtr& values,
                        const commonj::sdo::Property& property, std::string& shown) {
    using commonj::sdo::Type;
    switch (property.getTypeEnum()) {
    case Type::BigDecimalType:
    case Type::BigIntegerType: {
        const char* text = values->getCString(property);
        shown = text != nullptr ? text : "";
        return exactInteger(shown, property);
    }
    case Type::LongType:
        shown = values->getCString(property);
        return PyLong_FromLongLong(values->getLong(property));
    case Type::BooleanType:
        shown = values->getCString(property);
        return PyBool_FromLong(values->getBoolean(property));
    case Type::DoubleType:
    case Type::FloatType:
        shown = values->getCString(property);
        return PyFloat_FromDouble(values->getDouble(property));
    case Type::IntegerType:
    case Type::ShortType:
        shown = values->getCString(property);
        return PyLong_FromLong(values->getInteger(property));
    case Type::DataObjectType:
    case Type::OpenDataObjectType: {
        commonj::sdo::DataObjectPtr value = values->getDataObject(property);
        shown = value ? component->getComposite()->getXMLHelper()->save(value, "",
                                                                        property.getName(), -1)
                      : std::string();
        return PyUnicode_DecodeUTF8(shown.data(), static_cast<Py_ssize_t>(shown.size()), "strict");
    }
    case Type::OtherTypes:
    case Type::ByteType:
    case Type::BytesType:
    case Type::CharacterType:
    case Type::DateType:
    case Type::StringType:
    case Type::UriType:
    case Type::ChangeSummaryType:
    case Type::TextType:
    case Type::num_types:
        break;
    }
    const char* text = values->getCString(property);
    shown = text != nullptr ? text : "";
    return PyUnicode_DecodeUTF8(shown.data(), static_cast<Py_ssize_t>(shown.size()), "strict");
}

} // namespace

PythonServiceWrapper::PythonServiceWrapper(model::Service* service)
    : ServiceWrapper(service), identity(++lastIdentity), component(service->getComponent()),
      implementation(dynamic_cast<PythonImplementation*>(service->getComponent()->getType())) {
    TraceScope trace("PythonServiceWrapper::constructor");
    if (implementation == nullptr) {
        throw PythonServiceNotFoundException(
            ("Component " + component->getName() + " has no implementation defined").c_str());
    }
    const std::string& moduleName = implementation->getModule();
    if (Logger::loggingLevel > 2) {
        Logger::logArgs(3, "PythonServiceWrapper::constructor module %s", moduleName.c_str());
        Logger::logArgs(3, "PythonServiceWrapper::constructor path %s",
                        implementation->getPath().c_str());
        Logger::logArgs(3, "PythonServiceWrapper::constructor class %s",
                        implementation->getClassName().c_str());
    }
    Interpreter::ensureStarted();
    GilGuard gil;
    const std::string directory =
        component->getComposite()->getRoot() + "/" + implementation->getPath();
    Interpreter::addToPath(directory);
    Interpreter::addToPath(Interpreter::moduleDirectory());
    bool shared = true;
    if (!moduleName.empty()) {
        module = importComponentModule(moduleName, directory, shared);
    }
    if (module == nullptr) {
        const std::string message = withPythonError("Failed to load module named " + moduleName);
        Logger::logArgs(0, "%s", message.c_str());
        throw PythonComponentContextException(message.c_str());
    }
    if (shared) {
        Interpreter::rememberComponentModule(moduleName);
    }
    printPyObject("pythonModule", module);

    if (implementation->getScope() == PythonImplementation::STATELESS_SCOPE) {
        // Kept so that every call can run the module afresh; a module without source code
        // (none is found) is reloaded after each call instead.
        PyRef spec(PyObject_GetAttrString(module, "__spec__"));
        PyRef loader(spec ? PyObject_GetAttrString(spec.get(), "loader") : nullptr);
        if (loader && PyObject_HasAttrString(loader.get(), "get_code")) {
            moduleCode = PyObject_CallMethod(loader.get(), "get_code", "s", moduleName.c_str());
            if (moduleCode != nullptr && !PyCode_Check(moduleCode)) {
                Py_CLEAR(moduleCode);
            }
        }
        PyErr_Clear();
    }
}

PythonServiceWrapper::~PythonServiceWrapper() {
    if (!Interpreter::isUsable()) {
        return;
    }
    GilGuard gil;
    for (auto& entry : operationNames) {
        Py_CLEAR(entry.second);
    }
    Py_CLEAR(instance);
    Py_CLEAR(moduleCode);
    Py_CLEAR(module);
}

void PythonServiceWrapper::printPyObject(const char* label, PyObject* object) {
    if (Logger::loggingLevel < 5) {
        return;
    }
    Logger::logArgs(5, "PythonServiceWrapper::printPyObject %s: %s", label, reprOf(object).c_str());
    PyRef attributes(PyObject_Dir(object));
    Logger::logArgs(5, "PythonServiceWrapper::printPyObject dir(%s): %s", label,
                    attributes ? reprOf(attributes.get()).c_str() : "");
    PyErr_Clear();
}

PyObject* PythonServiceWrapper::moduleForCall() {
    if (moduleCode == nullptr) {
        Py_INCREF(module);
        return module;
    }
    PyRef fresh(PyModule_NewObject(PyModule_GetNameObject(module)));
    PyObject* importedNames = PyModule_GetDict(module); // borrowed
    PyObject* names = fresh ? PyModule_GetDict(fresh.get()) : nullptr;
    if (names != nullptr) {
        for (const char* name : {"__file__", "__spec__", "__loader__", "__package__", "__path__",
                                 "__cached__", "__builtins__"}) {
            if (PyObject* value = PyDict_GetItemString(importedNames, name)) {
                PyDict_SetItemString(names, name, value);
            }
        }
        PyRef ran(PyEval_EvalCode(moduleCode, names, names));
        if (ran) {
            return fresh.release();
        }
    }
    throwInvocationFailure(
        withPythonError("Failed to load module named " + implementation->getModule()));
}

void PythonServiceWrapper::addReferences(PyObject* callModule) {
    const auto& references = component->getReferences();
    if (references.empty()) {
        return;
    }
    PyRef proxyModule(PyImport_ImportModule("sca_proxy"));
    PyRef proxyClass(proxyModule ? PyObject_GetAttrString(proxyModule.get(), "sca_proxy_class")
                                 : nullptr);
    if (!proxyClass) {
        takePythonError();
        Logger::log(0, "Failed to load the sca_proxy Python module - has it been successfully "
                       "installed?\nReferences from Python components will not be supported");
        return;
    }
    for (const auto& entry : references) {
        const char* name = entry.first.c_str();
        PyRef proxy(PyObject_CallFunction(proxyClass.get(), "sO", name, Py_True));
        if (proxy && PyModule_AddObjectRef(callModule, name, proxy.get()) == 0) {
            if (Logger::loggingLevel >= 3) {
                Logger::logArgs(
                    3, "Successfully added sca_proxy_class instance as %s to pythonModule", name);
            }
        } else {
            takePythonError();
            Logger::logArgs(1, "Failed to add sca_proxy_class instance as %s to pythonModule",
                            name);
        }
    }
}

void PythonServiceWrapper::addProperties(PyObject* callModule) {
    // A component type's properties are fixed once it is loaded.
    if (withoutProperties) {
        return;
    }
    commonj::sdo::DataObjectPtr values = component->getProperties();
    if (!values || values->getType().getProperties().empty()) {
        withoutProperties = true;
        return;
    }
    // The properties object is of the component type's own type, so its type lists them all
    // (without the copy that getInstanceProperties makes).
    for (const commonj::sdo::Property& property : values->getType().getProperties()) {
        const char* name = property.getName();
        try {
            if (!values->isSet(property)) {
                continue;
            }
            std::string shown;
            PyRef value(propertyValue(component, values, property, shown));
            if (value && PyModule_AddObjectRef(callModule, name, value.get()) == 0) {
                if (Logger::loggingLevel >= 3) {
                    Logger::logArgs(3,
                                    "Successfully added property named %s with type %s and value "
                                    "%s to python module",
                                    name, property.getType().getName(), shown.c_str());
                }
                continue;
            }
            takePythonError();
        } catch (const commonj::sdo::SDORuntimeException& e) {
            Logger::logArgs(1, "%s", e.what());
        }
        Logger::logArgs(1, "Failed to add property named %s to python module", name);
    }
}

ValueSlot& PythonServiceWrapper::resultSlot() {
    // The slot of this thread's last call through a wrapper; wrappers are told apart by a
    // number that is never reused, as an address can be.
    struct LastSlot {
        unsigned long wrapper = 0;
        ValueSlot* slot = nullptr;
    };
    static thread_local LastSlot last __attribute__((tls_model("initial-exec")));
    if (last.wrapper != identity) {
        last.slot = &results[std::this_thread::get_id()];
        last.wrapper = identity;
    }
    return *last.slot;
}

PyObject* PythonServiceWrapper::getInstance(PyObject* callModule) {
    if (implementation->getScope() == PythonImplementation::STATELESS_SCOPE) {
        return newInstance(callModule);
    }
    if (instance == nullptr) {
        // Making the instance runs Python code, during which another thread may make one too;
        // the first one stored is kept.
        PyObject* made = newInstance(callModule);
        if (instance == nullptr) {
            instance = made;
        } else {
            Py_XDECREF(made);
        }
    }
    Py_XINCREF(instance);
    return instance;
}

PyObject* PythonServiceWrapper::newInstance(PyObject* callModule) {
    const std::string& className = implementation->getClassName();
    if (callModule == nullptr || className.empty()) {
        return nullptr;
    }
    PyRef implementationClass(PyObject_GetAttrString(callModule, className.c_str()));
    if (!implementationClass) {
        throwInvocationFailure(
            withPythonError("Cannot find class named " + className + " in Python module"));
    }
    const std::string failure =
        "Could not create new instance of class named " + className + " in Python module";
    if (!PyType_Check(implementationClass.get())) {
        throwInvocationFailure(failure + ": " + reprOf(implementationClass.get()) +
                               " is not a class");
    }
    PyRef made(PyObject_CallNoArgs(implementationClass.get()));
    if (!made) {
        throwInvocationFailure(withPythonError(failure));
    }
    if (PyObject_IsInstance(made.get(), implementationClass.get()) != 1) {
        PyErr_Clear();
        throwInvocationFailure(failure + ": it made " + reprOf(made.get()));
    }
    return made.release();
}

PyObject* PythonServiceWrapper::findCallable(PyObject* callInstance, PyObject* callModule,
                                             const std::string& name) {
    // Names of Python's own protocols (__setattr__, __class__, ...) are no operations: a caller
    // from outside, naming any operation, would otherwise change or remake the instance.
    if (name.size() > 4 && name.compare(0, 2, "__") == 0 &&
        name.compare(name.size() - 2, 2, "__") == 0) {
        throwInvocationFailure("Python component " + component->getName() +
                               " does not offer the operation " + name +
                               ": the names of Python's own protocols are not operations");
    }
    // A service has few operations: a linear search of short names beats hashing them.
    PyObject* key = nullptr;
    for (const auto& entry : operationNames) {
        if (entry.first == name) {
            key = entry.second;
            break;
        }
    }
    if (key == nullptr) {
        key = PyUnicode_InternFromString(name.c_str());
        if (key == nullptr) {
            throwInvocationFailure(withPythonError("Cannot find the operation named " + name +
                                                   " in the Python module"));
        }
        operationNames.emplace_back(name, key);
    }
    PyObject* attribute = nullptr;
    if (callInstance != nullptr) {
        attribute = PyObject_GetAttr(callInstance, key);
        PyErr_Clear();
    }
    if (attribute == nullptr) {
        attribute = PyObject_GetAttr(callModule, key);
        PyErr_Clear();
    }
    if (attribute == nullptr) {
        throwInvocationFailure("Python module or class instance has not been created: " +
                               std::string(callInstance != nullptr
                                               ? "neither the instance nor the module "
                                               : "the module ") +
                               implementation->getModule() +
                               (callInstance != nullptr ? " has an" : " has no") +
                               " attribute named " + name);
    }
    if (PyCallable_Check(attribute) == 0) {
        Py_DECREF(attribute);
        throwInvocationFailure("Cannot find the operation named " + name + " in the Python module");
    }
    return attribute;
}

void PythonServiceWrapper::invoke(Operation& operation) {
    TraceScope trace("PythonServiceWrapper::invoke");
    NestedCall nesting(nestedCalls, "Python", *component, [](const std::string& message) {
        Logger::logArgs(0, "%s", message.c_str());
        throw PythonComponentInvocationException(message.c_str());
    });
    SCARuntime::CurrentComponentScope current(SCARuntime::getInstance(), component);
    GilGuard gil;

    PyRef callModule(moduleForCall());
    addReferences(callModule.get());
    addProperties(callModule.get());
    const std::string& name = operation.getName();
    if (Logger::loggingLevel >= 4) {
        Logger::logArgs(4, "PythonServiceWrapper::invoke called with operation name: %s",
                        name.c_str());
    }
    PyRef callInstance(getInstance(callModule.get()));
    PyRef callable(findCallable(callInstance.get(), callModule.get(), name));

    const unsigned int count = operation.getNParms();
    CallArguments arguments(count);
    for (unsigned int i = 0; i < count; ++i) {
        const Operation::ParameterType type = operation.getParameterType(i);
        PyObject* argument = toPython(type, operation.getParameterValue(i), ValueUse::Parameter);
        if (argument == nullptr) {
            if (PyErr_Occurred() == nullptr) {
                throw PythonComponentInvocationException(
                    ("Operation parameter type not supported: parameter " +
                     std::to_string(i + 1) + " (" + typeNameOf(type) + ") of operation " + name +
                     ", component " + component->getName())
                        .c_str());
            }
            throwInvocationFailure(withPythonError("Error converting parameter into Python type"));
        }
        arguments.set(i, argument);
    }

    PyRef result(arguments.call(callable.get()));
    if (!result) {
        // A sca.error from a call further on is passed on as it was raised there; any other
        // error is this component's, which the message names.
        const std::string error = takePythonError();
        if (error.rfind("sca.error", 0) == 0) {
            throwInvocationFailure("Error whilst calling Python module: " + error);
        }
        throwInvocationFailure("Error whilst calling Python module: component " +
                               component->getName() + ", operation " + name +
                               (error.empty() ? std::string() : ": " + error));
    }
    writeResult(operation, result.get(), resultSlot());

    if (implementation->getScope() == PythonImplementation::STATELESS_SCOPE &&
        moduleCode == nullptr) {
        if (PyObject* reloaded = PyImport_ReloadModule(module)) {
            Py_SETREF(module, reloaded);
        } else {
            takePythonError();
        }
    }
}

} // namespace python
} // namespace sca
} // namespace orvane
