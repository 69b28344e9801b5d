// The about window and the update prompt that a click on the logo or the badge opens:
// their texts in English and Japanese, their buttons and answers, the maker's site in the
// browser, and the editor closed while one of them is open.

#include "EditorTestHelpers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

using namespace testing;
using Language = TessaphoneAudioProcessorEditor::TextLanguage;

namespace
{
const juce::String site = JucePlugin_ManufacturerWebsite;

const juce::String englishAboutTitle = "About Tessaphone";
const juce::String japaneseAboutTitle = juce::String::fromUTF8 ("Tessaphoneについて");

// The prompt's texts in each language, the product name joined in.
const TessaphoneAudioProcessorEditor::PromptTexts englishPrompt {
    "New Tessaphone is released", "Do you want to get the new version ? ", "Yes, open the webpage", "No, check later"
};

const TessaphoneAudioProcessorEditor::PromptTexts japanesePrompt {
    juce::String::fromUTF8 ("新しいバージョンのTessaphoneがリリースされています"),
    juce::String::fromUTF8 ("Webサイトから新しいバージョンを入手しますか？ "),
    juce::String::fromUTF8 ("はい"),
    juce::String::fromUTF8 ("いいえ")
};

bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (5);
    }

    return true;
}

/** Every alert window that exists, shown or hidden. */
std::vector<juce::AlertWindow*> alertWindows()
{
    std::vector<juce::AlertWindow*> found;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            found.push_back (alert);

    return found;
}

juce::AlertWindow* modalWindow()
{
    if (juce::Component::getNumCurrentlyModalComponents() != 1)
        return nullptr;

    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

struct ButtonInfo
{
    juce::String text;
    int result;

    bool operator== (const ButtonInfo& other) const { return text == other.text && result == other.result; }
};

std::ostream& operator<< (std::ostream& s, const ButtonInfo& b)
{
    return s << "\"" << b.text << "\" -> " << b.result;
}

/** A window's buttons from left to right, with the result each gives. */
std::vector<ButtonInfo> buttonsOf (juce::AlertWindow& window)
{
    std::vector<juce::TextButton*> buttons;

    for (auto* c : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (c))
            buttons.push_back (b);

    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });

    std::vector<ButtonInfo> infos;

    for (auto* b : buttons)
        infos.push_back ({ b->getButtonText(), b->getCommandID() });

    return infos;
}

juce::TextButton& buttonNamed (juce::AlertWindow& window, const juce::String& text)
{
    for (auto* c : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (c); b != nullptr && b->getButtonText() == text)
            return *b;

    FAIL ("no button \"" << text << "\"");
    throw std::logic_error ("unreachable");
}

/** A picture of a component on a cleared image. From JUCE 8.0.11 createComponentSnapshot
    leaves the image uncleared for opaque components, and an alert window leaves its
    rounded corners unpainted.
*/
juce::Image clearedSnapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** JUCE's alert window draws its title, icon and message above its buttons. The shown window
    must draw exactly what a window built from the expected texts draws there (the buttons
    themselves may be lit by the pointer).
*/
void checkDrawsLike (juce::AlertWindow& shown, const juce::String& title, const juce::String& message,
                     juce::MessageBoxIconType icon, const std::vector<ButtonInfo>& buttons)
{
    // The same window, and one whose texts are laid out in an invisible colour: a window
    // whose typeface the system lacks would draw as that one.
    juce::AlertWindow expected (title, {}, icon, nullptr), textless (title, {}, icon, nullptr);
    textless.setColour (juce::AlertWindow::textColourId, juce::Colours::transparentBlack);

    for (auto* window : { &expected, &textless })
    {
        for (const auto& b : buttons)
            window->addButton (b.text, b.result, juce::KeyPress(), juce::KeyPress());

        window->setMessage (message);
    }

    CHECK (shown.getName() == title);
    CHECK (shown.getAlertType() == icon);
    CHECK (buttonsOf (shown) == buttons);
    REQUIRE (shown.getLocalBounds() == expected.getLocalBounds());

    auto top = shown.getHeight();

    // Above the buttons (the window's other child, an invisible label for accessibility, sits at the top).
    for (auto* c : shown.getChildren())
        if (dynamic_cast<juce::Button*> (c) != nullptr)
            top = juce::jmin (top, c->getY());

    REQUIRE (top > 40);
    const juce::Rectangle<int> textArea (0, 0, shown.getWidth(), top);
    const auto shownImage = clearedSnapshot (shown);
    const auto expectedImage = clearedSnapshot (expected);
    CHECK (differingPixels (shownImage.getClippedImage (textArea), expectedImage.getClippedImage (textArea)) == 0);

    const auto textlessImage = clearedSnapshot (textless);
    CHECK (differingPixels (shownImage.getClippedImage (textArea), textlessImage.getClippedImage (textArea)) > 100);
}

