#pragma once

#include <catch2/catch.hpp>

namespace testing
{
/** Runs the test cases that the command line selects. A run whose filter matches no test
    case fails, and so does a test case or section that checks nothing: a run, and so a
    CTest entry, never passes having tested nothing.
*/
inline int runStrictSession (int argc, char* argv[])
{
    Catch::Session session;
    session.configData().warnings = static_cast<Catch::WarnAbout::What> (Catch::WarnAbout::NoTests
                                                                         | Catch::WarnAbout::NoAssertions);
    return session.run (argc, argv);
}
} // namespace testing
