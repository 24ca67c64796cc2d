/* Basic definitions shared by every engine header: status values, booleans, C linkage. */
#ifndef OSTRAK_DEFINES_H
#define OSTRAK_DEFINES_H

#ifdef __cplusplus
#define OSTRAK_EXTERN_C_BEGIN extern "C" {
#define OSTRAK_EXTERN_C_END }
#else
#define OSTRAK_EXTERN_C_BEGIN
#define OSTRAK_EXTERN_C_END
#endif

#if defined(__GNUC__)
#define OSTRAK_PRINTF_FORMAT(format_index, first_arg)                                              \
    __attribute__((format(printf, format_index, first_arg)))
#else
#define OSTRAK_PRINTF_FORMAT(format_index, first_arg)
#endif

OSTRAK_EXTERN_C_BEGIN

/* Result of every engine function that does not hand back a record. */
typedef int ostrak_status_t;
#define OSTRAK_SUCCESS 1
#define OSTRAK_FAILURE 0

typedef int ostrak_bool_t;
#define OSTRAK_TRUE 1
#define OSTRAK_FALSE 0

OSTRAK_EXTERN_C_END

#endif
