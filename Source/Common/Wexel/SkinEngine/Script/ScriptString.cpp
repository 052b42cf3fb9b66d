/*
 * Registers the string type through RegisterStdString, with its three number-formatting functions
 * and its searches supplied separately. Each formatting function checks its width (and precision)
 * against kMaxFormatWidth, turns the option letters into a printf format and lets snprintf convert
 * the value. A number past the bound raises a script exception and gives an empty string.
 */
#include "Wexel/SkinEngine/Script/ScriptString.h"

#include "Wexel/SkinEngine/Script/ASRegistrationFilter.h"
#include "Wexel/SkinEngine/Script/ScriptStringSearch.h"

#include <cstdio>
#include <string>

namespace Wexel::AngelScriptEngine {

namespace {

// These declarations serve twice, to name what is left out of the add-on's registration and to
// register the functions here, so both uses change together.
constexpr const char *kFormatInt = "string formatInt(int64 val, const string &in options = \"\", uint width = 0)";
constexpr const char *kFormatUInt = "string formatUInt(uint64 val, const string &in options = \"\", uint width = 0)";
constexpr const char *kFormatFloat =
    "string formatFloat(double val, const string &in options = \"\", uint width = 0, uint precision = 0)";

bool Has(const std::string &options, char option) {
    return options.find(option) != std::string::npos;
}

// A conversion's start as the add-on reads the options: "l" justifies left, "+" always shows the
// sign, " " puts a space where a plus would be, "0" pads with zeros.
std::string ConversionFlags(const std::string &options) {
    // Each flag is added at most once, however often its letter occurs. Where flags conflict
    // printf decides: '-' overrides '0', and '+' overrides the space.
    std::string flags = "%";
    if (Has(options, 'l'))
        flags += '-';
    if (Has(options, '+'))
        flags += '+';
    if (Has(options, ' '))
        flags += ' ';
    if (Has(options, '0'))
        flags += '0';
    return flags;
}

// False, with a script exception, for a field or fraction past the bound.
bool IsWithinBound(const char *function, const char *what, asUINT value) {
    if (value <= kMaxFormatWidth)
        return true;
    // Setting the exception does not leave the C++ function, so callers must still return at once.
    // With no active context, the empty string is the only sign of the refusal.
    if (asIScriptContext *context = asGetActiveContext())
        context->SetException(
            (std::string(function) + ": " + what + " more than " + std::to_string(kMaxFormatWidth)).c_str());
    return false;
}

// The text that printf makes of the values.
template <typename... TValues> std::string Printed(const std::string &format, TValues... values) {
    // The first call only measures the text; zero or a negative length, which is snprintf's
    // failure, gives an empty string.
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is the string's own terminator, over which snprintf writes the same null.
    std::snprintf(&text[0], text.size() + 1, format.c_str(), values...);
    return text;
}

// The hexadecimal conversions read the value's bits as unsigned, as the add-on's did.
std::string FormatInt(asINT64 value, const std::string &options, asUINT width) {
    if (!IsWithinBound("formatInt", "width", width))
        return std::string();
    const std::string flags = ConversionFlags(options);
    const int field = static_cast<int>(width);
    // With options "0h" and width 6, the format is "%0*llx" and 255 becomes "0000ff". The '*'
    // takes the width from an int argument, hence the cast; 'h' wins when both letters are given.
    if (Has(options, 'h') || Has(options, 'H'))
        return Printed(flags + (Has(options, 'h') ? "*llx" : "*llX"), field, static_cast<unsigned long long>(value));
    return Printed(flags + "*lld", field, static_cast<long long>(value));
}

std::string FormatUInt(asQWORD value, const std::string &options, asUINT width) {
    if (!IsWithinBound("formatUInt", "width", width))
        return std::string();
    const char *conversion = Has(options, 'h') ? "*llx" : Has(options, 'H') ? "*llX" : "*llu";
    return Printed(ConversionFlags(options) + conversion, static_cast<int>(width),
                   static_cast<unsigned long long>(value));
}

std::string FormatFloat(double value, const std::string &options, asUINT width, asUINT precision) {
    if (!IsWithinBound("formatFloat", "width", width) || !IsWithinBound("formatFloat", "precision", precision))
        return std::string();
    // The two stars take width, then precision: 3.14159 with width 8 and precision 2 gives "3.14"
    // after four spaces. The default precision of 0 rounds to a whole number, so 2.7 gives "3".
    const char *conversion = Has(options, 'e') ? "*.*e" : Has(options, 'E') ? "*.*E" : "*.*f";
    return Printed(ConversionFlags(options) + conversion, static_cast<int>(width), static_cast<int>(precision), value);
}

} // namespace

bool RegisterScriptString(asIScriptEngine &engine) {
    const char *const *searches = kStringSearchDeclarations;
    RegisterLeavingOut(engine,
                       {{nullptr, kFormatInt},
                        {nullptr, kFormatUInt},
                        {nullptr, kFormatFloat},
                        {"string", searches[0]},
                        {"string", searches[1]},
                        {"string", searches[2]},
                        {"string", searches[3]},
                        {"string", searches[4]},
                        {"string", searches[5]}},
                       RegisterStdString);
    RegisterScriptStringSearches(engine);
    // These must follow RegisterStdString, because their declarations name the string type. The
    // result covers only these three registrations, and the first failure skips the rest.
    return engine.RegisterGlobalFunction(kFormatInt, asFUNCTION(FormatInt), asCALL_CDECL) >= 0 &&
           engine.RegisterGlobalFunction(kFormatUInt, asFUNCTION(FormatUInt), asCALL_CDECL) >= 0 &&
           engine.RegisterGlobalFunction(kFormatFloat, asFUNCTION(FormatFloat), asCALL_CDECL) >= 0;
}

} // namespace Wexel::AngelScriptEngine
