// OstrakUtils: what the service library reads from the SOAP engine's message context.
#ifndef ORVANE_SCA_WS_OSTRAKUTILS_H
#define ORVANE_SCA_WS_OSTRAKUTILS_H

#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

namespace orvane {
namespace sca {
namespace ws {

class OstrakUtils {
public:
    // The value of the named parameter of the engine service the message is addressed to
    // (borrowed from the service), or null when the message has no service or the service no
    // such parameter (logged at level 1).
    static const char* getOstrakServiceParameterValue(const ostrak_env_t* env,
                                                      ostrak_msg_ctx_t* msgCtx,
                                                      const char* parameterName);
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