void checkIsAboutWindow (juce::AlertWindow& window, const TessaphoneAudioProcessorEditor::AboutTexts& texts)
{
    checkDrawsLike (window, texts.title, texts.text, juce::MessageBoxIconType::NoIcon, { { "  OK  ", 1 } });
}

void checkIsUpdatePrompt (juce::AlertWindow& window, const TessaphoneAudioProcessorEditor::PromptTexts& texts)
{
    checkDrawsLike (window, texts.title, texts.message, juce::MessageBoxIconType::WarningIcon,
                    { { texts.acceptButton, 1 }, { texts.declineButton, 2 } });
}

void pressKey (juce::Component& window, int keyCode)
{
    REQUIRE (window.getPeer() != nullptr);
    window.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
}

/** A left click in the middle of a control, delivered by its window as the mouse does, so
    that a modal window elsewhere keeps it away from the control.
*/
void mouseClick (juce::Component& control)
{
    auto* peer = control.getPeer();
    REQUIRE (peer != nullptr);

    const auto position = peer->getComponent().getLocalPoint (&control, control.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;

    peer->handleMouseEvent (source, position, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (source, position, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 20);

    pumpMessages (20);
}

//==============================================================================
/** An editor shown on the desktop, its update check over, its timer driven by hand. */
struct ShownEditor
{
    explicit ShownEditor (bool newerVersion)
    {
        REQUIRE_DISPLAY();
        REQUIRE (alertWindows().empty());

        finishUpdateCheck (processor);
        processor.updateAvailable = newerVersion;

        editor = std::make_unique<TessaphoneAudioProcessorEditor> (processor);
        editor->stopTimer();
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->timerCallback();
        pumpMessages (20);
    }

    ~ShownEditor()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; });
        editor.reset();
        pumpMessages (20);
    }

    juce::ImageButton& logo() { return logoButton (*editor); }
    juce::ImageButton& badge() { return badgeButton (*editor); }

    /** The window that a click on the logo (or the badge) opened. */
    juce::AlertWindow& clickAndGetWindow (juce::Button& button)
    {
        click (button);
        REQUIRE (pumpUntil ([] { return modalWindow() != nullptr; }));
        return *modalWindow();
    }

    /** Answers the modal window, lets its callback run, and returns what is modal then. */
    juce::AlertWindow* answer (juce::AlertWindow& window, const std::function<void (juce::AlertWindow&)>& howToAnswer)
    {
        juce::Component::SafePointer<juce::AlertWindow> answered (&window);
        howToAnswer (window);
        pumpUntil ([&] { return answered == nullptr || ! answered->isCurrentlyModal(); });
        pumpMessages (50);
        return modalWindow();
    }

    TessaphoneAudioProcessor processor;
    std::unique_ptr<TessaphoneAudioProcessorEditor> editor;
};

const std::vector<std::pair<const char*, std::function<void (juce::AlertWindow&)>>> waysToCloseTheAboutWindow {
    { "its OK button", [] (juce::AlertWindow& w) { buttonNamed (w, "  OK  ").triggerClick(); } },
    { "Return", [] (juce::AlertWindow& w) { pressKey (w, juce::KeyPress::returnKey); } },
    { "Escape", [] (juce::AlertWindow& w) { pressKey (w, juce::KeyPress::escapeKey); } },
};

