/*
 * Splits a script string into an array of strings, joins such an array back into one string, and
 * registers both with the script engine. The split gathers its pieces in a plain vector while it
 * searches under a deadline, and makes the script array only once their number is known. Both ask
 * the active context's state as they go, so they are for calls from a running script.
 */
#include "Wexel/SkinEngine/Script/ScriptStringUtilities.h"

#include "Wexel/SkinEngine/Script/ScriptStringSearch.h"

#include <string>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

CScriptArray *SplitString(const std::string &delimiter, const std::string &text) {
    asIScriptContext *context = asGetActiveContext();
    // The pieces first, then an array of their number; a piece refused memory, or the script's
    // time passed while it searches, ends the split.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    CScriptDeadline deadline;
    for (std::size_t found;
         !delimiter.empty() && (found = FindText(text, delimiter, start, deadline)) != std::string::npos;
         start = found + delimiter.size()) {
        pieces.emplace_back(text, start, found - start);
        if (context->GetState() != asEXECUTION_ACTIVE)
            return nullptr;
    }
    // A search stopped by the deadline also gives npos, which would otherwise pass for "no more
    // delimiters" and return the unsearched rest as the last piece.
    if (deadline.HasPassed())
        return nullptr;
    // The rest after the last delimiter is a piece even when empty: "a,b," split at "," gives "a",
    // "b" and "".
    pieces.emplace_back(text, start);
    asITypeInfo *type = context->GetEngine()->GetTypeInfoByDecl("array<string>");
    if (!type) {
        context->SetException("split: the type array<string> is not available");
        return nullptr;
    }
    CScriptArray *array = CScriptArray::Create(type);
    if (!array)
        return nullptr;
    array->Resize(static_cast<asUINT>(pieces.size()));
    if (array->GetSize() != pieces.size()) {
        array->Release();
        return nullptr;
    }
    // Swapping hands over the pieces' texts without asking for memory again.
    for (asUINT i = 0; i < array->GetSize(); ++i)
        static_cast<std::string *>(array->At(i))->swap(pieces[i]);
    return array;
}

std::string JoinStrings(const CScriptArray &array, const std::string &delimiter) {
    asIScriptContext *context = asGetActiveContext();
    std::string joined;
    for (asUINT i = 0; i < array.GetSize() && context->GetState() == asEXECUTION_ACTIVE; ++i) {
        if (i > 0)
            joined += delimiter;
        joined += *static_cast<const std::string *>(array.At(i));
    }
    return joined;
}

} // namespace

void RegisterScriptStringUtilities(asIScriptEngine &engine) {
    engine.RegisterObjectMethod("string", "array<string>@ split(const string &in) const", asFUNCTION(SplitString),
                                asCALL_CDECL_OBJLAST);
    engine.RegisterGlobalFunction("string join(const array<string> &in, const string &in)", asFUNCTION(JoinStrings),
                                  asCALL_CDECL);
}

} // namespace Wexel::AngelScriptEngine
