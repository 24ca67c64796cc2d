/* Compiles every public dendrix header as C, so they stay usable from C callers. */
#include <dendrix/dendrix.h>

int dendrix_c_header_check(void);

int dendrix_c_header_check(void) {
    return dendrix_node_get_node_type(0, 0) == DENDRIX_NODE_INVALID;
}
