// The HTTP/1.1 client transport of the engine: one libcurl handle per client, so that
// consecutive requests to the same server reuse the connection.
#include "http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <new>

namespace ostrak {
namespace {

// Sends one POST at a time over a curl handle that lives as long as its client. The constructor
// runs the process-wide curl set-up once and creates the handle; post resets the exchange, sets
// the options and performs the transfer while collectBody fills the body. It then stores either
// the status and content type or a failure kind with its text. The handle is used without a lock,
// so one client must not post from two threads at once.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Called by libcurl, so nothing may leave it: running out of memory ends the transfer too
// (an exception unwinding through libcurl would leave the handle unusable).
size_t collectBody(char* data, size_t size, size_t count, void* user) noexcept {
    auto* exchange = static_cast<HttpExchange*>(user);
    size_t bytes = size * count;
    if (exchange->body.size() + bytes > HttpClient::kMaxResponseBytes) {
        return 0; // makes libcurl fail the transfer with a write error
    }
    try {
        exchange->body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        exchange->out_of_memory = true;
        return 0;
    }
    return bytes;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool add(const std::string& line) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (next == nullptr) {
            return false;
        }
        list = next;
        return true;
    }
};

} // namespace

HttpClient::HttpClient() {
    initialiseCurlOnce();
    curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (curl_ != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    }
}

bool HttpClient::post(const std::string& url, const std::string& content_type,
                      const std::string* soap_action, const std::string& body, long timeout_ms,
                      HttpExchange& exchange) {
    exchange = HttpExchange();
    auto* curl = static_cast<CURL*>(curl_);
    if (curl == nullptr) {
        exchange.failure = TransportFailure::Other;
        exchange.error = "cannot create an HTTP client handle";
        return false;
    }
    HeaderList headers;
    bool ok = headers.add("Content-Type: " + content_type) && headers.add("Expect:");
    if (soap_action != nullptr) {
        ok = ok && headers.add("SOAPAction: \"" + *soap_action + "\"");
    }
    if (!ok) {
        exchange.failure = TransportFailure::Other;
        exchange.error = "out of memory building the request headers";
        return false;
    }
    char error_text[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        exchange.error = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
        if (code == CURLE_WRITE_ERROR) {
            exchange.error = exchange.out_of_memory ? "out of memory reading the response"
                                                    : "response larger than the client accepts";
        }
        exchange.failure = code == CURLE_COULDNT_CONNECT      ? TransportFailure::ConnectionRefused
                           : code == CURLE_OPERATION_TIMEDOUT ? TransportFailure::Timeout
                                                              : TransportFailure::Other;
        exchange.body.clear();
        return false;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    exchange.content_type = type != nullptr ? type : "";
    return true;
}

} // namespace ostrak
