// sca.h: the SCA C++ client API, contexts and exceptions.
#ifndef OSOA_SCA_SCA_H
#define OSOA_SCA_SCA_H

#include "osoa/sca/ComponentContext.h"
#include "osoa/sca/ComponentContextException.h"
#include "osoa/sca/CompositeContext.h"
#include "osoa/sca/ServiceNotFoundException.h"
#include "osoa/sca/ServiceRuntimeException.h"
#include "osoa/sca/ServiceUnavailableException.h"

#include "commonj/sdo/SDO.h"

#endif
