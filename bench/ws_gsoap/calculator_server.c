/* The gSOAP peer of the composite-service benchmark: the add operation served
 * single-threaded, or by a pool of worker threads fed accepted connections through a queue
 * (gSOAP's thread-pool design), with HTTP keep-alive. Usage: calculator_server PORT THREADS */
#include "calculator.nsmap"
#include "soapH.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#define QUEUE_SIZE 4096

static SOAP_SOCKET queue[QUEUE_SIZE];
static int queue_head, queue_tail;
static pthread_mutex_t queue_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t queue_ready = PTHREAD_COND_INITIALIZER;

static void enqueue(SOAP_SOCKET socket) {
    pthread_mutex_lock(&queue_lock);
    queue[queue_tail] = socket;
    queue_tail = (queue_tail + 1) % QUEUE_SIZE;
    pthread_cond_signal(&queue_ready);
    pthread_mutex_unlock(&queue_lock);
}

static SOAP_SOCKET dequeue(void) {
    pthread_mutex_lock(&queue_lock);
    while (queue_head == queue_tail)
        pthread_cond_wait(&queue_ready, &queue_lock);
    SOAP_SOCKET socket = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    pthread_mutex_unlock(&queue_lock);
    return socket;
}

static void* worker(void* argument) {
    struct soap* soap = (struct soap*)argument;
    for (;;) {
        soap->socket = dequeue();
        soap_serve(soap);
        soap_destroy(soap);
        soap_end(soap);
    }
    return NULL;
}

int ns__add(struct soap* soap, double a, double b, struct ns__addResponse* response) {
    (void)soap;
    response->result = a + b;
    return SOAP_OK;
}

int main(int argc, char** argv) {
    int port = argc > 1 ? atoi(argv[1]) : 9091;
    int threads = argc > 2 ? atoi(argv[2]) : 1;
    struct soap soap;
    soap_init2(&soap, SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE);
    soap.bind_flags = SO_REUSEADDR;
    if (!soap_valid_socket(soap_bind(&soap, "127.0.0.1", port, 1024))) {
        soap_print_fault(&soap, stderr);
        return 1;
    }
    printf("gsoap calculator server on port %d with %d threads\n", port, threads);
    fflush(stdout);
    if (threads > 1) {
        for (int i = 0; i < threads; ++i) {
            pthread_t thread;
            pthread_create(&thread, NULL, worker, soap_copy(&soap));
        }
    }
    for (;;) {
        SOAP_SOCKET socket = soap_accept(&soap);
        if (!soap_valid_socket(socket))
            continue;
        if (threads > 1) {
            enqueue(socket);
        } else {
            soap_serve(&soap);
            soap_destroy(&soap);
            soap_end(&soap);
        }
    }
}
