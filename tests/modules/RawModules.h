// The modules opened with dlopen and driven through their exported entry points,
// as hosts that do not use JUCE drive them.
#pragma once

#include <juce_core/juce_core.h>

#include "Vst3ClassIds.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <catch2/catch.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

/** A class ID of the VST3 module (the audio component's or the controller's), in the byte
    order that the module stores off Windows.
*/
inline testing::Vst3ClassId linuxClassId (bool controller)
{
    return testing::storedVst3ClassId (testing::vst3ClassIdText (controller, "I7aa", "Tessaphone"), testing::Vst3IdLayout::plain);
}

/** A class ID as the VST3 interfaces take it. */
inline const Steinberg::int8* asTuid (const testing::Vst3ClassId& id)
{
    return reinterpret_cast<const Steinberg::int8*> (id.data());
}

/** The VST3 module's audio component and its controller, made by the factory, initialised
    and connected as a host sets a plug-in up, and taken down in the reverse order.
*/
class Vst3Plugin
{
public:
    explicit Vst3Plugin (Steinberg::IPluginFactory& factory)
        : component (create<Steinberg::Vst::IComponent> (factory, false)),
          controller (create<Steinberg::Vst::IEditController> (factory, true)),
          componentPoint (component, Steinberg::Vst::IConnectionPoint::iid),
          controllerPoint (controller, Steinberg::Vst::IConnectionPoint::iid)
    {
        REQUIRE (component->initialize (nullptr) == Steinberg::kResultOk);
        REQUIRE (controller->initialize (nullptr) == Steinberg::kResultOk);

        REQUIRE (componentPoint != nullptr);
        REQUIRE (controllerPoint != nullptr);
        componentPoint->connect (controllerPoint.get());
        controllerPoint->connect (componentPoint.get());
    }

    ~Vst3Plugin()
    {
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            controllerPoint->disconnect (componentPoint.get());
            componentPoint->disconnect (controllerPoint.get());
        }

        controller->terminate();
        component->terminate();
        controller->release();
        component->release();
    }

    Steinberg::Vst::IComponent* const component;
    Steinberg::Vst::IEditController* const controller;

private:
    template <typename Interface>
    static Interface* create (Steinberg::IPluginFactory& factory, bool isController)
    {
        Interface* object = nullptr;
        REQUIRE (factory.createInstance (asTuid (linuxClassId (isController)), Interface::iid, reinterpret_cast<void**> (&object)) == Steinberg::kResultOk);
        REQUIRE (object != nullptr);
        return object;
    }

    ComPtr<Steinberg::Vst::IConnectionPoint> componentPoint, controllerPoint;

    JUCE_DECLARE_NON_COPYABLE (Vst3Plugin)
};

/** The stream a host hands to a VST3 component to save or restore its state: bytes in
    memory, owned by the host for the length of the call.
*/
class MemoryStream : public Steinberg::IBStream
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override
    {
        using namespace Steinberg;

        if (FUnknownPrivate::iidEqual (interfaceId, IBStream::iid) || FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
        {
            *object = this;
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto count = std::min ((size_t) std::max (numBytes, 0), bytes.size() - position);
        std::memcpy (buffer, bytes.data() + position, count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        const auto count = (size_t) std::max (numBytes, 0);
        bytes.resize (std::max (bytes.size(), position + count));
        std::memcpy (bytes.data() + position, buffer, count);
        position += count;

        if (numBytesWritten != nullptr)
            *numBytesWritten = (Steinberg::int32) count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? (Steinberg::int64) position : (Steinberg::int64) bytes.size());

        if (base + offset < 0 || base + offset > (Steinberg::int64) bytes.size())
            return Steinberg::kInvalidArgument;

        position = (size_t) (base + offset);
        return tell (result);
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override
    {
        if (result != nullptr)
            *result = (Steinberg::int64) position;

        return Steinberg::kResultOk;
    }

    std::vector<char> bytes;
    size_t position = 0;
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
    getChunk = 23,
    setChunk = 24,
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

    void setParameter (int index, float value) const
    {
        reinterpret_cast<void (*) (Vst2Effect*, int, float)> (effect->setParameter) (effect, index, value);
    }

    float getParameter (int index) const
    {
        return reinterpret_cast<float (*) (Vst2Effect*, int)> (effect->getParameter) (effect, index);
    }

    /** The plug-in's whole state, as a host saves it in a project (a bank chunk). */
    std::vector<char> getChunk() const
    {
        void* data = nullptr;
        const auto size = dispatch (opcodes::getChunk, 0, 0, &data);
        REQUIRE (data != nullptr);
        REQUIRE (size > 0);
        return { static_cast<const char*> (data), static_cast<const char*> (data) + size };
    }

    void setChunk (std::vector<char> chunk) const
    {
        dispatch (opcodes::setChunk, 0, (std::intptr_t) chunk.size(), chunk.data());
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
