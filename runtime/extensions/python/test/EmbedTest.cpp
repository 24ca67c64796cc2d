// EmbedTest: the embedded interpreter itself: its start from any thread or by the host, the GIL
// from several threads, and errors crossing between Python and C++ in both directions.
#include "PythonTestSupport.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/python/Interpreter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace sca {
namespace python {
namespace {

using test::failureOf;

class EmbedTest : public test::PythonTest {};

// Runs the statement in __main__ and returns the repr of the name result it sets.
std::string runPython(const std::string& statement) {
    GilGuard gil;
    PyObject* main = PyImport_AddModule("__main__"); // borrowed
    PyObject* names = PyModule_GetDict(main);        // borrowed
    PyRef done(PyRun_String(statement.c_str(), Py_file_input, names, names));
    if (!done) {
        return "raised " + takePythonError();
    }
    PyObject* result = PyDict_GetItemString(names, "result"); // borrowed
    return result != nullptr ? reprOf(result) : "no result";
}

TEST_F(EmbedTest, InterpreterStartsOnceWhicheverThreadsAskFirst) {
    std::vector<std::thread> threads;
    std::atomic<int> counted{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            Interpreter::ensureStarted();
            for (int i = 0; i < 50; ++i) {
                GilGuard gil;
                PyRef value(PyLong_FromLong(i));
                if (value && PyLong_AsLong(value.get()) == i) {
                    ++counted;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counted.load(), 8 * 50);
    // No thread keeps the GIL: this one takes it at once.
    EXPECT_EQ(runPython("import threading\nresult = threading.active_count()"), "1");
    EXPECT_EQ(runPython("import sys\nresult = 'sca' in sys.builtin_module_names"), "True");
}

TEST_F(EmbedTest, HostThatStartedPythonKeepsItsInterpreter) {
    if (Py_IsInitialized()) {
        GTEST_SKIP() << "needs a process in which nothing started the interpreter yet";
    }
    Py_InitializeEx(0);
    PyEval_SaveThread();
    test::HandBuiltComponent kinds("kinds", "", "");
    // The component runs in the host's interpreter, whose sca is the library's own module.
    Operation operation("describe");
    const long one = 1;
    operation.addParameter(&one);
    std::string text;
    operation.setReturnValue(&text);
    kinds.wrapper()->invoke(operation);
    EXPECT_EQ(text, "int:1");
    EXPECT_EQ(runPython("import sca\nresult = (sca.invoke.__doc__, sca.error.__name__)"),
              "('Invoke an operation on an SCA service or reference', 'error')");
}

TEST_F(EmbedTest, PythonErrorsBecomeTextOnce) {
    Interpreter::ensureStarted();
    test::CapturedLog log(1);
    EXPECT_EQ(runPython("class Refused(Exception): pass\nraise Refused('not today')"),
              "raised __main__.Refused: not today");
    EXPECT_EQ(runPython("raise KeyError()"), "raised KeyError");
    bool traceback = false;
    for (const std::string& line : log.messagesAt(1)) {
        traceback = traceback || (line.rfind("Traceback", 0) == 0 &&
                                  line.find("Refused: not today") != std::string::npos);
    }
    EXPECT_TRUE(traceback);
    GilGuard gil;
    EXPECT_EQ(takePythonError(), "");
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

TEST_F(EmbedTest, ErrorsCrossBothWays) {
    {
        test::ModelAllocations allocations;
        SCARuntime::getInstance()->getDefaultComponent();
    }
    // C++ to Python: the Python exception becomes the C++ caller's exception.
    test::HandBuiltComponent kinds("kinds", "", "");
    Operation fail("fail");
    const char* message = "from Python";
    fail.addParameter(&message);
    EXPECT_EQ(failureOf([&] { kinds.wrapper()->invoke(fail); }),
              "Error whilst calling Python module: component Hand, operation fail: ValueError: from "
              "Python");
    // Python to C++: the C++ exception becomes sca.error.
    EXPECT_EQ(runPython("import sca\n"
                        "try:\n"
                        "    sca.invoke('CppAdder/AdderService', False, 'fail', ('from C++',))\n"
                        "except sca.error as e:\n"
                        "    result = str(e)\n"),
              "'sca_invoke Exception thrown whilst invoking the service: ServiceRuntimeException: "
              "from C++'");
    // Both sides go on.
    EXPECT_EQ(runPython("import sca\nresult = sca.invoke('CppAdder/AdderService', False, 'add', "
                        "(1, 2))"),
              "3.0");
}

} // namespace
} // namespace python
} // namespace sca
} // namespace orvane
