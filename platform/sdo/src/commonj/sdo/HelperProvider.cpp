// Hands out the XML Schema and XML helpers.
#include "commonj/sdo/HelperProvider.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/XMLHelper.h"
#include "commonj/sdo/XSDHelper.h"

namespace commonj {
namespace sdo {

XSDHelperPtr HelperProvider::getXSDHelper(DataFactoryPtr factory) {
    return XSDHelperPtr(new XSDHelper(factory));
}

XMLHelperPtr HelperProvider::getXMLHelper(DataFactoryPtr factory) {
    return XMLHelperPtr(new XMLHelper(factory));
}

} // namespace sdo
} // namespace commonj
