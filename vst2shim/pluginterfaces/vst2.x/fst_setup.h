// Common set-up before the FST headers.
#pragma once

// FST marks the items whose numbers it has not confirmed as deprecated; JUCE
// names many of them in its tables, which would bury real warnings.
#ifndef FST_DONT_DEPRECATE_UNKNOWN
 #define FST_DONT_DEPRECATE_UNKNOWN 1
#endif
