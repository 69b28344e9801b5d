#pragma once

namespace testing
{
/** Runs the test cases that the command line selects. A run whose filter matches no test
    case fails, and so does a test case or section that checks nothing: a run, and so a
    CTest entry, never passes having tested nothing.
*/
int runStrictSession (int argc, char* argv[]);
} // namespace testing
