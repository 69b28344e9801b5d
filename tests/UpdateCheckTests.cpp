// Every processor asks the maker's server once whether a newer version exists. Here each
// processor is told to ask a server of its test's own, on a port of 127.0.0.1 that the
// system gives that server alone.

#include "LoopbackHttpServer.h"
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>

namespace
{
using testing::LoopbackHttpServer;
using Response = LoopbackHttpServer::Response;

// The exact request target that the check must send. The redirect responders also use it to
// recognise the first request, hop 0.
constexpr auto updateTarget = "/tessaphone_update.php?v=1.0.3";

LoopbackHttpServer::Responder answerAlways (Response response)
{
    // The response is copied into the responder, so every request gets the same answer whatever it
    // asks for.
    return [response] (const LoopbackHttpServer::Request&) { return response; };
}

// The result is final once the check's thread has ended.
void finishUpdateCheck (TessaphoneAudioProcessor& processor)
{
    // Failing here is clearer than join(), which throws when there is no thread to join, for
    // example when none was started or it was already joined.
    REQUIRE (processor.updateThread.joinable());
    processor.updateThread.join();
}
} // namespace

TEST_CASE ("Update check: one GET of the update address, without a body", "[update]")
{
    LoopbackHttpServer server (answerAlways (Response::complete (202)));
    TessaphoneAudioProcessor processor (server.getAddress());
    finishUpdateCheck (processor);

    const auto requests = server.getRequests();
    REQUIRE (requests.size() == 1);
    CHECK (requests[0].method == "GET");
    CHECK (requests[0].target == updateTarget);
    CHECK (requests[0].body.empty());

    // HTTP header names are case-insensitive, so the head is lowered before the search.
    auto head = juce::String (requests[0].head).toLowerCase();
    CHECK_FALSE (head.contains ("content-length:"));
    CHECK_FALSE (head.contains ("transfer-encoding:"));
}

TEST_CASE ("Update check: only status 202 announces an update, whatever the body", "[update]")
{
    struct Case
    {
        const char* name;
        Response response;
        bool expected;
    };

    // A 256 KiB body checks that the result does not depend on reading the body.
    const std::string largeBody (256 * 1024, 'x');

    // Catch runs the test case once for each entry. GENERATE_COPY is used because the list
    // captures largeBody.
    const auto c = GENERATE_COPY (values<Case> ({
        { "202, empty", Response::complete (202), true },
        { "202, text", Response::complete (202, "no newer version"), true },
        { "202, large body", Response::complete (202, largeBody), true },
        { "202, body that never ends", Response::endless (202), true },
        { "200, empty", Response::complete (200), false },
        { "200, saying 202", Response::complete (200, "202"), false },
        { "204", Response::complete (204), false },
        { "404", Response::complete (404, "not found"), false },
        { "500", Response::complete (500, "error"), false },
        { "503, endless body", Response::endless (503), false },
    }));

    INFO (c.name);
    LoopbackHttpServer server (answerAlways (c.response));
    TessaphoneAudioProcessor processor (server.getAddress());
    finishUpdateCheck (processor);

    CHECK (processor.updateAvailable == c.expected);

    // The answer is dropped as soon as its status is known: the connection is already closed.
    CHECK (server.waitForClientsToHangUp (1));
    // Exactly one request means that the status alone decided the result, with no retry.
    CHECK (server.getRequests().size() == 1);
}

TEST_CASE ("Update check: up to five redirects are followed", "[update]")
{
    // The update address redirects to /hop/1, /hop/k to /hop/k+1, and /hop/<numRedirects> answers 202.
    const auto redirectChain = [] (const std::string& address, int numRedirects)
    {
        return [address, numRedirects] (const LoopbackHttpServer::Request& request)
        {
            // "/hop/" is five characters, so "/hop/3" yields hop 3.
            const auto hop = request.target == updateTarget ? 0 : std::stoi (request.target.substr (5));

            if (hop == numRedirects)
                return Response::complete (202);

            // A 302 with an empty body and a Location header that points at the next hop on the
            // same server.
            return Response::complete (302, {}, "Location: " + address + "/hop/" + std::to_string (hop + 1) + "\r\n");
        };
    };

    struct Case
    {
        int numRedirects;
        bool expected;
    };

    // Five redirects still end at the 202; a sixth is not followed, so no update is seen.
    const auto c = GENERATE (values<Case> ({ { 1, true }, { 5, true }, { 6, false } }));

    INFO (c.numRedirects << " redirects");
    // The redirect chain needs the server's own address, which exists only after construction, so
    // the 500 responder is replaced at once.
    LoopbackHttpServer server (answerAlways (Response::complete (500)));
    server.setResponder (redirectChain (server.getAddress(), c.numRedirects));
    TessaphoneAudioProcessor processor (server.getAddress());
    finishUpdateCheck (processor);

    CHECK (processor.updateAvailable == c.expected);
    // Six redirects give min(6, 5) + 1 = 6 requests: the first one and five followed hops. One
    // redirect gives 2.
    CHECK (server.getRequests().size() == (size_t) std::min (c.numRedirects, 5) + 1);
}

