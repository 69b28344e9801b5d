#pragma once

#include "LoopbackOnly.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing
{
/** A tiny HTTP/1.1 server on 127.0.0.1 for the update check: it records every request
    and answers each one as the test tells it, including not at all.
*/
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method, target, head, body;
    };

    struct Response
    {
        enum class Kind
        {
            complete,    // status, headers and the whole body, then keep the connection open
            endlessBody, // status and headers, then body chunks until the client hangs up
            drippingBody, // status, headers and a long body announced, sent at 150 bytes/s
            silent       // read the request, then never answer
        };

        int status = 200;
        std::string body;
        std::string extraHeaders; // each line ending in "\r\n"
        Kind kind = Kind::complete;
        int delayMs = 0;          // before the answer starts

        static Response complete (int status, std::string body = {}, std::string extraHeaders = {})
        {
            return { status, std::move (body), std::move (extraHeaders), Kind::complete };
        }

        static Response endless (int status) { return { status, {}, {}, Kind::endlessBody }; }

        static Response dripping (int status, std::string extraHeaders = {})
        {
            return { status, {}, std::move (extraHeaders), Kind::drippingBody };
        }

        static Response silent() { return { 0, {}, {}, Kind::silent }; }

        /** The same answer, started only after the given time. */
        Response after (int milliseconds) const
        {
            auto delayed = *this;
            delayed.delayMs = milliseconds;
            return delayed;
        }
    };

    using Responder = std::function<Response (const Request&)>;

    /** Listens on a port of its own, chosen by the system: servers of tests that run at the
        same time, in this program or another, never see each other's requests.
    */
    explicit LoopbackHttpServer (Responder responderToUse)
        : responder (std::move (responderToUse))
    {
        listenSocket = openListeningSocket (port);
        acceptThread = std::thread ([this] { acceptConnections(); });
    }

    ~LoopbackHttpServer()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
            answersHeld = false;
        }

        changed.notify_all();
        acceptThread.join();

        for (auto& t : connectionThreads)
            t.join();

        ::close (listenSocket);
    }

    /** The address to ask, "http://127.0.0.1:<port>". */
    std::string getAddress() const { return "http://127.0.0.1:" + std::to_string (port); }

    void setResponder (Responder newResponder)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        responder = std::move (newResponder);
    }

    /** While held (for ten seconds at most), requests are recorded but not answered. */
    void holdAnswers (bool shouldHold)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            answersHeld = shouldHold;
            holdDeadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        }

        changed.notify_all();
    }

    std::vector<Request> getRequests() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return requests;
    }

    int getNumAnswered() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return numAnswered;
    }

    int getNumOpenConnections() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return numOpenConnections;
    }

    bool waitForRequests (size_t numRequests, std::chrono::milliseconds timeout = std::chrono::seconds (10))
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, timeout, [&] { return requests.size() >= numRequests; });
    }

    /** Waits until the server has seen the given number of requests and no connection is left open. */
    bool waitForClientsToHangUp (size_t numRequests, std::chrono::milliseconds timeout = std::chrono::seconds (10))
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, timeout, [&] { return requests.size() >= numRequests && numOpenConnections == 0; });
    }

