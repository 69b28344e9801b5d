// Common set-up around the FST headers: both aeffect.h and aeffectx.h come here.
#pragma once

// FST marks the items whose numbers it has not confirmed as deprecated; JUCE
// names many of them in its tables, which would bury real warnings.
#ifndef FST_DONT_DEPRECATE_UNKNOWN
 #define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

// Two records are shorter in FST than in the original interface, and the other
// side of the call relies on the full size: JUCE's VST 2 hosting code allocates a
// speaker arrangement as if it held 8 speakers, and JUCE's plug-in wrapper writes
// one byte past the short label of a pin, into the reserve that hosts provide.
// A program that hosts VST 2 modules defines TESSAPHONE_VST2_HOST=1 to get the
// full records; plug-ins keep FST's, which the wrapper only writes into.
#if TESSAPHONE_VST2_HOST
 #define VstSpeakerArrangement VstSpeakerArrangementOpenEnded
 #define VstPinProperties VstPinPropertiesWithoutReserve
#endif

#define FST2VST 1
#include <pluginterfaces/fst/fst.h>

// Items that JUCE 8's VST 2 wrapper and hosting code name and FST lacks: the MIDI key
// name request (FST knows opcode 66 as fst_effGetMidiNoteName) and its record.
enum
{
    effGetMidiKeyName = 66,
    kVstMaxNameLen = 64
};

struct MidiKeyName
{
    int thisProgramIndex;
    int thisKeyNumber;
    char keyName[kVstMaxNameLen];
    int reserved;
    int flags;
};

#if TESSAPHONE_VST2_HOST
 #undef VstSpeakerArrangement
 #undef VstPinProperties

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    int flags;
    int arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};
#endif
