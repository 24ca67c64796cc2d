/* Engine error numbers, their texts, and the error record that keeps the last failure. */
#ifndef OSTRAK_ERROR_H
#define OSTRAK_ERROR_H

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_defines.h>

OSTRAK_EXTERN_C_BEGIN

/* Error numbers. New numbers are only ever added before OSTRAK_ERROR_LAST, so the values
 * stay stable; each has its text in one table (ostrak_error_get_number_text). */
typedef enum ostrak_error_codes {
    OSTRAK_ERROR_NONE = 0,
    OSTRAK_ERROR_NO_MEMORY,
    OSTRAK_ERROR_INVALID_NULL_PARAM,
    OSTRAK_ERROR_INVALID_PARAM,
    OSTRAK_ERROR_IO,
    /* XML */
    OSTRAK_ERROR_XML_PARSE,
    OSTRAK_ERROR_XML_DTD_NOT_ALLOWED,
    OSTRAK_ERROR_XML_UNSUPPORTED_ENCODING,
    OSTRAK_ERROR_XML_SERIALIZE,
    OSTRAK_ERROR_XML_WRONG_NODE_TYPE,
    /* addresses */
    OSTRAK_ERROR_URL_NOT_SERVICE_PATH,
    /* repository and configuration */
    OSTRAK_ERROR_REPOSITORY_NOT_FOUND,
    OSTRAK_ERROR_REPOSITORY_INVALID,
    OSTRAK_ERROR_MODULE_LOAD_FAILED,
    OSTRAK_ERROR_MODULE_NOT_FOUND,
    OSTRAK_ERROR_HANDLER_NOT_FOUND,
    OSTRAK_ERROR_HANDLER_FAILED,
    OSTRAK_ERROR_SERVICE_LIBRARY_LOAD_FAILED,
    /* dispatch */
    OSTRAK_ERROR_SERVICE_NOT_FOUND,
    OSTRAK_ERROR_OPERATION_NOT_FOUND,
    OSTRAK_ERROR_SERVICE_INVOKE_FAILED,
    /* SOAP */
    OSTRAK_ERROR_SOAP_ENVELOPE_INVALID,
    OSTRAK_ERROR_SOAP_VERSION_MISMATCH,
    OSTRAK_ERROR_SOAP_MUST_UNDERSTAND,
    OSTRAK_ERROR_SOAP_FAULT,
    /* HTTP and transport */
    OSTRAK_ERROR_HTTP_CONTENT_TYPE,
    OSTRAK_ERROR_HTTP_METHOD_NOT_ALLOWED,
    OSTRAK_ERROR_HTTP_REQUEST_TOO_LARGE,
    OSTRAK_ERROR_HTTP_STATUS,
    OSTRAK_ERROR_TRANSPORT,
    OSTRAK_ERROR_CONNECTION_REFUSED,
    OSTRAK_ERROR_TIMEOUT,
    OSTRAK_ERROR_RESPONSE_INVALID,
    OSTRAK_ERROR_ENDPOINT_MISSING,
    OSTRAK_ERROR_SERVER_START_FAILED,
    OSTRAK_ERROR_XML_LIMIT_EXCEEDED,
    OSTRAK_ERROR_LAST
} ostrak_error_codes_t;

/* Text of an error number: a static string, never null ("Unknown error" out of range). */
const char* ostrak_error_get_number_text(int number);

/* Prepares the process-wide error texts. Safe to call any number of times, from any thread;
 * returns OSTRAK_SUCCESS. (The texts are a constant table, so nothing else is needed.) */
ostrak_status_t ostrak_error_init(void);

typedef struct ostrak_error ostrak_error_t;

/* Creates an error record (number OSTRAK_ERROR_NONE, status OSTRAK_SUCCESS, no message) from
 * the allocator, which must outlive it. Null when allocator is null or out of memory.
 * The caller owns it: ostrak_error_free, or hand it to an environment, which then frees it. */
ostrak_error_t* ostrak_error_create(ostrak_allocator_t* allocator);

/* Frees the record and its message. Null is ignored. */
void ostrak_error_free(ostrak_error_t* error);

/* The record is used by one thread at a time (one environment per thread, see ostrak_env.h).
 * Getters on a null record return OSTRAK_ERROR_NONE / OSTRAK_SUCCESS / "". */
int ostrak_error_get_number(const ostrak_error_t* error);
ostrak_status_t ostrak_error_get_status(const ostrak_error_t* error);

/* The detail message when one is set, otherwise the text of the error number. Owned by the
 * record; valid until the record changes. Never null. */
const char* ostrak_error_get_message(const ostrak_error_t* error);

/* Sets the number and clears any detail message. */
ostrak_status_t ostrak_error_set_number(ostrak_error_t* error, int number);
ostrak_status_t ostrak_error_set_status(ostrak_error_t* error, ostrak_status_t status);

/* Sets the detail message (copied; null clears it). */
ostrak_status_t ostrak_error_set_message(ostrak_error_t* error, const char* message);

/* Records a failure in one call: number, status OSTRAK_FAILURE, and the detail message
 * formatted printf-style (format null: no detail, the number's text is the message). */
ostrak_status_t ostrak_error_set(ostrak_error_t* error, int number, const char* format, ...)
    OSTRAK_PRINTF_FORMAT(3, 4);

/* Back to number OSTRAK_ERROR_NONE, status OSTRAK_SUCCESS, no message. */
void ostrak_error_reset(ostrak_error_t* error);

OSTRAK_EXTERN_C_END

#endif