//==============================================================================
/** Fake browsers on the PATH: every program that JUCE may start to open an address
    writes its name and the address to a log, and no real browser starts.
*/
struct FakeBrowser
{
    FakeBrowser()
    {
        REQUIRE (folder.createDirectory());

        for (auto* name : { "xdg-open", "firefox", "mozilla", "google-chrome", "chromium-browser",
                            "opera", "konqueror" })
        {
            const auto program = folder.getChildFile (name);
            const auto script = "#!/bin/sh\nprintf '%s %s\\n' '" + juce::String (name) + "' \"$*\" >> '"
                              + log.getFullPathName() + "'\n";
            REQUIRE (program.replaceWithText (script, false, false, "\n"));
            REQUIRE (program.setExecutePermission (true));
        }

        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeBrowser()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** What has been opened, waiting a while for a first address. */
    juce::StringArray openedAddresses (int waitMs)
    {
        if (pumpUntil ([this] { return log.existsAsFile(); }, waitMs))
            pumpMessages (50);

        return juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
    }

    juce::File folder = juce::File::createTempFile ("fake-browser");
    juce::File log = folder.getChildFile ("opened.txt");
    juce::String oldPath;
};

//==============================================================================
/** Gives this process a display language for the duration of a test: a locale of our own
    whose identification is the given language and territory (glibc reports full names
    such as "Japanese" for its own locales, never "ja"), named "test", with a decimal comma.
    JUCE 7 reads the identification, JUCE 8 the address codes: the locale holds both.
*/
struct ScopedDisplayLanguage
{
    ScopedDisplayLanguage (const juce::String& language, const juce::String& territory)
    {
        REQUIRE (folder.createDirectory());

        // Numbers as in many users' locales, with a decimal comma.
        const juce::String numeric ("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");

        const auto definition = folder.getChildFile ("definition");
        definition.replaceWithText (numeric + "LC_IDENTIFICATION\n"
                                    "title \"test\"\nsource \"\"\naddress \"\"\ncontact \"\"\nemail \"\"\n"
                                    "tel \"\"\nfax \"\"\n"
                                    "language \"" + language + "\"\nterritory \"" + territory + "\"\n"
                                    "revision \"1\"\ndate \"2024-01-01\"\n"
                                    "category \"i18n:2012\";LC_IDENTIFICATION\n"
                                    "END LC_IDENTIFICATION\n"
                                    "LC_ADDRESS\n"
                                    "postal_fmt \"%a%N\"\nlang_ab \"" + language + "\"\ncountry_ab2 \"" + territory + "\"\n"
                                    "END LC_ADDRESS\n",
                                    false, false, "\n");

        // It warns about the categories left out (they stay as in "C") and says so in its exit code.
        juce::ChildProcess localedef;
        REQUIRE (localedef.start (juce::StringArray { "localedef", "-c", "-i", definition.getFullPathName(),
                                                      folder.getChildFile ("test").getFullPathName() }));
        localedef.readAllProcessOutput();

        saved = { save ("LOCPATH"), save ("LC_ALL") };
        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("LC_ALL", "test", 1);

        INFO ("localedef (Debian's locales package) must build a locale in " << folder.getFullPathName());
        REQUIRE (TessaphoneAudioProcessorEditor::readDisplayLanguage() == language + "-" + territory);
    }

    ~ScopedDisplayLanguage()
    {
        for (const auto& [name, value] : saved)
            if (value.has_value())
                setenv (name.toRawUTF8(), value->toRawUTF8(), 1);
            else
                unsetenv (name.toRawUTF8());

        folder.deleteRecursively();
    }

    static std::pair<juce::String, std::optional<juce::String>> save (const juce::String& name)
    {
        if (const auto* value = std::getenv (name.toRawUTF8()))
            return { name, juce::String (value) };

        return { name, std::nullopt };
    }

    juce::File folder = juce::File::createTempFile ("display-language");
    std::vector<std::pair<juce::String, std::optional<juce::String>>> saved;
};
} // namespace