TEST_CASE ("Update check: no server means no update", "[update]")
{
    SECTION ("nothing listens: the connection is refused")
    {
        TessaphoneAudioProcessor processor ("http://127.0.0.1:" + std::to_string (testing::closedLoopbackPort()));
        finishUpdateCheck (processor);
        CHECK_FALSE (processor.updateAvailable);
    }

    SECTION ("the server accepts the request and never answers")
    {
        LoopbackHttpServer server (answerAlways (Response::silent()));
        TessaphoneAudioProcessor processor (server.getAddress());

        // The client gives up by itself (after a few seconds without data) ...
        CHECK (server.waitForClientsToHangUp (1, std::chrono::seconds (30)));
        CHECK (server.getNumAnswered() == 0);
        finishUpdateCheck (processor);
        CHECK_FALSE (processor.updateAvailable);
    }

    SECTION ("closing the plug-in waits for a silent server, but not for long")
    {
        LoopbackHttpServer server (answerAlways (Response::silent()));
        auto processor = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
        // The request must be in flight before the processor is destroyed, or the test would
        // measure nothing.
        REQUIRE (server.waitForRequests (1));

        // ... and so does a host that closes the plug-in meanwhile. The limit only catches a hang.
        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        // The 30 s bound only separates a hang from the client's own timeout.
        CHECK (std::chrono::steady_clock::now() - start < std::chrono::seconds (30));

        CHECK (server.waitForClientsToHangUp (1, std::chrono::seconds (1)));
        CHECK (server.getRequests().size() == 1);
    }
}

TEST_CASE ("Update check: runs beside the processor, which waits for it only when destroyed", "[update]")
{
    LoopbackHttpServer server (answerAlways (Response::complete (202)));

    SECTION ("the constructor returns before the answer arrives")
    {
        // The server takes requests but keeps the responses until holdAnswers (false).
        server.holdAnswers (true);
        TessaphoneAudioProcessor processor (server.getAddress());

        REQUIRE (server.waitForRequests (1));
        CHECK (server.getNumAnswered() == 0);
        // The flag is still false while the answer is held, so the constructor did not wait for
        // it.
        CHECK_FALSE (processor.updateAvailable);

        server.holdAnswers (false);
        finishUpdateCheck (processor);
        CHECK (processor.updateAvailable);
    }

    SECTION ("a processor destroyed at once asks at most once, and its destructor does not wait for the answer")
    {
        server.holdAnswers (true);
        auto processor = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
        processor.reset();

        // Any request that went out has been dropped: nothing is left to answer.
        CHECK (server.waitForClientsToHangUp (0, std::chrono::seconds (1)));
        CHECK (server.getNumAnswered() == 0);
        // The processor may be gone before its thread sends anything, so zero requests also pass.
        CHECK (server.getRequests().size() <= 1);
    }
}

