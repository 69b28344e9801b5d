// FXP/FXB program and bank records, written from the public file layout.
//
// JUCE's VST3 wrapper includes this inside its own namespace to write and read
// VST 2 compatible state, so it must not include anything itself. Every field is
// a 32-bit big-endian integer in the files; the structs only fix the offsets.
#pragma once

typedef int VstFxInt32;

struct fxProgram
{
    VstFxInt32 chunkMagic;   // 'CcnK'
    VstFxInt32 byteSize;     // size of this record, excluding chunkMagic and byteSize
    VstFxInt32 fxMagic;      // 'FxCk' (parameters) or 'FPCh' (opaque chunk)
    VstFxInt32 version;
    VstFxInt32 fxID;         // plug-in unique ID
    VstFxInt32 fxVersion;    // plug-in version
    VstFxInt32 numParams;
    char prgName[28];

    union
    {
        float params[1];

        struct
        {
            VstFxInt32 size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    VstFxInt32 chunkMagic;   // 'CcnK'
    VstFxInt32 byteSize;     // size of this record, excluding chunkMagic and byteSize
    VstFxInt32 fxMagic;      // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    VstFxInt32 version;
    VstFxInt32 fxID;         // plug-in unique ID
    VstFxInt32 fxVersion;    // plug-in version
    VstFxInt32 numPrograms;
    char future[128];

    union
    {
        fxProgram programs[1];

        struct
        {
            VstFxInt32 size;
            char chunk[1];
        } data;              // starts at byte 156, chunk data at byte 160
    } content;
};
