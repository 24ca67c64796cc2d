// orvane-sdo-roundtrip: defines schemas, loads a document, saves it and reports what changed.
#include "commonj/sdo/SDO.h"
#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/XMLTreeComparison.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace commonj::sdo;

namespace {

const char* const kUsage =
    "usage: orvane-sdo-roundtrip [-o SAVED] [--indent N] [SCHEMA...] DOCUMENT\n"
    "Defines the types of each SCHEMA (XML Schema or WSDL file), loads DOCUMENT with them\n"
    "(without a schema: as open content), saves it and prints the errors and every element,\n"
    "attribute or text that differs between the document and the saved text. -o writes the\n"
    "saved text to SAVED.\n"
    "Exit status: 0 nothing lost or changed, 1 errors or differences, 2 unusable input.\n";

constexpr size_t kMaxDifferences = 1000;

struct Options {
    std::vector<std::string> schemas;
    std::string document;
    std::string output;
    int indent = -1;
};

bool parseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "--indent") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "-o") {
                options.output = value;
            } else {
                char* end = nullptr;
                long indent = std::strtol(value.c_str(), &end, 10);
                if (*end != '\0' || indent < -1 || indent > 16) {
                    return false;
                }
                options.indent = static_cast<int>(indent);
            }
        } else if (arg == "-h" || arg == "--help" || (arg.size() > 1 && arg[0] == '-')) {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        return false;
    }
    options.document = files.back();
    files.pop_back();
    options.schemas = files;
    return true;
}

int run(const Options& options) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    bool problems = false;
    for (const std::string& schema : options.schemas) {
        try {
            xsd->defineFile(schema);
        } catch (const SDORuntimeException& e) {
            std::cout << "schema " << schema << ": " << e.getMessageText() << "\n";
            return 2;
        }
        for (unsigned int i = 0; i < xsd->getErrorCount(); ++i) {
            std::cout << "schema " << schema << ": " << xsd->getErrorMessage(i) << "\n";
            problems = true;
        }
    }
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    XMLDocumentPtr doc = xml->loadFile(options.document);
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        std::cout << "load: " << xml->getErrorMessage(i) << "\n";
        problems = true;
    }
    if (!doc->getRootDataObject()) {
        std::cout << "load: " << options.document << " was not loaded\n";
        return 2;
    }
    std::string saved;
    try {
        saved = xml->save(doc, options.indent);
    } catch (const SDORuntimeException& e) {
        std::cout << "save: " << e.getMessageText() << "\n";
        return 2;
    }
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        std::cout << "save: " << xml->getErrorMessage(i) << "\n";
        problems = true;
    }
    if (!options.output.empty()) {
        std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
        out << saved;
        out.close();
        if (!out) {
            std::cout << "save: unable to write " << options.output << "\n";
            return 2;
        }
    }
    std::string original;
    std::string reason;
    if (!xml::readFile(options.document, original, xml::kMaxDocumentBytes, reason)) {
        std::cout << "load: " << reason << "\n";
        return 2;
    }
    xml::ParseResult before = xml::parseXml(original.data(), original.size(), options.document);
    xml::ParseResult after = xml::parseXml(saved.data(), saved.size(), std::string());
    if (!before.doc || !after.doc) {
        std::cout << "compare: the saved text is not well-formed: " << after.error << "\n";
        return 1;
    }
    std::vector<std::string> differences =
        xml::compareElements(xmlDocGetRootElement(before.doc.get()),
                             xmlDocGetRootElement(after.doc.get()), kMaxDifferences);
    for (const std::string& line : differences) {
        std::cout << "differs " << line << "\n";
    }
    if (differences.size() >= kMaxDifferences) {
        std::cout << "differs: more differences not shown\n";
    }
    return problems || !differences.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << "\n";
        return 2;
    }
}
