// Fuzz target: a schema text defined into a fresh factory. Only the data-object library's
// own exceptions escape; a schema that defines leaves types that objects can be created of.
#include "FuzzSupport.h"

#include <commonj/sdo/SDO.h>

#include <cstdint>

using namespace commonj::sdo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    try {
        xsd->define(text);
    } catch (const SDORuntimeException&) {
        return 0; // a refused schema
    } catch (const std::exception& e) {
        orvane_fuzz::fail("XSDHelper::define throws only data-object exceptions", e.what());
    }
    DataFactoryPtr factory = xsd->getDataFactory();
    TypeList types = factory->getTypes();
    for (unsigned int i = 0; i < types.size(); ++i) {
        const Type& type = types[i];
        if (type.isDataType() || type.isAbstractType()) {
            continue;
        }
        try {
            DataObjectPtr object = factory->create(type);
            (void)object;
        } catch (const SDORuntimeException&) {
            // a type that cannot be instantiated reports it; that is allowed
        } catch (const std::exception& e) {
            orvane_fuzz::fail("creating an object of a defined type throws only data-object "
                              "exceptions",
                              e.what());
        }
    }
    return 0;
}
