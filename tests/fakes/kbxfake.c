/*
 * The Kubrix connector of the tests: the C interface of kbx_conector.h over
 * a TCP connection to the fake scale program (tests/fakes/BasculasFalsas.h),
 * one KBXCMD line out, one reply line back. KBXFAKE_ABI in the environment
 * makes it answer another interface version.
 */
#include "kbx_conector.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* One connection per handle: resp holds the bytes of the last reply (len of them, NUL-terminated),
   received is set only once a reply line is complete, and err holds the last error text, emptied
   on success. */
struct kbx_conn {
    int fd;
    char host[256];
    int port;
    char resp[4096];
    size_t len;
    int received;
    char err[512];
};

static long long ahora_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    /* A monotonic clock in milliseconds, so the reply deadline in kbx_send is not moved by changes
       to the wall clock. */
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int kbx_abi_version(void)
{
    const char* e = getenv("KBXFAKE_ABI");
    /* A non-numeric KBXFAKE_ABI reads as 0 through atoi. */
    return e ? atoi(e) : KBX_ABI_VERSION;
}

const char* kbx_version(void)
{
    return "kbxfake 1.0";
}

kbx_conn* kbx_create(const char* address, int port)
{
    kbx_conn* c = calloc(1, sizeof(kbx_conn));
    if (!c)
        return NULL;
    c->fd = -1;
    /* A null address becomes an empty host, which then fails in getaddrinfo. */
    snprintf(c->host, sizeof(c->host), "%s", address ? address : "");
    c->port = port;
    return c;
}

int kbx_connect(kbx_conn* c, int timeout_ms)
{
    char puerto[16];
    struct addrinfo pista, *lista = NULL;
    memset(&pista, 0, sizeof(pista));
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    snprintf(puerto, sizeof(puerto), "%d", c->port);
    /* Only the first address returned is tried. */
    if (getaddrinfo(c->host, puerto, &pista, &lista) != 0 || !lista) {
        snprintf(c->err, sizeof(c->err), "No se encuentra el programa de la báscula en %s", c->host);
        return 0;
    }
    int fd = socket(lista->ai_family, lista->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int r = connect(fd, lista->ai_addr, lista->ai_addrlen);
    /* The socket is non-blocking, so connect usually returns EINPROGRESS; poll waits for it to
       become writable within timeout_ms, and SO_ERROR then tells whether the connection actually
       succeeded. */
    if (r != 0 && errno == EINPROGRESS) {
        struct pollfd p = {fd, POLLOUT, 0};
        r = poll(&p, 1, timeout_ms) == 1 ? 0 : -1;
        int e = 0;
        socklen_t n = sizeof(e);
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &n);
        if (e)
            r = -1;
    }
    freeaddrinfo(lista);
    if (r != 0) {
        close(fd);
        snprintf(c->err, sizeof(c->err), "El programa de la báscula no responde en %s:%d", c->host, c->port);
        return 0;
    }
    c->fd = fd;
    c->err[0] = 0;
    return 1;
}

int kbx_send(kbx_conn* c, const char* bytes, size_t len, int timeout_ms)
{
    /* Clears the previous reply first, so kbx_received and kbx_response only ever report this
       command's answer. */
    c->received = 0;
    c->len = 0;
    if (c->fd < 0) {
        snprintf(c->err, sizeof(c->err), "Sin conexión con el programa de la báscula");
        return 0;
    }
    size_t enviado = 0;
    while (enviado < len) {
        ssize_t n = send(c->fd, bytes + enviado, len - enviado, MSG_NOSIGNAL);
        if (n <= 0) {
            snprintf(c->err, sizeof(c->err), "No se pudo enviar el comando");
            return 0;
        }
        enviado += (size_t)n;
    }
    /* One deadline for the whole reply, not one per recv: with a timeout of 500 ms, a first piece
       at 300 ms leaves 200 ms for the rest. */
    const long long fin = ahora_ms() + timeout_ms;
    /* Stops one byte short of the buffer so the terminating NUL always fits. */
    while (c->len < sizeof(c->resp) - 1) {
        const long long resta = fin - ahora_ms();
        if (resta <= 0)
            break;
        struct pollfd p = {c->fd, POLLIN, 0};
        if (poll(&p, 1, (int)resta) <= 0)
            break;
        ssize_t n = recv(c->fd, c->resp + c->len, sizeof(c->resp) - 1 - c->len, 0);
        if (n <= 0)
            break;
        c->len += (size_t)n;
        c->resp[c->len] = 0;
        /* The reply is complete once a CRLF appears anywhere in what has arrived; any bytes after
           it stay counted in len. */
        if (strstr(c->resp, "\r\n")) {
            c->received = 1;
            c->err[0] = 0;
            return 1;
        }
    }
    snprintf(c->err, sizeof(c->err), "El programa de la báscula no ha respondido");
    /* Returns 1 even without a reply, because the command was sent; callers tell the two cases
       apart with kbx_received and kbx_last_error. */
    return 1;
}

int kbx_received(const kbx_conn* c)
{
    return c->received;
}

const char* kbx_response(const kbx_conn* c, size_t* len)
{
    if (len)
        *len = c->len;
    return c->resp;
}

const char* kbx_last_error(const kbx_conn* c)
{
    return c->err;
}

void kbx_destroy(kbx_conn* c)
{
    if (!c)
        return;
    if (c->fd >= 0)
        close(c->fd);
    free(c);
}
