// Interpreter: the embedded interpreter's start, the GIL guards, owned object references and the
// translation of Python errors into text.
#include "orvane/sca/python/Interpreter.h"

#include "orvane/sca/util/Logger.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <set>

namespace orvane {
namespace sca {
namespace python {

namespace {

// Loads the library holding the symbol again with the given flags; the handle is kept for
// good, which keeps the library loaded.
void reopenLibraryOf(void* symbol, int flags) {
    Dl_info info;
    if (dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) {
        if (dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | flags) == nullptr) {
            Logger::logArgs(1, "Interpreter: could not keep %s loaded: %s", info.dli_fname,
                            dlerror());
        }
    }
}

std::mutex& componentModulesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& componentModules() {
    static std::set<std::string> names;
    return names;
}

// The thread state a host thread got from attachThread, released when the thread ends.
class AttachedThread {
public:
    void attach() {
        if (done) {
            return;
        }
        done = true;
        if (PyGILState_GetThisThreadState() != nullptr) {
            return; // the interpreter made this thread or already knows it
        }
        PyGILState_Ensure();
        PyEval_SaveThread();
        owned = true;
    }
    ~AttachedThread() {
        // The main thread ends with the process, and the interpreter with it.
        if (!owned || syscall(SYS_gettid) == getpid() || !Interpreter::isUsable()) {
            return;
        }
        // Takes the GIL and drops both holds, which deletes the thread state.
        PyGILState_Ensure();
        PyGILState_Release(PyGILState_LOCKED);
        PyGILState_Release(PyGILState_UNLOCKED);
    }

private:
    bool done = false;
    bool owned = false;
};

} // namespace

void Interpreter::ensureStarted() {
    static std::once_flag started;
    std::call_once(started, [] {
        // Python's objects point into this library (the module sca) and the runtime may unload
        // its extensions; modules that the interpreter loads later need its symbols globally.
        reopenLibraryOf(reinterpret_cast<void*>(&PyInit_sca), RTLD_NODELETE);
        if (Py_IsInitialized()) {
            return;
        }
        reopenLibraryOf(reinterpret_cast<void*>(&Py_InitializeEx), RTLD_NODELETE | RTLD_GLOBAL);
        PyImport_AppendInittab("sca", &PyInit_sca);
        Py_InitializeEx(0);
        PyEval_SaveThread();
    });
}

const std::string& Interpreter::moduleDirectory() {
    static const std::string directory = [] {
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(&PyInit_sca), &info) == 0 || info.dli_fname == nullptr) {
            return std::string();
        }
        char resolved[PATH_MAX];
        if (realpath(info.dli_fname, resolved) == nullptr) {
            return std::string();
        }
        // <root>/extensions/python/lib/liborvane_sca_python.so
        std::string path(resolved);
        for (int level = 0; level < 4; ++level) {
            path.erase(path.rfind('/'));
        }
        return path + "/lib/python";
    }();
    return directory;
}

void Interpreter::addToPath(const std::string& directory) {
    PyObject* path = PySys_GetObject("path"); // borrowed
    if (path == nullptr || !PyList_Check(path)) {
        return;
    }
    PyRef entry(PyUnicode_DecodeFSDefault(directory.c_str()));
    if (!entry) {
        PyErr_Clear();
        return;
    }
    const int present = PySequence_Contains(path, entry.get());
    if (present == 0) {
        PyList_Append(path, entry.get());
    }
    PyErr_Clear();
}

void Interpreter::rememberComponentModule(const std::string& name) {
    std::lock_guard<std::mutex> lock(componentModulesMutex());
    componentModules().insert(name);
}

void Interpreter::forgetComponentModules() {
    std::set<std::string> names;
    {
        std::lock_guard<std::mutex> lock(componentModulesMutex());
        names.swap(componentModules());
    }
    if (names.empty() || !isUsable()) {
        return;
    }
    GilGuard gil;
    PyObject* modules = PyImport_GetModuleDict(); // borrowed
    for (const std::string& name : names) {
        if (PyDict_DelItemString(modules, name.c_str()) != 0) {
            PyErr_Clear();
        }
    }
}

void Interpreter::attachThread() {
    // Initial-exec: read directly on every entry into the interpreter, not through the
    // dynamic linker.
    static thread_local AttachedThread thread __attribute__((tls_model("initial-exec")));
    thread.attach();
}

bool Interpreter::isUsable() {
    return Py_IsInitialized() && !_Py_IsFinalizing();
}

std::string takePythonError() {
    if (PyErr_Occurred() == nullptr) {
        return std::string();
    }
    PyObject* rawType = nullptr;
    PyObject* rawValue = nullptr;
    PyObject* rawTraceback = nullptr;
    PyErr_Fetch(&rawType, &rawValue, &rawTraceback);
    PyErr_NormalizeException(&rawType, &rawValue, &rawTraceback);
    PyRef type(rawType);
    PyRef value(rawValue);
    PyRef traceback(rawTraceback);

    std::string summary = "unknown error";
    if (type) {
        std::string module;
        PyRef moduleName(PyObject_GetAttrString(type.get(), "__module__"));
        PyRef className(PyObject_GetAttrString(type.get(), "__qualname__"));
        PyErr_Clear();
        if (textOf(className.get(), summary) && textOf(moduleName.get(), module) &&
            module != "builtins") {
            summary = module + "." + summary;
        }
    }
    std::string message;
    if (value) {
        PyRef text(PyObject_Str(value.get()));
        if (!text || !textOf(text.get(), message)) {
            PyErr_Clear();
        }
    }
    if (!message.empty()) {
        summary += ": " + message;
    }

    // An error raised by the module sca was reported where it arose.
    if (summary.rfind("sca.error", 0) == 0) {
        return summary;
    }
    PyRef tracebackModule(PyImport_ImportModule("traceback"));
    PyRef lines;
    if (tracebackModule) {
        lines = PyRef(PyObject_CallMethod(
            tracebackModule.get(), "format_exception", "OOO", type ? type.get() : Py_None,
            value ? value.get() : Py_None, traceback ? traceback.get() : Py_None));
    }
    std::string report;
    if (lines && PyList_Check(lines.get())) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(lines.get()); ++i) {
            std::string line;
            if (textOf(PyList_GET_ITEM(lines.get(), i), line)) {
                report += line;
            }
        }
    }
    PyErr_Clear();
    if (report.empty()) {
        report = summary + "\n";
    }
    if (Logger::loggingLevel >= 1) {
        Logger::log(1, report.c_str());
    }
    PyObject* errorOutput = PySys_GetObject("stderr"); // borrowed
    if (errorOutput != nullptr && errorOutput != Py_None) {
        PyFile_WriteString(report.c_str(), errorOutput);
    }
    PyErr_Clear();
    return summary;
}

std::string withPythonError(const std::string& message) {
    const std::string error = takePythonError();
    return error.empty() ? message : message + ": " + error;
}

std::string reprOf(PyObject* object) {
    std::string text;
    PyRef repr(PyObject_Repr(object));
    if (!repr || !textOf(repr.get(), text)) {
        PyErr_Clear();
        return "<unprintable>";
    }
    return text;
}

bool textOf(PyObject* object, std::string& text) {
    if (object == nullptr || !PyUnicode_Check(object)) {
        return false;
    }
    Py_ssize_t size = 0;
    const char* characters = PyUnicode_AsUTF8AndSize(object, &size);
    if (characters == nullptr) {
        PyErr_Clear();
        return false;
    }
    text.assign(characters, static_cast<std::size_t>(size));
    return true;
}

} // namespace python
} // namespace sca
} // namespace orvane
