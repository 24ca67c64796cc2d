// A shared library opened with dlopen and closed when the object goes away.
#include "library.h"

#include <dlfcn.h>

namespace ostrak {

Library::~Library() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool Library::open(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = dlerror();
        error_ = text != nullptr ? text : "cannot load " + path;
        return false;
    }
    return true;
}

void* Library::symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        const char* text = dlerror();
        error_ = text != nullptr ? text : std::string("no symbol ") + name;
    }
    return address;
}

} // namespace ostrak
