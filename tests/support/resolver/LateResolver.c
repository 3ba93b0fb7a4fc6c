/* Preloaded into test programs only: getaddrinfo() that answers every host name with 127.0.0.1 after
   MOFU_LATE_RESOLVER_MS milliseconds (default 8000), the way a slow DNS server would, and appends each
   name asked to the file MOFU_LATE_RESOLVER_LOG. Numeric addresses go to the real resolver at once.
   No name is ever sent to a DNS server. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int mofu_late_resolver_loaded = 1;

typedef int (*GetAddrInfo)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

static int isNumeric(const char* node) {
    unsigned char buf[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, node, buf) == 1 || inet_pton(AF_INET6, node, buf) == 1;
}

static void note(const char* node) {
    const char* path = getenv("MOFU_LATE_RESOLVER_LOG");
    if (!path || !*path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    fprintf(f, "%s\n", node);
    fclose(f);
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    GetAddrInfo real = (GetAddrInfo)dlsym(RTLD_NEXT, "getaddrinfo");
    if (!real) return EAI_FAIL;
    if (!node || isNumeric(node)) return real(node, service, hints, res);
    note(node);
    const char* ms = getenv("MOFU_LATE_RESOLVER_MS");
    const long wait = ms && *ms ? atol(ms) : 8000;
    struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
    struct addrinfo h;
    memset(&h, 0, sizeof h);
    if (hints) h = *hints;
    h.ai_family = AF_INET;
    h.ai_flags |= AI_NUMERICHOST;
    return real("127.0.0.1", service, &h, res);
}
