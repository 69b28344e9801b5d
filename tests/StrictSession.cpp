// Catch's own code is compiled here, once, for every test program.
#define CATCH_CONFIG_RUNNER
#include <catch2/catch.hpp>

#include "StrictSession.h"

int testing::runStrictSession (int argc, char* argv[])
{
    Catch::Session session;
    session.configData().warnings = static_cast<Catch::WarnAbout::What> (Catch::WarnAbout::NoTests
                                                                         | Catch::WarnAbout::NoAssertions);
    return session.run (argc, argv);
}
