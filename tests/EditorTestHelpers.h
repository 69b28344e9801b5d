#pragma once

#include "editor/Artwork.h"
#include "editor/PluginEditor.h"

#include <catch2/catch.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// JUCE's own message-loop step on Linux (the plug-in wrappers use it the same way);
// JUCE 7.0.6 moved it into juce::detail.
#if JUCE_VERSION >= 0x70006
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace testing
{
using juce::detail::dispatchNextMessageOnSystemQueue;
}
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testing
{
using juce::dispatchNextMessageOnSystemQueue;
}
#endif

namespace testing
{
/** JUCE's default font. JUCE 8 builds fonts from FontOptions, which JUCE 7 lacks. */
inline juce::Font defaultFont()
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions());
#else
    return juce::Font();
#endif
}

/** Runs the message loop for a while: timers, async clicks, window events. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

inline bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

#define REQUIRE_DISPLAY()                                                  \
    do                                                                     \
    {                                                                      \
        INFO ("this test opens real windows: run it under xvfb-run -a");  \
        REQUIRE (testing::hasDisplay());                                   \
    } while (false)

//==============================================================================
/** Every value change and gesture of a processor's parameters, in order, as text:
    "Band16 begin", "Band16 = 1.000", "Band16 end".
*/
struct ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
    explicit ParameterRecorder (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }

    ~ParameterRecorder() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }

    std::vector<std::string> events;

private:
    std::string nameOf (int index) const
    {
        return processor.getParameters()[index]->getName (100).toStdString();
    }

    void parameterValueChanged (int index, float newValue) override
    {
        events.push_back (nameOf (index) + " = " + juce::String (newValue, 3).toStdString());
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back (nameOf (index) + (starting ? " begin" : " end"));
    }

    juce::AudioProcessor& processor;
};

//==============================================================================
template <typename ComponentType = juce::Component>
ComponentType& child (juce::Component& editor, const juce::String& name)
{
    for (auto* c : editor.getChildren())
        if (c->getName() == name)
            if (auto* typed = dynamic_cast<ComponentType*> (c))
                return *typed;

    FAIL ("no child named " << name);
    throw std::logic_error ("unreachable");
}

inline bool hasChild (juce::Component& editor, const juce::String& name)
{
    for (auto* c : editor.getChildren())
        if (c->getName() == name)
            return true;

    return false;
}

/** The logo and the badge are the editor's two image buttons, the logo first. */
inline juce::ImageButton& imageButton (juce::Component& editor, size_t index)
{
    std::vector<juce::ImageButton*> found;

    for (auto* c : editor.getChildren())
        if (auto* b = dynamic_cast<juce::ImageButton*> (c))
            found.push_back (b);

    REQUIRE (found.size() == 2);
    return *found[index];
}

inline juce::ImageButton& logoButton (juce::Component& editor) { return imageButton (editor, 0); }
inline juce::ImageButton& badgeButton (juce::Component& editor) { return imageButton (editor, 1); }

/** Closes an editor as hosts do: the processor is told before the editor goes (from JUCE
    8.0.11 the processor keeps a plain pointer to its active editor).
*/
inline void closeEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    editor->processor.editorBeingDeleted (editor.get());
    editor.reset();
}

/** Lets the processor's update check end, so that a test can set the flag it writes. */
inline void finishUpdateCheck (TessaphoneAudioProcessor& processor)
{
    if (processor.updateThread.joinable())
        processor.updateThread.join();
}

inline void setParameter (juce::AudioProcessorParameter* param, float value)
{
    param->setValueNotifyingHost (value);
}

/** A click as JUCE's button delivers it: toggles the state, then calls the listeners. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pumpMessages (5);
}

//==============================================================================
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::Point<float> downPosition,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now,
             numberOfClicks, position != downPosition };
}

/** A press at `from`, drags through each of `path`, and a release at the last point. */
inline void drag (juce::Component& target, juce::Point<float> from, const std::vector<juce::Point<float>>& path,
                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    target.mouseDown (mouseEvent (target, from, from, mods));

    auto last = from;

    for (auto point : path)
    {
        target.mouseDrag (mouseEvent (target, point, from, mods));
        last = point;
    }

    target.mouseUp (mouseEvent (target, last, from, juce::ModifierKeys()));
}

//==============================================================================
// Pictures: the editor rendered into an image, and what a region of it should show,
// composed from the embedded images themselves so that the tests hold for any art.

inline juce::Image snapshot (juce::Component& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

inline juce::Image backgroundOn()
{
    return artwork::get (BinaryData::background_on_png, BinaryData::background_on_pngSize);
}

inline juce::Image backgroundOff()
{
    return artwork::get (BinaryData::background_off_png, BinaryData::background_off_pngSize);
}

/** The number of pixels that differ between two pictures of the same size and format. */
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    REQUIRE (a.getBounds() == b.getBounds());
    REQUIRE (a.getFormat() == b.getFormat());

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    auto count = 0;

    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (std::memcmp (da.getPixelPointer (x, y), db.getPixelPointer (x, y), (size_t) da.pixelStride) != 0)
                ++count;

    return count;
}

