// VST 2 interface for JUCE's VST 2 wrapper and host, taken from Debian's fst-dev.
#pragma once
#include "fst_setup.h"