//==============================================================================
TEST_CASE ("The texts are Japanese for a display language starting with ja, English for any other", "[editor][about]")
{
    struct Case
    {
        const char* displayLanguage;
        Language language;
    };

    const Case cases[] {
        { "ja-JP", Language::japanese }, { "ja", Language::japanese }, { "ja_JP", Language::japanese },
        // The prefix test is case-sensitive and anchored at the start; Chinese gets English texts.
        { "JA-JP", Language::english }, { "Ja-JP", Language::english }, { "zh-CN", Language::english },
        { "zh-TW", Language::english }, { "en-US", Language::english }, { "en-ja", Language::english },
        { "Japanese-Japan", Language::english }, { "", Language::english },
    };

    for (const auto& c : cases)
    {
        INFO ("\"" << c.displayLanguage << "\"");
        const auto language = TessaphoneAudioProcessorEditor::textLanguageFor (c.displayLanguage);
        CHECK (language == c.language);

        const auto japanese = language == Language::japanese;
        const auto prompt = TessaphoneAudioProcessorEditor::promptTextsIn (language);
        const auto& expected = japanese ? japanesePrompt : englishPrompt;

        CHECK (TessaphoneAudioProcessorEditor::aboutTextsIn (language).title == (japanese ? japaneseAboutTitle : englishAboutTitle));
        CHECK (prompt.title == expected.title);
        CHECK (prompt.message == expected.message);
        CHECK (prompt.acceptButton == expected.acceptButton);
        CHECK (prompt.declineButton == expected.declineButton);
    }
}

TEST_CASE ("The about text: version, empty line, four credit lines, empty line, copyright", "[editor][about]")
{
    const auto english = TessaphoneAudioProcessorEditor::aboutTextsIn (Language::english).text;
    const auto japanese = TessaphoneAudioProcessorEditor::aboutTextsIn (Language::japanese).text;

    for (const auto& text : { english, japanese })
    {
        INFO (text);
        CHECK (text.startsWith ("Version:1.0.3\n\n"));
        CHECK_FALSE (text.endsWithChar ('\n'));
        CHECK_FALSE (text.containsChar ('\r'));

        const auto lines = juce::StringArray::fromTokens (text, "\n", {});
        REQUIRE (lines.size() == 8);
        CHECK (lines[1].isEmpty());
        CHECK (lines[6].isEmpty());

        // Every role is credited to the maker, and to nobody else.
        for (int i = 2; i < 6; ++i)
            CHECK (lines[i].endsWith ("KELVA-AUDIO"));

        CHECK (lines[7].startsWith ("Copyright"));
        CHECK (lines[7].contains ("KELVA-AUDIO"));
    }

    const auto englishLines = juce::StringArray::fromTokens (english, "\n", {});
    const auto japaneseLines = juce::StringArray::fromTokens (japanese, "\n", {});

    // Sound design, user-interface design, development, distribution, in this order.
    CHECK (englishLines[2].startsWith ("Sound design"));
    CHECK (englishLines[3].startsWith ("User-interface design"));
    CHECK (englishLines[4].startsWith ("Development"));
    CHECK (englishLines[5].startsWith ("Distribution"));
    CHECK (japaneseLines[2].startsWith (juce::String::fromUTF8 ("サウンドデザイン")));
    CHECK (japaneseLines[3].startsWith (juce::String::fromUTF8 ("UIデザイン")));
    CHECK (japaneseLines[4].startsWith (juce::String::fromUTF8 ("開発")));
    CHECK (japaneseLines[5].startsWith (juce::String::fromUTF8 ("販売")));

    // The copyright notice is the same English line in both.
    CHECK (japaneseLines[7] == englishLines[7]);
}

