// A library the program tests load into the game (LD_PRELOAD) to see every network connection it opens:
// each connect() or addressed sendto() to an internet address appends "<address>:<port>" to the file named by
// KESTRAVA_CONNECT_LOG, then goes on to the real call. Local sockets are not networking and are not noted.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Note(const sockaddr* address) {
    const char* log = std::getenv("KESTRAVA_CONNECT_LOG");
    if (!log || !address) return;
    char host[INET6_ADDRSTRLEN] = {};
    unsigned port = 0;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
        port = ntohs(in->sin_port);
    } else if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        port = ntohs(in6->sin6_port);
    } else {
        return;
    }
    char line[INET6_ADDRSTRLEN + 16];
    const int n = std::snprintf(line, sizeof line, "%s:%u\n", host, port);
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0) return;
    if (n > 0) (void)!::write(out, line, static_cast<std::size_t>(n));
    ::close(out);
}

template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    static const auto real = Real<int (*)(int, const sockaddr*, socklen_t)>("connect");
    Note(address);
    return real(fd, address, length);
}

extern "C" ssize_t sendto(int fd, const void* data, size_t size, int flags, const sockaddr* address, socklen_t length) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
    Note(address);
    return real(fd, data, size, flags, address, length);
}
