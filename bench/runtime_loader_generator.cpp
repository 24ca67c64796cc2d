// runtime_loader_generator: composites, component types and configuration files on disk.
#include "runtime_loader_generator.h"

#include <filesystem>
#include <fstream>

namespace orvane {
namespace bench {

namespace {

// Writes an application of a chosen size to disk for the loader to read, and returns what a caller
// needs to load it and check the result. generateApplication makes one directory per composite and
// builds the file names and most of the XML names from a prefix and an index, so that
// name("module", 3) gives module3. As it writes, it adds to the system root, the file list and the
// component count, which therefore match the files on disk.
std::string name(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

} // namespace

// Each composite adds componentsPerComposite + 2 files to the list: 100 composites of 10
// components give 1000 components and 1200 files.
GeneratedApplication generateApplication(const std::string& root, int composites,
                                         int componentsPerComposite) {
    namespace fs = std::filesystem;
    // Deletes the whole tree under root, so that modules of an earlier, larger run do not remain.
    // Root must be a directory that holds nothing else.
    fs::remove_all(root);
    GeneratedApplication application;
    for (int c = 0; c < composites; ++c) {
        const fs::path directory = fs::path(root) / name("module", c);
        fs::create_directories(directory);
        // The separator goes before each directory but the first, as in
        // "root/module0;root/module1".
        application.systemRoot += (c == 0 ? "" : ";") + directory.string();

        const std::string compositeName = name("Composite", c);
        std::ofstream composite(directory / (compositeName + ".composite"));
        composite << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  << "<composite xmlns=\"http://www.osoa.org/xmlns/sca/1.0\" name=\""
                  << compositeName << "\">\n";
        for (int k = 0; k < componentsPerComposite; ++k) {
            const std::string component = compositeName + "_" + name("C", k);
            // The modulo closes the ring: of 10 components, C9 refers to C0, and a single
            // component refers to itself.
            const std::string next =
                compositeName + "_" + name("C", (k + 1) % componentsPerComposite);
            // Type names repeat from one composite to the next, and the directory keeps their
            // files apart. Component names carry the composite's name and so stay unique across
            // the application.
            const std::string type = name("Worker", k);
            composite << "  <component name=\"" << component << "\">\n"
                      << "    <implementation.test type=\"" << type << "\"/>\n"
                      << "    <property name=\"label\">" << component << "</property>\n"
                      << "    <reference name=\"next\">" << next << "/Work</reference>\n"
                      << "  </component>\n";
            // The audit reference gets its target from a wire element, while next got the same
            // target inside the component.
            composite << "  <wire source=\"" << component << "/audit\" target=\"" << next
                      << "\"/>\n";

            std::ofstream componentType(directory / (type + ".componentType"));
            componentType
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                << "<componentType xmlns=\"http://www.osoa.org/xmlns/sca/1.0\"\n"
                << "               xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                << "  <service name=\"Work\"><interface.test name=\"Work\"/></service>\n"
                << "  <reference name=\"next\"><interface.test name=\"Work\"/></reference>\n"
                << "  <reference name=\"audit\" multiplicity=\"0..1\">"
                << "<interface.test name=\"Work\"/></reference>\n"
                << "  <property name=\"label\" type=\"xsd:string\">none</property>\n"
                << "  <property name=\"weight\" type=\"xsd:int\">" << k << "</property>\n"
                << "</componentType>\n";
            application.files.push_back((directory / (type + ".componentType")).string());
            ++application.components;
        }
        composite << "</composite>\n";
        application.files.push_back((directory / (compositeName + ".composite")).string());

        // The temporary stream is closed at the end of this statement, so the file is complete at
        // once.
        std::ofstream(directory / "Orvane.config")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<config xmlns=\"http://www.orvane.org/xmlns/config\"/>\n";
        application.files.push_back((directory / "Orvane.config").string());
    }
    return application;
}

} // namespace bench
} // namespace orvane