TEST_CASE ("Update check: each processor asks once and keeps its own answer", "[update]")
{
    LoopbackHttpServer server (answerAlways (Response::complete (202)));

    SECTION ("two processors at the same time make two requests")
    {
        TessaphoneAudioProcessor first (server.getAddress()), second (server.getAddress());
        finishUpdateCheck (first);
        finishUpdateCheck (second);

        CHECK (server.getRequests().size() == 2);
        CHECK (first.updateAvailable);
        CHECK (second.updateAvailable);
    }

    SECTION ("a later answer does not reach an earlier processor, nor a host's use a second request")
    {
        auto first = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
        // A host prepares the processor before playing. This call must not start another check.
        first->prepareToPlay (48000.0, 512);
        finishUpdateCheck (*first);

        // From now on every request gets 200, so only the second processor can see that answer.
        server.setResponder (answerAlways (Response::complete (200)));
        auto second = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
        finishUpdateCheck (*second);

        CHECK (first->updateAvailable);
        CHECK_FALSE (second->updateAvailable);

        // Playing, saving and restoring never ask again.
        const auto signal = testing::noise (4096, 0.5, 1);
        // Audio, a state save and a restore on the other processor all run here. None of them may
        // add a request.
        testing::run (*first, signal, signal);
        juce::MemoryBlock state;
        first->getStateInformation (state);
        second->setStateInformation (state.getData(), (int) state.getSize());

        first.reset();
        second.reset();
        // The count is taken after both destructors, so a request started on the way out would
        // also be counted.
        CHECK (server.getRequests().size() == 2);
    }
}

TEST_CASE ("Update check: a request in flight is dropped when the processor goes", "[update]")
{
    LoopbackHttpServer server (answerAlways (Response::complete (202)));
    server.holdAnswers (true);

    auto processor = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
    REQUIRE (server.waitForRequests (1));

    // The server would answer in ten seconds; the host closing the plug-in waits for
    // JUCE's client to notice the cancellation, a second at the most.
    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    // Destruction must return within 2 s although the server still holds its answer.
    CHECK (std::chrono::steady_clock::now() - start < std::chrono::seconds (2));
    CHECK (server.getNumAnswered() == 0);

    // Once the server tries to answer, it finds nobody listening.
    server.holdAnswers (false);
    // Releasing the held answer now finds the connection already closed by the client.
    CHECK (server.waitForClientsToHangUp (1, std::chrono::seconds (1)));
}

TEST_CASE ("Update check: no server keeps the check, or a host closing the plug-in, waiting long", "[update]")
{
    // How the server answers, given its own address.
    using Behaviour = std::function<LoopbackHttpServer::Responder (const std::string& address)>;

    // Each answer is a redirect to the next hop, after the given delay.
    const auto slowRedirects = [] (int delayMs) -> Behaviour
    {
        return [delayMs] (const std::string& address) -> LoopbackHttpServer::Responder
        {
            return [address, delayMs] (const LoopbackHttpServer::Request& request)
            {
                const auto hop = request.target == updateTarget ? 0 : std::stoi (request.target.substr (5));
                return Response::complete (302, {}, "Location: " + address + "/hop/" + std::to_string (hop + 1) + "\r\n").after (delayMs);
            };
        };
    };

    const Behaviour drippingRedirect = [] (const std::string& address)
    {
        // A 302 whose Location points elsewhere on the same server, sent by the drip responder so
        // that the answer never quite completes.
        return answerAlways (Response::dripping (302, "Location: " + address + "/elsewhere\r\n"));
    };

    struct Case
    {
        const char* name;
        Behaviour behaviour;
    };

    const auto c = GENERATE_COPY (values<Case> ({
        { "a redirect whose body drips in at 150 bytes/s", drippingRedirect },
        { "a chain of redirects, each after 2.9 s", slowRedirects (2900) },
    }));

    INFO (c.name);
    using std::chrono::steady_clock;

    // The silent responder is a placeholder. Each case's responder needs the server's address and
    // is set on the next line.
    LoopbackHttpServer server (answerAlways (Response::silent()));
    server.setResponder (c.behaviour (server.getAddress()));

    SECTION ("the whole check ends by itself, without an update, once it has taken its 3 s")
    {
        TessaphoneAudioProcessor processor (server.getAddress());
        REQUIRE (server.waitForRequests (1));

        const auto start = steady_clock::now();
        finishUpdateCheck (processor);
        // The 4500 ms bound is the 3 s budget plus a margin for scheduling.
        CHECK (steady_clock::now() - start < std::chrono::milliseconds (4500));
        CHECK_FALSE (processor.updateAvailable);
        CHECK (server.waitForClientsToHangUp (1, std::chrono::seconds (1)));
    }

    SECTION ("a host closing the plug-in meanwhile waits well under 3.5 s")
    {
        auto processor = std::make_unique<TessaphoneAudioProcessor> (server.getAddress());
        REQUIRE (server.waitForRequests (1));
        // The check is left to run for 1.5 s first, so that the plug-in is closed midway through
        // it.
        std::this_thread::sleep_for (std::chrono::milliseconds (1500));

        const auto start = steady_clock::now();
        processor.reset();
        CHECK (steady_clock::now() - start < std::chrono::milliseconds (3500));
        CHECK (server.waitForClientsToHangUp (1, std::chrono::seconds (1)));
    }
}

