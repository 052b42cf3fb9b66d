#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::DataModel::Objects {

// Turns a parameter value into the text that widgets, menus and the host show, and typed text
// back into a value. Every parameter record owns one.
class IParamValueToText {
public:
    // Writes a new array-new text to *text; the caller takes it over.
    virtual void ToText(double value, char **text) const = 0;
    // False, with *value left alone, when the text could not be read.
    virtual bool FromText(const char *text, double *value) const = 0;
    // A new converter of the same class and settings, owned by the caller.
    virtual IParamValueToText *Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

// The number converter: formats the value with a printf format for one double and puts it into a
// text template where "{value}" stands ("{{" is a literal brace). It can round to significant
// digits, drop trailing zeros and scale into the range of a decimal unit prefix (k, M, G, T, m, u,
// n) that it appends. Numbers follow the current C locale; typed text is read as a plain number.
class CParamValueToText : public virtual IParamValueToText {
public:
    CParamValueToText(const char *format, bool unitPrefixes, const char *textTemplate);
    // The copy has every setting and its own event without listeners.
    CParamValueToText(const CParamValueToText &other);
    CParamValueToText &operator=(const CParamValueToText &) = delete;

    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CParamValueToText(*this); }

    // Each stores a different setting and then notifies the change event.
    void SetContent(const char *textTemplate);
    void SetFormat(const char *format);
    void SetValueSuffix(bool unitPrefixes);
    void SetSignificantDigits(int digits);
    void SetDropTrailingZeros(bool drop);
    void SetAddSpaceAfterValue(bool addSpace);

    const char *GetContent() const { return m_template.GetCString(); }
    const char *GetFormat() const { return m_format.GetCString(); }
    bool GetValueSuffix() const { return m_unitPrefixes; }
    int GetSignificantDigits() const { return m_significantDigits; }
    Core::IEventProvider &GetChangeEvent() const { return m_changed; }

protected:
    // The text of one number with this converter's format, digits, prefixes and flags.
    Core::CString FormatNumber(double value) const;
    // Appends the text of a template key, braces included; false for a key it does not know.
    virtual bool AppendKey(const Core::CString &key, double value, Core::CString &text) const;
    // The template with its keys replaced, as a new array-new text.
    char *ExpandTemplate(double value) const;
    // An array-new copy of a text, never null.
    static char *NewText(const char *text);
    void NotifyChanged() { m_changed.Notify(); }

private:
    template <class T> void Change(T &setting, const T &value);

    Core::CString m_template;
    Core::CString m_format;
    bool m_unitPrefixes;
    mutable Core::CEventProvider m_changed;
    int m_significantDigits = -1;
    bool m_dropTrailingZeros = false;
    bool m_addSpaceAfterValue = false;
};

// Shows a fixed text, such as "Off", for every value at or below a threshold (NaN too); that text
// reads back as the threshold.
class CParamValueToTextWithOffThreshold : public CParamValueToText {
public:
    CParamValueToTextWithOffThreshold(double threshold, const char *format, const char *offText, bool unitPrefixes,
                                      const char *textTemplate);

    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CParamValueToTextWithOffThreshold(*this); }

private:
    Core::CString m_offText;
    double m_threshold;
};

// Shows a fixed text for every value at or above a ceiling; that text reads back as the ceiling.
class CParamValueToTextWithOffCeiling : public CParamValueToText {
public:
    CParamValueToTextWithOffCeiling(double ceiling, const char *format, const char *offText, bool unitPrefixes,
                                    const char *textTemplate);

    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CParamValueToTextWithOffCeiling(*this); }

private:
    Core::CString m_offText;
    double m_ceiling;
};

} // namespace Wexel::DataModel::Objects
