// OstrakUtils: what the service library reads from the SOAP engine's message context.
#include "orvane/sca/ws/OstrakUtils.h"

#include "orvane/sca/util/Logger.h"

#include <ostrak/ostrak_msg_ctx.h>
#include <ostrak/ostrak_svc.h>

namespace orvane {
namespace sca {
namespace ws {

const char* OstrakUtils::getOstrakServiceParameterValue(const ostrak_env_t* env,
                                                        ostrak_msg_ctx_t* msgCtx,
                                                        const char* parameterName) {
    ostrak_svc_t* service = ostrak_msg_ctx_get_svc(env, msgCtx);
    if (service == nullptr) {
        return nullptr;
    }
    const char* value = ostrak_svc_get_param(env, service, parameterName);
    if (value == nullptr && Logger::loggingLevel > 0) {
        Logger::logArgs(1, "Ostrak parameter %s cannot be found", parameterName);
    }
    return value;
}

} // namespace ws
} // namespace sca
} // namespace orvane
