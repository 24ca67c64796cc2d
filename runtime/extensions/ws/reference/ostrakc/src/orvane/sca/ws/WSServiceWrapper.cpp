// WSServiceWrapper: receives the calls made on a composite reference with the web-service
// binding and sends each one as a SOAP request.
#include "orvane/sca/ws/WSServiceWrapper.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/OstrakClient.h"
#include "orvane/sca/ws/SoapBodyTypes.h"

#include "commonj/sdo/DataFactory.h"

namespace orvane {
namespace sca {
namespace ws {

WSServiceWrapper::WSServiceWrapper(model::Service* service) : ServiceWrapper(service) {
    TraceScope trace("WSServiceWrapper::constructor");
    defineSoapBodyTypes(service->getComponent()->getComposite()->getDataFactory());
}

WSServiceWrapper::~WSServiceWrapper() = default;

void WSServiceWrapper::invoke(Operation& operation) {
    TraceScope trace("WSServiceWrapper::invoke");
    model::Service* service = getService();
    if (Logger::loggingLevel > 1) {
        Logger::logArgs(2, "Service: %s, Operation: %s", service->getType()->getName().c_str(),
                        operation.getName().c_str());
        for (unsigned int i = 0; i < operation.getNParms(); ++i) {
            Logger::logArgs(2, "Parameter %p, Type %u", operation.getParameterValue(i),
                            static_cast<unsigned>(operation.getParameterType(i)));
        }
    }
    OstrakClient client(service->getComponent());
    client.invoke(operation);
}

} // namespace ws
} // namespace sca
} // namespace orvane
