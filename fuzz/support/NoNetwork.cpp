// Linked into fuzz targets whose inputs can name a host to connect to: every connection and name
// look-up fails at once, so hostile input reaches no real host (nor a local test server) and never
// waits for a time-out. These definitions take the place of the C library's in the program.
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>

extern "C" int connect(int, const struct sockaddr*, socklen_t)
{
    errno = ECONNREFUSED;
    return -1;
}

extern "C" int getaddrinfo(const char*, const char*, const struct addrinfo*, struct addrinfo** result)
{
    if (result)
        *result = nullptr;
    return EAI_FAIL;
}
