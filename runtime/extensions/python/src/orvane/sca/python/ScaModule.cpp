// ScaModule: the Python module sca, through which Python code locates and invokes services.
#include "orvane/sca/python/Interpreter.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/python/PythonServiceProxy.h"
#include "orvane/sca/python/ValueConversions.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace python {

namespace {

// sca.error, made by the first import and kept for the life of the process.
PyObject* scaError = nullptr;

// Logs the message at level 1 and raises it as sca.error; returns the null result that the
// raising function hands back. A message from another component need not be UTF-8: bytes that
// are not are shown escaped, so that the caller still gets sca.error.
PyObject* raise(const std::string& message) {
    Logger::logArgs(1, "%s", message.c_str());
    PyRef text(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()),
                                    "backslashreplace"));
    if (text) {
        PyErr_SetObject(scaError, text.get());
    }
    return nullptr;
}

std::string describe(const OrvaneRuntimeException& e) {
    return std::string(e.getEClassName()) + ": " + e.getMessageText();
}

// The message for a failed invocation. A failure that a nested sca.invoke raised and that
// passed unhandled through the Python component in between is raised again as it was, so
// that a chain of calls reports its cause once.
std::string invocationFailure(const OrvaneRuntimeException& e) {
    static const std::string passedOn = "Error whilst calling Python module: sca.error: ";
    const std::string message = e.getMessageText();
    if (message.rfind(passedOn, 0) == 0) {
        return message.substr(passedOn.size());
    }
    return "sca_invoke Exception thrown whilst invoking the service: " + describe(e);
}

PyObject* locateService(PyObject*, PyObject* args) {
    PyObject* name = nullptr;
    if (!PyArg_UnpackTuple(args, "locateservice", 1, 1, &name)) {
        return nullptr;
    }
    PyRef proxyModule(PyImport_ImportModule("sca_proxy"));
    if (!proxyModule) {
        takePythonError();
        Logger::log(0, "Failed to load the sca_proxy Python module - has it been successfully "
                       "installed?\nReferences from Python components will not be supported");
        Py_RETURN_NONE;
    }
    PyRef proxyClass(PyObject_GetAttrString(proxyModule.get(), "sca_proxy_class"));
    if (!proxyClass) {
        return nullptr;
    }
    return PyObject_CallFunctionObjArgs(proxyClass.get(), name, Py_False, nullptr);
}

// The proxy that a sca.invoke call goes through, found without the GIL; on failure error
// holds the message to raise.
PythonServiceProxy* findProxy(const std::string& name, bool isReference,
                              std::unique_ptr<PythonServiceProxy>& located, std::string& error) {
    SCARuntime* runtime = nullptr;
    try {
        runtime = SCARuntime::getInstance();
        if (isReference) {
            model::Component* current = runtime->getCurrentComponent();
            if (current == nullptr) {
                error = "sca_invoke No current component";
                return nullptr;
            }
            model::Reference* reference = current->findReference(name);
            if (reference == nullptr) {
                error = "sca_invoke Could not find the reference named " + name;
                return nullptr;
            }
            model::ReferenceBinding* binding = reference->getBinding();
            auto* proxy = dynamic_cast<PythonServiceProxy*>(
                binding != nullptr ? binding->getServiceProxy() : nullptr);
            if (proxy == nullptr) {
                error = "sca_invoke Reference " + name + " is not wired";
            }
            return proxy;
        }
        auto* composite =
            dynamic_cast<model::Composite*>(runtime->getDefaultComponent()->getType());
        model::Service* service =
            composite != nullptr ? composite->findComponentService(name) : nullptr;
        if (service == nullptr) {
            error = "sca_invoke Could not find the service named " + name;
            return nullptr;
        }
        located = std::make_unique<PythonServiceProxy>(service);
        return located.get();
    } catch (const OrvaneRuntimeException& e) {
        error = (isReference ? "sca_invoke Could not find the reference named "
                             : "sca_invoke Could not find the service named ") +
                name + ": " + describe(e);
    } catch (const std::exception& e) {
        error = "sca_invoke Could not find the service named " + name + ": " + e.what();
    }
    return nullptr;
}

