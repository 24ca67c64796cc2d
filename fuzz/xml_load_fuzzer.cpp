// Fuzz target: an XML document loaded against a fixed schema set. Load never throws; a
// document that loads is saved, and the saved text loads again (without errors when the
// document itself had none) and saves to the same text.
#include "FuzzSupport.h"

#include <commonj/sdo/SDO.h>

#include <cstdint>

using namespace commonj::sdo;

namespace {

DataFactoryPtr schemaFactory() {
    static DataFactoryPtr factory = [] {
        XSDHelperPtr xsd = HelperProvider::getXSDHelper();
        for (const char* file : {"sequences_choices.xsd", "mixed.xsd", "open_content.xsd",
                                 "simple_content.xsd", "substitution.xsd", "dates.xsd",
                                 "qnames.xsd", "defaults.xsd", "extension_restriction.xsd"}) {
            xsd->defineFile(std::string(ORVANE_FUZZ_SCHEMAS "/") + file);
        }
        return xsd->getDataFactory();
    }();
    return factory;
}

std::string errorsOf(const XMLHelperPtr& xml) {
    std::string all;
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        all += std::string(xml->getErrorMessage(i)) + "\n";
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLHelperPtr xml = HelperProvider::getXMLHelper(schemaFactory());
    std::string first;
    bool cleanLoad = false;
    try {
        XMLDocumentPtr doc = xml->load(text);
        if (!doc || !doc->getRootDataObject()) {
            return 0;
        }
        cleanLoad = xml->getErrorCount() == 0;
        try {
            first = xml->save(doc);
        } catch (const SDORuntimeException&) {
            return 0; // save refuses what XML cannot hold, as documented
        }
    } catch (const std::exception& e) {
        orvane_fuzz::fail("XMLHelper::load never throws", e.what());
    }
    try {
        XMLDocumentPtr again = xml->load(first);
        if (!again || !again->getRootDataObject() || (cleanLoad && xml->getErrorCount() != 0)) {
            orvane_fuzz::fail("a saved document loads again without errors",
                              "saved:\n" + first + "\nerrors:\n" + errorsOf(xml));
        }
        std::string second = xml->save(again);
        if (second != first) {
            orvane_fuzz::fail("a reloaded document saves to the same text",
                              "first:\n" + first + "\nsecond:\n" + second);
        }
    } catch (const std::exception& e) {
        orvane_fuzz::fail("a saved document loads and saves again", first + "\n" + e.what());
    }
    return 0;
}