//==============================================================================
namespace
{
// These are the child process's exit codes. The messages printed for codes 10 to 14 are listed
// where the parent reads the status.
enum ChildResult
{
    childPassed = 0,
    threadsStillStart = 10,
    constructorThrew,
    threadLeftRunning,
    processingFailed,
    stateFailed
};

// Leaves the heap a little room to grow, but none for a thread's stack. New threads ask
// for bigger stacks than any that an earlier thread left behind for reuse.
void limitAddressSpace()
{
    // Every new thread then asks for 64 MiB of stack, far more than the 4 MiB of headroom below.
    constexpr size_t stackSize = 64 * 1024 * 1024;
    constexpr size_t headroom = 4 * 1024 * 1024;

    pthread_attr_t attributes;
    ::pthread_attr_init (&attributes);
    ::pthread_attr_setstacksize (&attributes, stackSize);
    ::pthread_setattr_default_np (&attributes);
    ::pthread_attr_destroy (&attributes);

    // The first field of statm is the process's whole virtual size in pages.
    std::ifstream statm ("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;

    // For example, 200000 pages of 4096 bytes plus 4 MiB gives a limit of about 823 MB, just above
    // the current size.
    const auto limit = (rlim_t) (pages * (size_t) ::sysconf (_SC_PAGESIZE) + headroom);
    const rlimit rl { limit, limit };
    ::setrlimit (RLIMIT_AS, &rl);
}

// This runs only in the forked child. The value it returns becomes the child's exit code.
int useProcessorsWithoutThreads()
{
    limitAddressSpace();

    try
    {
        // This probe shows whether the limit works. std::thread throws std::system_error when a
        // thread cannot start; if one starts anyway, the test cannot prove anything.
        std::thread t ([] {});
        t.join();
        return threadsStillStart;
    }
    catch (const std::system_error&)
    {
    }

    try
    {
        auto processor = testing::makeProcessor();
        auto other = testing::makeProcessor();

        if (processor == nullptr || other == nullptr)
            return processingFailed;

        // The thread either never started or has finished without reporting an update.
        if (processor->updateThread.joinable() || processor->updateAvailable)
            return threadLeftRunning;

        const auto voice = testing::saw (8192, 110.0, 48000.0, 0.5);
        const auto carrier = testing::noise (8192, 0.5, 7);
        const auto out = testing::run (*processor, voice, carrier);
        // The level is measured over the second half only. Output that is silent, non-finite or a
        // copy of the input counts as a failure.
        const auto level = testing::rms (out[0], 4096, 8192);

        if (! std::isfinite (level) || level < 1.0e-4 || out[0] == voice)
            return processingFailed;

        // The state must round-trip a non-default value from one processor to the other even
        // without the update thread.
        testing::setParam (*processor->lowParam, 0.25f);
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        other->setStateInformation (state.getData(), (int) state.getSize());

        if (other->lowParam->get() != 0.25f)
            return stateFailed;
    }
    catch (...)
    {
        // Any exception in the block above, not only one from a constructor, is reported with this
        // code.
        return constructorThrew;
    }

    return childPassed;
}
} // namespace

TEST_CASE ("Update check: a processor whose thread cannot start works without the check", "[update]")
{
    // The limit is set in a child process, so that only it runs out of room for threads.
    const auto child = ::fork();
    REQUIRE (child >= 0);

    // _exit skips the exit handlers and static destructors that the child inherited from the test
    // runner.
    if (child == 0)
        ::_exit (useProcessorsWithoutThreads());

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    // The parent polls every 20 ms. After 60 s it kills the child and reaps it, so that no zombie
    // is left.
    while (::waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            FAIL ("the child process hung");
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    // A child killed by a signal, including the kill above, has no exit status to check.
    REQUIRE (WIFEXITED (status));
    const auto result = WEXITSTATUS (status);
    INFO ("child result " << result << " (10: threads still start under the limit, 11: the constructor threw, "
                                       "12: a thread was left, 13: processing failed, 14: state failed)");
    CHECK (result == childPassed);
}
