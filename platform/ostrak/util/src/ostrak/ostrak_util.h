/* All of the engine's utilities in one include. */
#ifndef OSTRAK_UTIL_H
#define OSTRAK_UTIL_H

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_array_list.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_error.h>
#include <ostrak/ostrak_hash.h>
#include <ostrak/ostrak_log.h>
#include <ostrak/ostrak_qname.h>
#include <ostrak/ostrak_string.h>
#include <ostrak/ostrak_url.h>

#endif
