// A shared library opened with dlopen and closed when the object goes away.
#pragma once

#include <string>

namespace ostrak {

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Opens the library; false with error() holding dlerror's text.
    bool open(const std::string& path);
    // The exported symbol, or null (error() then says why).
    void* symbol(const char* name);
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace ostrak
