// LeakSuppressions: what leak checking leaves out in the Python tests, which start an interpreter
// that lives until the process ends and keeps its own objects to the last.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpython3\n"
           "leak:PyObject_Malloc\n"
           "leak:_PyObject_GC_\n"
           "leak:Py_InitializeEx\n";
}