TEST_CASE ("With no newer version known, the logo and the badge open the about window", "[editor][about][window]")
{
    const auto texts = TessaphoneAudioProcessorEditor::aboutTextsIn (
        TessaphoneAudioProcessorEditor::textLanguageFor (TessaphoneAudioProcessorEditor::readDisplayLanguage()));

    for (const auto* clicked : { "logo", "badge" })
    {
        for (const auto& [way, close] : waysToCloseTheAboutWindow)
        {
            INFO ("a click on the " << clicked << ", closed by " << way);
            ShownEditor e (false);
            auto& button = juce::String (clicked) == "logo" ? e.logo() : e.badge();

            auto& window = e.clickAndGetWindow (button);
            checkIsAboutWindow (window, texts);
            CHECK (window.isShowing());
            CHECK (alertWindows().size() == 1);

            // Closing only hides it: it stays until the next about window replaces it.
            juce::Component::SafePointer<juce::AlertWindow> kept (&window);
            CHECK (e.answer (window, close) == nullptr);
            REQUIRE (kept != nullptr);
            CHECK_FALSE (kept->isVisible());
            CHECK (alertWindows().size() == 1);

            auto& next = e.clickAndGetWindow (button);
            CHECK (&next != kept.getComponent());
            CHECK (kept == nullptr);
            CHECK (alertWindows().size() == 1);
        }
    }
}

TEST_CASE ("With a newer version known, a click opens the update prompt, and its answers", "[editor][about][window]")
{
    const auto language = TessaphoneAudioProcessorEditor::textLanguageFor (TessaphoneAudioProcessorEditor::readDisplayLanguage());
    const auto aboutTexts = TessaphoneAudioProcessorEditor::aboutTextsIn (language);
    const auto promptTexts = TessaphoneAudioProcessorEditor::promptTextsIn (language);

    FakeBrowser browser;
    ShownEditor e (true);

    SECTION ("the prompt, from the logo or the badge: warning icon, accepting button first")
    {
        for (auto* button : { &e.logo(), &e.badge() })
        {
            auto& prompt = e.clickAndGetWindow (*button);
            checkIsUpdatePrompt (prompt, promptTexts);
            CHECK (prompt.isShowing());

            auto* about = e.answer (prompt, [] (juce::AlertWindow& w) { w.exitModalState (2); });
            REQUIRE (about != nullptr);
            e.answer (*about, [] (juce::AlertWindow& w) { w.exitModalState (1); });
        }
    }

    SECTION ("accepting opens the maker's site and nothing more; the next click builds a new prompt")
    {
        auto& prompt = e.clickAndGetWindow (e.logo());
        juce::Component::SafePointer<juce::AlertWindow> kept (&prompt);

        CHECK (e.answer (prompt, [&] (juce::AlertWindow& w) { buttonNamed (w, promptTexts.acceptButton).triggerClick(); }) == nullptr);
        CHECK (browser.openedAddresses (5000) == juce::StringArray { "xdg-open " + site });

        REQUIRE (kept != nullptr);
        CHECK_FALSE (kept->isVisible());
        CHECK (alertWindows().size() == 1);

        // The flag and the badge stay.
        e.editor->timerCallback();
        CHECK (e.processor.updateAvailable.load());
        CHECK (e.badge().isVisible());

        auto& next = e.clickAndGetWindow (e.badge());
        checkIsUpdatePrompt (next, promptTexts);
        CHECK (kept == nullptr);
    }

    for (const auto& [way, decline] : std::vector<std::pair<const char*, std::function<void (juce::AlertWindow&)>>> {
             { "the declining button", [&] (juce::AlertWindow& w) { buttonNamed (w, promptTexts.declineButton).triggerClick(); } },
             { "Escape", [] (juce::AlertWindow& w) { pressKey (w, juce::KeyPress::escapeKey); } },
         })
    {
        SECTION (std::string ("answered with ") + way + ", the prompt gives way to the about window")
        {
            auto& prompt = e.clickAndGetWindow (e.logo());
            juce::Component::SafePointer<juce::AlertWindow> kept (&prompt);

            auto* about = e.answer (prompt, decline);
            REQUIRE (about != nullptr);
            checkIsAboutWindow (*about, aboutTexts);

            REQUIRE (kept != nullptr);
            CHECK_FALSE (kept->isVisible());
            CHECK (alertWindows().size() == 2);

            CHECK (e.answer (*about, [] (juce::AlertWindow& w) { pressKey (w, juce::KeyPress::returnKey); }) == nullptr);
            CHECK (alertWindows().size() == 2);
            CHECK (browser.openedAddresses (200).isEmpty());
        }
    }
}

