// PythonServiceWrapper: performs an Operation on a Python component by calling the function or
// method named after it.
#ifndef ORVANE_SCA_PYTHON_PYTHONSERVICEWRAPPER_H
#define ORVANE_SCA_PYTHON_PYTHONSERVICEWRAPPER_H

#include "orvane/sca/python/Interpreter.h"
#include "orvane/sca/python/ValueConversions.h"

#include "orvane/sca/core/ServiceWrapper.h"

#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {
namespace sca {

namespace model {
class Component;
class Service;
} // namespace model

namespace python {

class PythonImplementation;

// One per service of a Python component. Invocations may come from several threads at once;
// each holds the GIL while it runs Python code (a nested call through a reference releases it).
// A stateless call runs in a fresh copy of the component's module (its code run again, so
// module-level state starts afresh on every call); composite-scope calls share the imported
// module and one instance of the implementation class.
class PythonServiceWrapper : public ServiceWrapper {
public:
    // Starts the interpreter, puts the component's directory (root of its composite + "/" +
    // path) on sys.path and imports its module. Throws PythonServiceNotFoundException
    // "Component <name> has no implementation defined" or PythonComponentContextException
    // "Failed to load module named <module>" (with the Python error appended).
    explicit PythonServiceWrapper(model::Service* service);
    PythonServiceWrapper(const PythonServiceWrapper&) = delete;
    PythonServiceWrapper& operator=(const PythonServiceWrapper&) = delete;
    ~PythonServiceWrapper() override;

    // Gives the module the component's references and properties, calls the operation's
    // function or method with the converted parameters and writes its result into the
    // Operation. Failures throw PythonComponentInvocationException with the message of the
    // failure and, where Python raised, "<exception class>: <message>" appended. A C string
    // result stays valid until the calling thread's next call through this wrapper.
    void invoke(Operation& operation) override;

    // The instance that serves a call made in the given module (a new reference): stateless, a
    // new one; composite scope, the wrapper's one instance, made by the first call. Null when
    // the module's functions serve (no class). Needs the GIL; throws as newInstance.
    virtual PyObject* getInstance(PyObject* callModule);
    // A new instance of the implementation class of the module, or null without a class.
    // Throws PythonComponentInvocationException "Cannot find class named <class> in Python
    // module" or "Could not create new instance of class named <class> in Python module".
    virtual PyObject* newInstance(PyObject* callModule);

    // Logs at level 5 the object's representation and that of its attribute list.
    static void printPyObject(const char* label, PyObject* object);

    model::Component* getComponent() const { return component; }

private:
    // The module a call runs in (a new reference).
    PyObject* moduleForCall();
    void addReferences(PyObject* callModule);
    void addProperties(PyObject* callModule);
    PyObject* findCallable(PyObject* instance, PyObject* callModule, const std::string& name);
    // The calling thread's result storage. Needs the GIL.
    ValueSlot& resultSlot();

    const unsigned long identity;   // this wrapper among all that ever existed
    PyObject* instance = nullptr;   // composite scope: shared by all calls
    PyObject* module = nullptr;     // as imported
    PyObject* moduleCode = nullptr; // stateless: the code run to make each call's module
    model::Component* component;
    PythonImplementation* implementation;
    // Each calling thread's result storage; used with the GIL held.
    std::unordered_map<std::thread::id, ValueSlot> results;
    // The operation names as interned Python strings; used with the GIL held.
    std::vector<std::pair<std::string, PyObject*>> operationNames;
    // Set by the first call when the component type declares no properties.
    bool withoutProperties = false;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
