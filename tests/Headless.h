#pragma once

#include <cstdlib>

namespace testing
{
/** Keeps this program, and every module it loads, away from any X server. With DISPLAY
    unset, JUCE connects to ":0" and would find whatever server sits there: the test run's
    own, or another that may go away mid-run and take the program with it. A name without
    a display number is one that Xlib turns down at once, without a connection attempt.
    Call this before the first thread starts.
*/
inline void runWithoutDisplay()
{
    ::setenv ("DISPLAY", "none", 1);
}
} // namespace testing
