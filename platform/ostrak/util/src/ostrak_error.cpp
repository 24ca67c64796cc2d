// Error numbers with their texts, and the error record keeping the last failure.
#include <ostrak/ostrak_error.h>

#include "ostrak_record.h"

#include <cstdarg>
#include <string>

// Holds the last failure as a number, a status and an optional message, and maps numbers to fixed
// texts. Setting an error overwrites the previous one, and while the message is empty the text for
// the number is shown instead. The setters return whether they could do their work, not the status
// they store. Getters given a null record report success and an empty message.
struct ostrak_error {
    explicit ostrak_error(ostrak_allocator_t* allocator) : allocator(allocator) {}

    ostrak_allocator_t* allocator;
    int number = OSTRAK_ERROR_NONE;
    ostrak_status_t status = OSTRAK_SUCCESS;
    std::string message;
};

namespace {

// One text per error number, in the order of ostrak_error_codes_t.
const char* const errorTexts[] = {
    "No error",
    "Out of memory",
    "Invalid null parameter",
    "Invalid parameter",
    "Input/output error",
    "XML is not well-formed",
    "XML with a document type declaration (DTD) is not accepted",
    "Unsupported character encoding",
    "XML could not be written",
    "Wrong kind of XML node",
    "Address is not under /ostrak/services/",
    "Repository not found",
    "Repository configuration is invalid",
    "Module could not be loaded",
    "Module not found",
    "Handler not found",
    "Handler failed",
    "Service library could not be loaded",
    "Service not found",
    "Operation not found",
    "Service invocation failed",
    "Not a valid SOAP envelope",
    "SOAP version mismatch",
    "SOAP header not understood",
    "SOAP fault received",
    "Unsupported content type",
    "HTTP method not allowed",
    "Request too large",
    "HTTP error status",
    "Transport error",
    "Connection refused",
    "Timed out",
    "Invalid response",
    "No endpoint address",
    "Server could not be started",
    "XML exceeds a limit of the parser",
};
// This checks the count, not the order: a new code and its text have to go in at the same
// position.
static_assert(sizeof(errorTexts) / sizeof(errorTexts[0]) == OSTRAK_ERROR_LAST,
              "every error number has one text");

} // namespace

extern "C" {

const char* ostrak_error_get_number_text(int number) {
    // Any int may be passed, so the index is checked first; OSTRAK_ERROR_LAST itself has no text.
    if (number < 0 || number >= OSTRAK_ERROR_LAST) {
        return "Unknown error";
    }
    return errorTexts[number];
}

ostrak_status_t ostrak_error_init(void) {
    return OSTRAK_SUCCESS;
}

// The allocator is passed twice: once to allocate the record, once to be stored for freeing it.
ostrak_error_t* ostrak_error_create(ostrak_allocator_t* allocator) {
    return ostrak::newRecord<ostrak_error_t>(allocator, allocator);
}

void ostrak_error_free(ostrak_error_t* error) {
    if (error != nullptr) {
        ostrak::deleteRecord(error->allocator, error);
    }
}

int ostrak_error_get_number(const ostrak_error_t* error) {
    return error != nullptr ? error->number : OSTRAK_ERROR_NONE;
}

ostrak_status_t ostrak_error_get_status(const ostrak_error_t* error) {
    return error != nullptr ? error->status : OSTRAK_SUCCESS;
}

// A message held by the record is good only until it next changes or the record is freed; the
// number texts are constants.
const char* ostrak_error_get_message(const ostrak_error_t* error) {
    if (error == nullptr) {
        return "";
    }
    return error->message.empty() ? ostrak_error_get_number_text(error->number)
                                  : error->message.c_str();
}

// The message is dropped because it described the old number. The status is left alone, so setting
// a number does not by itself mark a failure.
ostrak_status_t ostrak_error_set_number(ostrak_error_t* error, int number) {
    if (error == nullptr) {
        return OSTRAK_FAILURE;
    }
    error->number = number;
    error->message.clear();
    return OSTRAK_SUCCESS;
}

ostrak_status_t ostrak_error_set_status(ostrak_error_t* error, ostrak_status_t status) {
    if (error == nullptr) {
        return OSTRAK_FAILURE;
    }
    error->status = status;
    return OSTRAK_SUCCESS;
}

ostrak_status_t ostrak_error_set_message(ostrak_error_t* error, const char* message) {
    if (error == nullptr) {
        return OSTRAK_FAILURE;
    }
    try {
        // A null message empties the text, which brings back the one for the number.
        error->message = message != nullptr ? message : "";
    } catch (...) {
        // Copying can run out of memory; the text is then emptied so that none from an earlier
        // error remains.
        error->message.clear();
        return OSTRAK_FAILURE;
    }
    return OSTRAK_SUCCESS;
}

// Number and status are stored before formatting. With a valid record, a result of OSTRAK_FAILURE
// therefore means only that the text could not be made; the error itself is recorded.
ostrak_status_t ostrak_error_set(ostrak_error_t* error, int number, const char* format, ...) {
    if (error == nullptr) {
        return OSTRAK_FAILURE;
    }
    error->number = number;
    error->status = OSTRAK_FAILURE;
    error->message.clear();
    if (format == nullptr) {
        return OSTRAK_SUCCESS;
    }
    va_list args;
    va_start(args, format);
    const bool formatted = ostrak::formatInto(error->message, format, args);
    va_end(args);
    return formatted ? OSTRAK_SUCCESS : OSTRAK_FAILURE;
}

void ostrak_error_reset(ostrak_error_t* error) {
    if (error != nullptr) {
        error->number = OSTRAK_ERROR_NONE;
        error->status = OSTRAK_SUCCESS;
        error->message.clear();
    }
}

} // extern "C"
