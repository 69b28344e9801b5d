// Common set-up around the FST headers: both aeffect.h and aeffectx.h come here.
#pragma once

// FST marks the items whose numbers it has not confirmed as deprecated; JUCE
// names many of them in its tables, which would bury real warnings.
#ifndef FST_DONT_DEPRECATE_UNKNOWN
 #define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

// FST declares the speaker list of a speaker arrangement as an open array, but
// JUCE's VST 2 hosting code allocates the record as if it held 8 speakers, like
// the original interface. A program that hosts VST 2 modules through JUCE
// defines TESSAPHONE_VST2_HOST_SPEAKER_SLOTS=1 to get the 8 slots; plug-ins keep
// FST's record, which JUCE's plug-in wrapper sizes by the offset of the list.
#if TESSAPHONE_VST2_HOST_SPEAKER_SLOTS
 #define VstSpeakerArrangement VstSpeakerArrangementOpenEnded
#endif

#define FST2VST 1
#include <pluginterfaces/fst/fst.h>

#if TESSAPHONE_VST2_HOST_SPEAKER_SLOTS
 #undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
#endif
