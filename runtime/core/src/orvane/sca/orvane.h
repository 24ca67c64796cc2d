// orvane.h: every public header of the runtime core library.
#ifndef ORVANE_SCA_ORVANE_H
#define ORVANE_SCA_ORVANE_H

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/ServiceProxy.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/util/DefaultLogWriter.h"
#include "orvane/sca/util/FileLogWriter.h"
#include "orvane/sca/util/LogWriter.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#endif
