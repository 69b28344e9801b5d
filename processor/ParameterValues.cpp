#include "processor/ParameterValues.h"

#include <atomic>
#include <cmath>
#include <limits>

//==============================================================================
// JUCE's parameters keep their value in a private atomic that only their own private
// setValue writes, and a call through any public route comes back to the override. The
// overrides below therefore write that atomic themselves, once a value has passed their
// check, and then do what JUCE's setValue does after storing. An explicit instantiation
// may name a private member: StoredValue hands out the member's address through a friend.
namespace
{
struct SwitchValue
{
    using Member = std::atomic<float> juce::AudioParameterBool::*;
};

struct KnobValue
{
    using Member = std::atomic<float> juce::AudioParameterFloat::*;
};

SwitchValue::Member storedValue (SwitchValue);
KnobValue::Member storedValue (KnobValue);

template <typename Tag, typename Tag::Member member>
struct StoredValue
{
    friend typename Tag::Member storedValue (Tag) { return member; }
};

template struct StoredValue<SwitchValue, &juce::AudioParameterBool::value>;
template struct StoredValue<KnobValue, &juce::AudioParameterFloat::value>;
} // namespace

SwitchParameter::~SwitchParameter()
{
    cancelPendingUpdate();
}

void SwitchParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    const auto stored = newValue >= 0.5f ? 1.0f : 0.0f;
    this->*storedValue (SwitchValue {}) = stored;
    valueChanged (get());

    if (std::abs (newValue - stored) > 0.0f)
        triggerAsyncUpdate();
}

void SwitchParameter::handleAsyncUpdate()
{
    sendValueChangedMessageToListeners (get() ? 1.0f : 0.0f);
}

void KnobParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    this->*storedValue (KnobValue {}) = convertFrom0to1 (newValue);
    valueChanged (get());
}

//==============================================================================
double readNumber (const juce::String& text)
{
    // The same steps as JUCE's reader, up to its exponent: blanks as JUCE skips them, one
    // sign, then the mantissa, whose integer digits beyond 18 significant ones raise the
    // exponent and whose leading integer zeros count for nothing.
    auto* s = juce::CharPointer_UTF8 (text.toRawUTF8()).findEndOfWhitespace().getAddress();
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    constexpr int maxSignificantDigits = 18;

    const auto negative = *s == '-';

    if (*s == '-' || *s == '+')
        ++s;

    auto numSignificantDigits = 0;
    long long extraExponent = 0;
    auto pointFound = false, leadingZeros = false;

    for (;; ++s)
    {
        if (isDigit (*s))
        {
            if (numSignificantDigits >= maxSignificantDigits)
            {
                if (! pointFound)
                    ++extraExponent;
            }
            else if (! pointFound && numSignificantDigits == 0 && *s == '0')
            {
                leadingZeros = true;
            }
            else
            {
                ++numSignificantDigits;
            }
        }
        else if (! pointFound && *s == '.')
        {
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    // Without a mantissa, or without an exponent, JUCE's reader stays within its int.
    if ((numSignificantDigits == 0 && ! leadingZeros) || (*s != 'e' && *s != 'E'))
        return text.getDoubleValue();

    ++s;
    const auto positiveExponent = *s != '-';

    if (*s == '-' || *s == '+')
        ++s;

    constexpr long long intLimit = std::numeric_limits<int>::max();
    long long exponent = 0;

    for (; isDigit (*s); ++s)
        if (exponent <= intLimit)
            exponent = exponent * 10 + (*s - '0');

    const auto overflows = exponent > intLimit || (positiveExponent && exponent + extraExponent > intLimit);

    if (! overflows)
        return text.getDoubleValue();

    if (positiveExponent)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    return negative ? -0.0 : 0.0;
}

std::optional<float> readStateValue (const juce::XmlElement& xml, const juce::String& attributeName)
{
    if (! xml.hasAttribute (attributeName))
        return {};

    const auto number = readNumber (xml.getStringAttribute (attributeName));

    if (! std::isfinite (number))
        return {};

    // Clamped before narrowing: a double beyond single precision has no float to become.
    return (float) juce::jlimit (0.0, 1.0, number);
}