private:
    static constexpr int pollIntervalMs = 20;

    int port = 0;
    Responder responder;
    int listenSocket = -1;
    std::thread acceptThread;
    std::list<std::thread> connectionThreads; // touched by the accept thread only, until the destructor

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Request> requests;
    int numAnswered = 0;
    int numOpenConnections = 0;
    bool answersHeld = false;
    std::chrono::steady_clock::time_point holdDeadline;
    bool stopping = false;

    static int openListeningSocket (int& port)
    {
        const auto fd = bindFreeLoopbackPort (port);

        if (::listen (fd, 16) != 0)
        {
            ::close (fd);
            throw std::runtime_error ("listen() failed");
        }

        return fd;
    }

    bool isStopping()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return stopping;
    }

    // Waits for the socket to become readable; false once the server stops.
    bool waitForInput (int fd)
    {
        pollfd p { fd, POLLIN, 0 };

        while (! isStopping())
            if (::poll (&p, 1, pollIntervalMs) > 0)
                return true;

        return false;
    }

    void acceptConnections()
    {
        while (waitForInput (listenSocket))
        {
            const auto fd = ::accept4 (listenSocket, nullptr, nullptr, SOCK_CLOEXEC);

            if (fd < 0)
                continue;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                ++numOpenConnections;
            }

            connectionThreads.emplace_back ([this, fd] { serve (fd); });
        }
    }

    void serve (int fd)
    {
        std::string received;

        while (readRequest (fd, received))
            if (! answer (fd))
                break;

        // Whatever happened, wait for the client to hang up: that is when its request has ended.
        while (waitForInput (fd))
        {
            char buffer[4096];

            if (::recv (fd, buffer, sizeof (buffer), 0) <= 0)
                break;
        }

        ::close (fd);

        {
            const std::lock_guard<std::mutex> lock (mutex);
            --numOpenConnections;
        }

        changed.notify_all();
    }

    // Reads one request (head and any Content-Length body) and records it.
    bool readRequest (int fd, std::string& received)
    {
        auto headEnd = std::string::npos;

        while ((headEnd = received.find ("\r\n\r\n")) == std::string::npos)
            if (! receiveMore (fd, received))
                return false;

        Request request;
        request.head = received.substr (0, headEnd + 2);
        received.erase (0, headEnd + 4);

        const auto firstSpace = request.head.find (' ');
        const auto secondSpace = request.head.find (' ', firstSpace + 1);
        request.method = request.head.substr (0, firstSpace);
        request.target = request.head.substr (firstSpace + 1, secondSpace - firstSpace - 1);

        const auto lengthAt = lowercase (request.head).find ("\r\ncontent-length:");
        const auto bodyLength = lengthAt == std::string::npos ? size_t {}
                                                              : (size_t) std::stoul (request.head.substr (lengthAt + 17));

        while (received.size() < bodyLength)
            if (! receiveMore (fd, received))
                return false;

        request.body = received.substr (0, bodyLength);
        received.erase (0, bodyLength);

        {
            const std::lock_guard<std::mutex> lock (mutex);
            requests.push_back (request);
        }

        changed.notify_all();
        return true;
    }

    bool receiveMore (int fd, std::string& received)
    {
        if (! waitForInput (fd))
            return false;

        char buffer[4096];
        const auto n = ::recv (fd, buffer, sizeof (buffer), 0);

        if (n <= 0)
            return false;

        received.append (buffer, (size_t) n);
        return true;
    }

    // Answers the last recorded request; false when the connection should not be used again.
    bool answer (int fd)
    {
        Response response;

        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait_until (lock, holdDeadline, [this] { return ! answersHeld; });

            if (stopping)
                return false;

            response = responder (requests.back());

            if (response.kind == Response::Kind::silent)
                return false;

            ++numAnswered;
        }

        changed.notify_all();

        for (auto waited = 0; waited < response.delayMs; waited += pollIntervalMs)
        {
            if (isStopping())
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (pollIntervalMs));
        }

        std::string head = "HTTP/1.1 " + std::to_string (response.status) + " Status\r\n" + response.extraHeaders;

        if (response.kind == Response::Kind::endlessBody || response.kind == Response::Kind::drippingBody)
        {
            // Endless: chunks of 16 bytes. Dripping: three bytes at a time, 150 bytes/s,
            // faster than any low-speed limit of 100 bytes/s.
            const auto dripping = response.kind == Response::Kind::drippingBody;
            const std::string piece = dripping ? "abc" : "10\r\n0123456789abcdef\r\n";

            if (! send (fd, head + (dripping ? "Content-Length: 1000000\r\n\r\n" : "Transfer-Encoding: chunked\r\n\r\n")))
                return false;

            while (! isStopping() && send (fd, piece))
                std::this_thread::sleep_for (std::chrono::milliseconds (pollIntervalMs));

            return false;
        }

        return send (fd, head + "Content-Length: " + std::to_string (response.body.size()) + "\r\n\r\n" + response.body);
    }

    // False once the client has gone.
    bool send (int fd, const std::string& data)
    {
        for (size_t sent = 0; sent < data.size();)
        {
            pollfd p { fd, POLLOUT, 0 };

            if (isStopping())
                return false;

            if (::poll (&p, 1, pollIntervalMs) <= 0)
                continue;

            const auto n = ::send (fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

            if (n < 0)
                return false;

            sent += (size_t) n;
        }

        return true;
    }

    static std::string lowercase (std::string s)
    {
        for (auto& c : s)
            c = (char) std::tolower ((unsigned char) c);

        return s;
    }
};
} // namespace testing
