/* The gSOAP client peer of the composite-reference benchmark: calls add on a SOAP service for
 * SECONDS from THREADS threads, each with its own kept-alive connection, and prints the calls
 * per second. Usage: calculator_client URL SECONDS THREADS */
#include "calculator.nsmap"
#include "soapH.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static const char* url;
static double seconds;

struct worker {
    pthread_t thread;
    long calls;
    int failed;
};

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void* run(void* argument) {
    struct worker* worker = argument;
    struct soap* soap = soap_new1(SOAP_IO_KEEPALIVE);
    const double end = now() + seconds;
    while (now() < end) {
        struct ns__addResponse response;
        if (soap_call_ns__add(soap, url, "http://sample/calculator#add", 40.5, 1.5, &response) !=
                SOAP_OK ||
            response.result != 42.0) {
            soap_print_fault(soap, stderr);
            worker->failed = 1;
            break;
        }
        worker->calls++;
        soap_end(soap);
    }
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: calculator_client URL SECONDS THREADS\n");
        return 2;
    }
    url = argv[1];
    seconds = atof(argv[2]);
    const int threads = atoi(argv[3]);
    struct worker* workers = calloc((size_t)threads, sizeof *workers);
    const double start = now();
    for (int i = 0; i < threads; ++i) {
        pthread_create(&workers[i].thread, NULL, run, &workers[i]);
    }
    long calls = 0;
    int failed = 0;
    for (int i = 0; i < threads; ++i) {
        pthread_join(workers[i].thread, NULL);
        calls += workers[i].calls;
        failed |= workers[i].failed;
    }
    const double elapsed = now() - start;
    printf("gSOAP client add, %d thread(s): %.0f calls/s (%.1f us per call per thread)\n", threads,
           (double)calls / elapsed, elapsed * threads * 1e6 / (double)(calls ? calls : 1));
    free(workers);
    return failed;
}
