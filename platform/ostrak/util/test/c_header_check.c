/* Compiles every public utility header as C, so they stay usable from C callers. */
#include <ostrak/ostrak_util.h>

int ostrak_c_header_check(void);

int ostrak_c_header_check(void) {
    return ostrak_strcmp("a", "a") == 0 ? OSTRAK_SUCCESS : OSTRAK_FAILURE;
}
