// Umbrella header of the data-object library: includes every public header.
#ifndef COMMONJ_SDO_SDO_H
#define COMMONJ_SDO_SDO_H

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyDefinition.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/PropertyXMLInfo.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/TypeDefinition.h"
#include "commonj/sdo/TypeDefinitions.h"
#include "commonj/sdo/TypeList.h"
#include "commonj/sdo/TypeXMLInfo.h"

#if __has_include("commonj/sdo/HelperProvider.h")
#include "commonj/sdo/HelperProvider.h"
#endif
#if __has_include("commonj/sdo/XMLDocument.h")
#include "commonj/sdo/XMLDocument.h"
#endif
#if __has_include("commonj/sdo/XMLHelper.h")
#include "commonj/sdo/XMLHelper.h"
#endif
#if __has_include("commonj/sdo/XSDHelper.h")
#include "commonj/sdo/XSDHelper.h"
#endif

#endif
