// Library: a shared library loaded for as long as the object lives.
#ifndef ORVANE_SCA_UTIL_LIBRARY_H
#define ORVANE_SCA_UTIL_LIBRARY_H

#include <string>

namespace orvane {
namespace sca {

// Each object holds a load of its own: a copy of a loaded library loads it once more, and
// destroying an object unloads its load. The name gets ".so" appended unless it ends in
// exactly ".so".
class Library {
public:
    // Not loaded; getSymbol returns null.
    Library();
    // Loads the library; throws SystemConfigurationException "Unable to load library: " +
    // file name + ": " + the loader's reason when it cannot.
    explicit Library(const std::string& name);
    // Loads again if, and only if, the source is loaded (and throws as above if that fails).
    Library(const Library& other);
    // Unless it is the same object: unloads this one, takes the source's name and loads it,
    // whether or not the source was loaded (and throws as above if that fails).
    Library& operator=(const Library& other);
    virtual ~Library();

    const std::string& getName() const { return name; }
    bool isLoaded() const { return handle != nullptr; }

    // The address of the exported symbol; null when there is none or nothing is loaded.
    void* getSymbol(const std::string& symbol);

private:
    void load();
    void unload();

    std::string name;
    void* handle = nullptr;
};

} // namespace sca
} // namespace orvane

#endif
