#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing
{
/** A TCP socket bound to a port on 127.0.0.1 that the system chooses and no other socket
    holds; throws when there is none.
*/
inline int bindFreeLoopbackPort (int& port)
{
    const auto fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);

    if (fd < 0
        || ::bind (fd, reinterpret_cast<const sockaddr*> (&address), length) != 0
        || ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        if (fd >= 0)
            ::close (fd);

        throw std::runtime_error ("cannot bind a port on 127.0.0.1");
    }

    port = (int) ntohs (address.sin_port);
    return fd;
}

/** A port on 127.0.0.1 that refuses every connection for as long as this process runs:
    it is bound here and never listened on, so no other program can take it.
*/
inline int closedLoopbackPort()
{
    static const int port = []
    {
        int p = 0;
        bindFreeLoopbackPort (p); // the socket stays open until the process ends
        return p;
    }();

    return port;
}

/** Every processor in a test asks some web site for updates, and so does every processor
    inside a module that a test loads. Curl reads its proxy settings from the environment
    at each request: requests to 127.0.0.1 go there directly, any other goes to a proxy on
    a closed local port and fails at once, without a name lookup. Call this before the
    first processor is made, while the program has no other threads.
*/
inline void keepWebRequestsOnLoopback()
{
    const auto proxy = "http://127.0.0.1:" + std::to_string (closedLoopbackPort());

    for (auto* name : { "http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
        ::setenv (name, proxy.c_str(), 1);

    ::setenv ("no_proxy", "127.0.0.1", 1);
    ::unsetenv ("NO_PROXY");
}
} // namespace testing
