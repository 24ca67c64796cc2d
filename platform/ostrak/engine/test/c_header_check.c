/* The engine's public headers compile as C. */
#include <ostrak/ostrak_engine.h>

int ostrak_engine_c_header_check(void) {
    return OSTRAK_SOAP_VERSION_12 + OSTRAK_SUCCESS;
}
