// orvane.h: every public header of the runtime core library.
#ifndef ORVANE_SCA_ORVANE_H
#define ORVANE_SCA_ORVANE_H

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/ServiceProxy.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Binding.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Contract.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/model/Wire.h"
#include "orvane/sca/util/DefaultLogWriter.h"
#include "orvane/sca/util/FileLogWriter.h"
#include "orvane/sca/util/LogWriter.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#endif