PyObject* invokeOperation(PyObject* args) {
    PyObject* nameObject = nullptr;
    PyObject* isReferenceObject = nullptr;
    PyObject* operationObject = nullptr;
    PyObject* parameters = nullptr;
    if (!PyArg_UnpackTuple(args, "invoke", 0, 4, &nameObject, &isReferenceObject, &operationObject,
                           &parameters)) {
        return nullptr;
    }
    std::string name;
    if (!textOf(nameObject, name) || name.empty()) {
        return raise("sca_invoke Service/Reference name has not been set");
    }
    if (Logger::loggingLevel >= 3) {
        Logger::logArgs(3, "sca_invoke Service/Reference name is %s", name.c_str());
    }
    int isReference = 0;
    if (isReferenceObject != nullptr && (isReference = PyObject_IsTrue(isReferenceObject)) < 0) {
        return nullptr;
    }
    std::string operationName;
    if (!textOf(operationObject, operationName) || operationName.empty()) {
        return raise("sca_invoke Operation name has not been set");
    }
    // The operation is found by its name as a C string, which would end at a NUL.
    if (operationName.find('\0') != std::string::npos) {
        return raise("sca_invoke Operation name holds a NUL character: " +
                     reprOf(operationObject));
    }
    if (Logger::loggingLevel >= 3) {
        Logger::logArgs(3, "sca_invoke Operation name is %s", operationName.c_str());
    }
    PyRef sequence;
    if (parameters != nullptr && parameters != Py_None) {
        sequence = PyRef(PySequence_Fast(parameters, "parameters"));
        if (!sequence) {
            PyErr_Clear();
            return raise("sca_invoke Parameters are not a tuple: " + reprOf(parameters));
        }
    }

    Operation operation(operationName.c_str());
    const Py_ssize_t count = sequence ? PySequence_Fast_GET_SIZE(sequence.get()) : 0;
    std::vector<ValueSlot> values(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        std::string error;
        if (!addArgument(operation, PySequence_Fast_GET_ITEM(sequence.get(), i),
                         static_cast<unsigned int>(i), values[static_cast<std::size_t>(i)],
                         error)) {
            return raise(error);
        }
    }

    std::unique_ptr<PythonServiceProxy> located;
    std::string error;
    {
        // Other Python threads go on while the call runs in C++; a Python component at the
        // other end takes the GIL again.
        GilRelease release;
        PythonServiceProxy* proxy = findProxy(name, isReference != 0, located, error);
        if (proxy != nullptr) {
            try {
                proxy->invokeService(operation);
            } catch (const OrvaneRuntimeException& e) {
                error = invocationFailure(e);
            } catch (const std::exception& e) {
                error = std::string("sca_invoke Exception thrown whilst invoking the service: ") +
                        e.what();
            } catch (const char* text) {
                error = std::string("sca_invoke Exception thrown whilst invoking the service: ") +
                        (text != nullptr ? text : "");
            } catch (...) {
                error = "sca_invoke Exception thrown whilst invoking the service";
            }
        }
    }
    if (!error.empty()) {
        return raise(error);
    }
    PyObject* result =
        toPython(operation.getReturnType(), operation.getReturnValue(), ValueUse::Result);
    if (result == nullptr) {
        return raise(withPythonError("sca_invoke Result cannot be converted into a Python value"));
    }
    return result;
}

PyObject* invoke(PyObject*, PyObject* args) {
    TraceScope trace("sca_invoke");
    try {
        return invokeOperation(args);
    } catch (const OrvaneRuntimeException& e) {
        return raise("sca_invoke " + describe(e));
    } catch (const std::exception& e) {
        return raise(std::string("sca_invoke ") + e.what());
    } catch (...) {
        return raise("sca_invoke failed");
    }
}

PyMethodDef scaFunctions[] = {
    {"locateservice", locateService, METH_VARARGS,
     "Locates an SCA service & returns an sca_proxy_class instance"},
    {"invoke", invoke, METH_VARARGS, "Invoke an operation on an SCA service or reference"},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef scaModule = {
    PyModuleDef_HEAD_INIT, "sca", nullptr, -1, scaFunctions, nullptr, nullptr, nullptr, nullptr};

} // namespace

} // namespace python
} // namespace sca
} // namespace orvane

extern "C" PyObject* PyInit_sca() {
    using namespace orvane::sca::python;
    // Imported by a Python script, this library stays loaded as the interpreter does.
    Interpreter::ensureStarted();
    PyRef module(PyModule_Create(&scaModule));
    if (!module) {
        return nullptr;
    }
    if (scaError == nullptr) {
        scaError = PyErr_NewException("sca.error", nullptr, nullptr);
        if (scaError == nullptr) {
            return nullptr;
        }
    }
    if (PyModule_AddObjectRef(module.get(), "error", scaError) != 0) {
        return nullptr;
    }
    return module.release();
}
