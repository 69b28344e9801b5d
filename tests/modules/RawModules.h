// The modules opened with dlopen and driven through their exported entry points,
// as hosts that do not use JUCE drive them.
#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <catch2/catch.hpp>

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace raw
{
/** A shared library, loaded for the lifetime of the object. */
class Library
{
public:
    explicit Library (const char* path)
        : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL))
    {
        INFO ((handle == nullptr ? dlerror() : ""));
        REQUIRE (handle != nullptr);
    }

    ~Library() { dlclose (handle); }

    void* find (const char* symbol) const { return dlsym (handle, symbol); }

    template <typename Function>
    Function get (const char* symbol) const
    {
        auto* address = find (symbol);
        INFO (symbol);
        REQUIRE (address != nullptr);
        return reinterpret_cast<Function> (address);
    }

    void* const handle;

    JUCE_DECLARE_NON_COPYABLE (Library)
};

/** One interface of a VST3 object, asked for by its ID and released at the end. */
template <typename Interface>
class ComPtr
{
public:
    ComPtr (Steinberg::FUnknown* object, const Steinberg::TUID iid)
    {
        if (object->queryInterface (iid, reinterpret_cast<void**> (&pointer)) != Steinberg::kResultOk)
            pointer = nullptr;
    }

    ~ComPtr()
    {
        if (pointer != nullptr)
            pointer->release();
    }

    Interface* operator->() const { return pointer; }
    Interface* get() const { return pointer; }
    bool operator== (std::nullptr_t) const { return pointer == nullptr; }
    bool operator!= (std::nullptr_t) const { return pointer != nullptr; }

private:
    Interface* pointer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ComPtr)
};

/** The VST3 module as a Linux host opens it: dlopen, ModuleEntry, GetPluginFactory;
    then the factory is released, ModuleExit called and the library closed.
*/
class Vst3Module
{
public:
    Vst3Module()
        : library (TESSAPHONE_VST3_BINARY)
    {
        REQUIRE (library.get<bool (*) (void*)> ("ModuleEntry") (library.handle));
        pluginFactory = library.get<Steinberg::IPluginFactory* (*) ()> ("GetPluginFactory")();
        REQUIRE (pluginFactory != nullptr);
    }

    ~Vst3Module()
    {
        pluginFactory->release();
        library.get<bool (*)()> ("ModuleExit")();
    }

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }

    Library library;

private:
    Steinberg::IPluginFactory* pluginFactory = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Vst3Module)
};

//==============================================================================
/** The effect record of a VST 2 module, in the layout hosts read (64-bit). */
struct Vst2Effect
{
    using Dispatcher = std::intptr_t (*) (Vst2Effect*, int opcode, int index, std::intptr_t value, void* ptr, float opt);

    std::int32_t magic;
    Dispatcher dispatcher;
    void* process;
    void* setParameter;
    void* getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    std::intptr_t reserved1;
    std::intptr_t reserved2;
    std::int32_t initialDelay;
    std::int32_t realQualities;
    std::int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueID;
    std::int32_t version;
    void* processReplacing;
    void* processDoubleReplacing;
    char future[56];
};

static_assert (offsetof (Vst2Effect, flags) == 56 && offsetof (Vst2Effect, uniqueID) == 112 && sizeof (Vst2Effect) == 192);

/** The numbers that VST 2 hosts send. */
namespace opcodes
{
enum : int
{
    open = 0,
    close = 1,
    getParamDisplay = 7,
    getParamName = 8,
    getPlugCategory = 35,
    getEffectName = 45,
    getVendorString = 47,
    getProductString = 48,
    getVendorVersion = 49,
    vendorSpecific = 50,
    getTailSize = 52,
    getVstVersion = 58
};

enum : int
{
    hostVersion = 1
};
} // namespace opcodes

/** The VST 2 module as a host opens it: dlopen, VSTPluginMain with the host's
    callback, then effOpen; effClose and dlclose at the end.
*/
class Vst2Module
{
public:
    Vst2Module()
        : library (TESSAPHONE_VST2_BINARY)
    {
        using EntryPoint = Vst2Effect* (*) (Vst2Effect::Dispatcher);
        effect = library.get<EntryPoint> ("VSTPluginMain") (hostCallback);
        REQUIRE (effect != nullptr);
        dispatch (opcodes::open);
    }

    ~Vst2Module() { dispatch (opcodes::close); }

    std::intptr_t dispatch (int opcode, int index = 0, std::intptr_t value = 0, void* ptr = nullptr) const
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, 0.0f);
    }

    std::string dispatchText (int opcode, int index = 0) const
    {
        char buffer[256] {};
        dispatch (opcode, index, 0, buffer);
        return buffer;
    }

    Library library;
    Vst2Effect* effect = nullptr;

private:
    // A minimal host: it tells its VST version and answers nothing else.
    static std::intptr_t hostCallback (Vst2Effect*, int opcode, int, std::intptr_t, void*, float)
    {
        return opcode == opcodes::hostVersion ? 2400 : 0;
    }

    JUCE_DECLARE_NON_COPYABLE (Vst2Module)
};
} // namespace raw
