// Hands out the XML Schema and XML helpers of the data-object library.
#ifndef COMMONJ_SDO_HELPERPROVIDER_H
#define COMMONJ_SDO_HELPERPROVIDER_H

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/RefCountingPointer.h"

namespace commonj {
namespace sdo {

class HelperProvider {
public:
    /// A new helper over the factory; a null factory makes it create its own, which its
    /// getDataFactory() hands out. Never null.
    static XSDHelperPtr getXSDHelper(DataFactoryPtr factory = DataFactoryPtr());
    static XMLHelperPtr getXMLHelper(DataFactoryPtr factory = DataFactoryPtr());
};

} // namespace sdo
} // namespace commonj

#endif
