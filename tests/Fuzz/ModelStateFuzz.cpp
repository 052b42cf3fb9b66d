// Reads a model state from a fuzzed XML document, full or differential as the options byte says.
// A state read must copy into an equal state and write itself into a document that reads back into
// a state writing the same document.

#include "FuzzSupport.h"

#include "Wexel/DataModel/AppEngine/ModelState.h"

using namespace FuzzSupport;
using Wexel::AppEngine::CModelState;

namespace {

std::string Text(const CModelState &state, int mode) {
    std::string text;
    Check(Rewrite(mode, text, [&](IWriteDataStream &out) { return state.SerializeTo(out); }) != nullptr,
          "a model state writes itself");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    CModelState state;
    if (!ReadInput(data, size, state, options))
        return 0;

    const std::string text = Text(state, options.mode);
    const CModelState copy(state);
    Check(Text(copy, options.mode) == text, "a copied state writes the same document");

    auto reloaded = std::make_unique<CXmlDataObject>("Root", options.mode);
    Check(reloaded->LoadFromText(text.c_str(), text.size()), "a written state loads");
    CModelState again;
    Check(again.DeSerializeFrom(*reloaded), "a written state reads back");
    Check(Text(again, options.mode) == text, "a state read back writes the same document");
    return 0;
}