TEST_CASE ("The flag is read at the click, not from the badge", "[editor][about][window]")
{
    ShownEditor e (false);

    // The update check has just answered; the timer has not shown the badge yet.
    e.processor.updateAvailable = true;
    REQUIRE_FALSE (e.badge().isVisible());

    auto& prompt = e.clickAndGetWindow (e.logo());
    CHECK (prompt.getAlertType() == juce::MessageBoxIconType::WarningIcon);

    auto* declined = e.answer (prompt, [] (juce::AlertWindow& w) { w.exitModalState (2); });
    REQUIRE (declined != nullptr);
    e.answer (*declined, [] (juce::AlertWindow& w) { w.exitModalState (1); });

    // And the other way round: the about window while the badge still shows.
    e.editor->timerCallback();
    REQUIRE (e.badge().isVisible());
    e.processor.updateAvailable = false;
    auto& about = e.clickAndGetWindow (e.badge());
    CHECK (about.getAlertType() == juce::MessageBoxIconType::NoIcon);
}

TEST_CASE ("A click reads the system's display language every time", "[editor][about][window]")
{
    FakeBrowser browser;
    ShownEditor e (true);

    const auto clickedInJapanese = [&]
    {
        ScopedDisplayLanguage japanese ("ja", "JP");
        return &e.clickAndGetWindow (e.logo());
    }();

    checkIsUpdatePrompt (*clickedInJapanese, japanesePrompt);

    // Declined after the system went back to its own language: the about window keeps the
    // language of the click that opened the prompt.
    auto* about = e.answer (*clickedInJapanese, [] (juce::AlertWindow& w) { w.exitModalState (2); });
    REQUIRE (about != nullptr);
    checkIsAboutWindow (*about, TessaphoneAudioProcessorEditor::aboutTextsIn (Language::japanese));
    e.answer (*about, [] (juce::AlertWindow& w) { w.exitModalState (1); });

    ScopedDisplayLanguage chinese ("zh", "CN");
    checkIsUpdatePrompt (e.clickAndGetWindow (e.badge()), englishPrompt);
}

TEST_CASE ("While a window is open, clicks on the editor build no second window", "[editor][about][window]")
{
    ShownEditor e (true);
    e.editor->timerCallback();
    REQUIRE (e.badge().isVisible());

    // The mouse reaches the logo the way a user's click does.
    mouseClick (e.logo());
    auto* prompt = modalWindow();
    REQUIRE (prompt != nullptr);
    CHECK (prompt->getAlertType() == juce::MessageBoxIconType::WarningIcon);

    for (auto* button : { &e.logo(), &e.badge() })
    {
        mouseClick (*button);
        CHECK (modalWindow() == prompt);
        CHECK (alertWindows().size() == 1);
    }

    auto* about = e.answer (*prompt, [] (juce::AlertWindow& w) { w.exitModalState (2); });
    REQUIRE (about != nullptr);
    juce::Component::SafePointer<juce::AlertWindow> keptAbout (about);

    for (auto* button : { &e.logo(), &e.badge() })
    {
        mouseClick (*button);
        CHECK (modalWindow() == about);
        CHECK (alertWindows().size() == 2);
    }

    // Dismissed, the next click builds a fresh prompt in place of the hidden one; the
    // hidden about window stays until an about window replaces it.
    juce::Component::SafePointer<juce::AlertWindow> keptPrompt (prompt);
    e.answer (*about, [] (juce::AlertWindow& w) { w.exitModalState (1); });
    mouseClick (e.badge());

    auto* newPrompt = modalWindow();
    REQUIRE (newPrompt != nullptr);
    CHECK (newPrompt->getAlertType() == juce::MessageBoxIconType::WarningIcon);
    CHECK (keptPrompt == nullptr);
    CHECK (keptAbout != nullptr);
    CHECK (alertWindows().size() == 2);
}

