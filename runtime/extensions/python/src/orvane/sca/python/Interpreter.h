// Interpreter: the embedded interpreter's start, the GIL guards, owned object references and the
// translation of Python errors into text.
#ifndef ORVANE_SCA_PYTHON_INTERPRETER_H
#define ORVANE_SCA_PYTHON_INTERPRETER_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>

namespace orvane {
namespace sca {
namespace python {

class Interpreter {
public:
    // Starts the interpreter once per process unless it already runs (a Python script that
    // imported sca, or a host that started it itself), with the module sca built in. Keeps
    // this library and the interpreter's loaded for the life of the process, since the
    // interpreter is never finalised. Afterwards the calling thread does not hold the GIL
    // unless it held it before. Safe from any thread.
    static void ensureStarted();

    // The directory of the importable sca module and sca_proxy.py: <install root>/lib/python,
    // found from where this library was loaded.
    static const std::string& moduleDirectory();

    // Appends the directory to sys.path unless it is there already. Needs the GIL.
    static void addToPath(const std::string& directory);

    // Component modules imported for the current runtime, which forgetComponentModules drops
    // from sys.modules when that runtime is released, so that the next one imports them
    // afresh. Each takes the GIL itself.
    static void rememberComponentModule(const std::string& name);
    static void forgetComponentModules();

    // Gives the calling thread a Python thread state that lives until the thread ends, so that
    // a thread of the host does not build and tear one down on every call. Needs the
    // interpreter started; called by GilGuard.
    static void attachThread();

    // False once the interpreter is finalising or gone: nothing may be released then.
    static bool isUsable();
};

// Holds the GIL for its lifetime, from any thread, whether or not the thread held it already.
class GilGuard {
public:
    GilGuard() {
        Interpreter::attachThread();
        state = PyGILState_Ensure();
    }
    ~GilGuard() { PyGILState_Release(state); }
    GilGuard(const GilGuard&) = delete;
    GilGuard& operator=(const GilGuard&) = delete;

private:
    PyGILState_STATE state;
};

// Lets other Python threads run while the holder of the GIL works in C++.
class GilRelease {
public:
    GilRelease() : saved(PyEval_SaveThread()) {}
    ~GilRelease() { PyEval_RestoreThread(saved); }
    GilRelease(const GilRelease&) = delete;
    GilRelease& operator=(const GilRelease&) = delete;

private:
    PyThreadState* saved;
};

// Owns one reference to a Python object (or none). Used with the GIL held.
class PyRef {
public:
    PyRef() = default;
    // Takes over the reference (null is allowed).
    explicit PyRef(PyObject* owned) : object(owned) {}
    // Adds a reference of its own.
    static PyRef borrowed(PyObject* object) {
        Py_XINCREF(object);
        return PyRef(object);
    }
    PyRef(PyRef&& other) noexcept : object(other.object) { other.object = nullptr; }
    PyRef& operator=(PyRef&& other) noexcept {
        if (this != &other) {
            Py_XDECREF(object);
            object = other.object;
            other.object = nullptr;
        }
        return *this;
    }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    ~PyRef() { Py_XDECREF(object); }

    PyObject* get() const { return object; }
    // Hands the reference to the caller.
    PyObject* release() {
        PyObject* released = object;
        object = nullptr;
        return released;
    }
    explicit operator bool() const { return object != nullptr; }

private:
    PyObject* object = nullptr;
};

// Takes the pending Python error and returns it as "<exception class>: <message>" (the class
// alone when the message is empty; empty when no error is pending). The traceback is logged at
// level 1 and written to sys.stderr. Needs the GIL; leaves no error pending.
std::string takePythonError();

// The message with ": " and the pending Python error (as takePythonError gives it) appended,
// when one is pending.
std::string withPythonError(const std::string& message);

// repr(object) as UTF-8; "<unprintable>" when that fails (the error is cleared). Needs the GIL.
std::string reprOf(PyObject* object);

// The UTF-8 text of a str (or subclass); false, with no error pending, for anything else or a
// str that cannot be encoded. Needs the GIL.
bool textOf(PyObject* object, std::string& text);

} // namespace python
} // namespace sca
} // namespace orvane

// The module sca, built into an interpreter the runtime starts and found by the import of a
// Python script as lib/python/sca.so.
extern "C" PyObject* PyInit_sca();

#endif