inline bool sameIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    return differingPixels (a.getClippedImage (area), b.getClippedImage (area)) == 0;
}

/** What an area of the editor should show: a background with frames drawn onto it.
    Positions are in editor coordinates; what falls outside the area is cut off, as the
    editor cuts a control's drawing off at its bounds.
*/
struct Expected
{
    Expected (const juce::Image& background, juce::Rectangle<int> areaToShow)
        : area (areaToShow), image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true)
    {
        juce::Graphics g (image);
        g.drawImageAt (background, -area.getX(), -area.getY());
    }

    /** Frame `index` of a strip of frames `frameHeight` tall, with its top-left at (x, y). */
    Expected& frame (const juce::Image& strip, int index, int frameHeight, int x, int y)
    {
        juce::Graphics g (image);
        g.drawImage (strip, x - area.getX(), y - area.getY(), strip.getWidth(), frameHeight,
                     0, index * frameHeight, strip.getWidth(), frameHeight, false);
        return *this;
    }

    /** The upper (off) or lower (on) frame of a two-frame image. */
    Expected& offOrOn (const juce::Image& twoFrames, bool on, int x, int y)
    {
        return frame (twoFrames, on ? 1 : 0, twoFrames.getHeight() / 2, x, y);
    }

    /** Whether the same area of a snapshot of the whole editor shows exactly this. */
    bool isShownIn (const juce::Image& snapshotOfEditor) const
    {
        return differingPixels (snapshotOfEditor.getClippedImage (area), image) == 0;
    }

    juce::Rectangle<int> area;
    juce::Image image;
};

//==============================================================================
// Processors that differ from the shipped one, for the editor's failure paths.

/** The shipped processor with further parameters after its eleven. */
struct ProcessorWithExtraParameters : public TessaphoneAudioProcessor
{
    ProcessorWithExtraParameters()
    {
        addParameter (new juce::AudioParameterBool (juce::ParameterID { "dbExtraSwitch", 1 }, "ExtraSwitch", false));
        addParameter (new juce::AudioParameterFloat (juce::ParameterID { "dbExtraKnob", 1 }, "ExtraKnob", 0.0f, 1.0f, 0.5f));
    }
};

/** The shipped processor without the parameter of one ID. The parameter member of that
    ID still points at a live parameter, but one that the processor's list no longer holds.
*/
struct ProcessorLacking : public TessaphoneAudioProcessor
{
    explicit ProcessorLacking (const juce::String& missingID)
    {
        juce::AudioProcessorParameterGroup tree;

        for (auto* param : getParameters())
        {
            auto copy = copyOf (*param);

            if (copy->paramID == missingID)
                dropped = std::move (copy);
            else
                tree.addChild (std::move (copy));
        }

        setParameterTree (std::move (tree));

        enableParam = dynamic_cast<juce::AudioParameterBool*> (find ("dbEnable"));
        band8Param = dynamic_cast<juce::AudioParameterBool*> (find ("dbBand8"));
        band16Param = dynamic_cast<juce::AudioParameterBool*> (find ("dbBand16"));
        band32Param = dynamic_cast<juce::AudioParameterBool*> (find ("dbBand32"));
        lowParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbLow"));
        midParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbMid"));
        highParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbHigh"));
        inParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbIn"));
        formantParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbFormant"));
        releaseParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbRelease"));
        outParam = dynamic_cast<juce::AudioParameterFloat*> (find ("dbOut"));
    }

    std::unique_ptr<juce::RangedAudioParameter> dropped;

private:
    static std::unique_ptr<juce::RangedAudioParameter> copyOf (juce::AudioProcessorParameter& param)
    {
        const auto defaultValue = param.getDefaultValue();

        if (auto* s = dynamic_cast<juce::AudioParameterBool*> (&param))
            return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { s->paramID, 0 }, s->name,
                                                               defaultValue >= 0.5f);

        auto& f = dynamic_cast<juce::AudioParameterFloat&> (param);
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { f.paramID, 0 }, f.name, f.range,
                                                            f.range.convertFrom0to1 (defaultValue));
    }

    juce::RangedAudioParameter* find (const juce::String& id)
    {
        if (dropped != nullptr && dropped->paramID == id)
            return dropped.get();

        for (auto* param : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param); ranged->paramID == id)
                return ranged;

        return nullptr;
    }
};

inline const juce::StringArray& allParameterIDs()
{
    static const juce::StringArray ids { "dbEnable", "dbBand8", "dbBand16", "dbBand32", "dbLow", "dbMid",
                                         "dbHigh", "dbIn", "dbFormant", "dbRelease", "dbOut" };
    return ids;
}

inline const juce::StringArray& allControlNames()
{
    static const juce::StringArray names { "Enable", "Band8", "Band16", "Band32", "LOW", "MID",
                                           "HIGH", "IN", "FORMANT", "RELEASE", "OUT" };
    return names;
}
} // namespace testing