TEST_CASE ("Closing the editor while a window is open leaves nothing behind", "[editor][about][window]")
{
    FakeBrowser browser;

    for (const auto newerVersion : { true, false })
    {
        INFO ((newerVersion ? "the update prompt" : "the about window") << " is open");
        ShownEditor e (newerVersion);

        juce::Component::SafePointer<juce::AlertWindow> window (&e.clickAndGetWindow (e.logo()));

        // The host closes the editor; the window's modal state then ends with 0 and its
        // answer arrives after the editor is gone: for a prompt that would mean "decline".
        e.editor.reset();
        CHECK (window == nullptr);

        pumpMessages (100);
        CHECK (juce::Component::getNumCurrentlyModalComponents() == 0);
        CHECK (alertWindows().empty());
        CHECK (browser.openedAddresses (0).isEmpty());

        // The processor carries on and opens a working editor again.
        e.editor = std::make_unique<TessaphoneAudioProcessorEditor> (e.processor);
        e.editor->stopTimer();
        auto& again = e.clickAndGetWindow (e.logo());
        CHECK (again.getAlertType() == (newerVersion ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::NoIcon));
    }
}

//==============================================================================
namespace
{
/** The process's locale, every category, as setlocale reports it (composite or not). */
std::string processLocale()
{
    return std::setlocale (LC_ALL, nullptr);
}

/** Puts the process's locale back as it was at construction. */
struct ScopedProcessLocale
{
    ~ScopedProcessLocale() { std::setlocale (LC_ALL, saved.c_str()); }

    const std::string saved = processLocale();
};
} // namespace

TEST_CASE ("The editor leaves the host's locale as it found it, and its read-outs do not follow it", "[editor][about][window]")
{
    // The user's locale, which JUCE reads the display language from, writes 0.5 as "0,5".
    ScopedDisplayLanguage japanese ("ja", "JP");
    ScopedProcessLocale restore;

    // A host with that locale's numbers and "C" for everything else.
    std::setlocale (LC_ALL, "C");
    REQUIRE (std::setlocale (LC_NUMERIC, "test") != nullptr);
    const auto hostLocale = processLocale();
    REQUIRE (hostLocale != "C");

    char number[16];
    std::snprintf (number, sizeof (number), "%.1f", 0.5);
    REQUIRE (std::string (number) == "0,5");

    ShownEditor e (false);
    CHECK (processLocale() == hostLocale);

    // Read-outs of 0.0, +0.8 and -75.4 dB or %, 250.0 ms.
    e.processor.inParam->setValueNotifyingHost (0.533f);
    e.processor.formantParam->setValueNotifyingHost (0.123f);
    e.editor->timerCallback();
    const auto picture = snapshot (*e.editor);

    std::setlocale (LC_ALL, "C");
    CHECK (differingPixels (picture, snapshot (*e.editor)) == 0);
    std::setlocale (LC_ALL, hostLocale.c_str());

    auto& about = e.clickAndGetWindow (e.logo());
    CHECK (processLocale() == hostLocale);
    checkIsAboutWindow (about, TessaphoneAudioProcessorEditor::aboutTextsIn (Language::japanese));
}

TEST_CASE ("Without the display language's typeface, the windows show their texts in JUCE's", "[editor][about][window]")
{
    // Neither "Meiryo UI" nor "Microsoft YaHei UI" is on a Linux system.
    const std::pair<const char*, const char*> languages[] { { "ja", "JP" }, { "zh", "CN" } };

    for (const auto& [language, territory] : languages)
    {
        ScopedDisplayLanguage scoped (language, territory);
        const auto texts = TessaphoneAudioProcessorEditor::textLanguageFor (TessaphoneAudioProcessorEditor::readDisplayLanguage());
        INFO (TessaphoneAudioProcessorEditor::readDisplayLanguage());

        // The editor picks the typeface when it is built, under the display language.
        ShownEditor e (true);

        auto& prompt = e.clickAndGetWindow (e.logo());
        checkIsUpdatePrompt (prompt, TessaphoneAudioProcessorEditor::promptTextsIn (texts));

        auto* about = e.answer (prompt, [] (juce::AlertWindow& w) { w.exitModalState (2); });
        REQUIRE (about != nullptr);
        checkIsAboutWindow (*about, TessaphoneAudioProcessorEditor::aboutTextsIn (texts));
    }

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ({});
}
