// Parses a fuzzed skin document (the bytes after the first, which chooses the root element name)
// with the whole preprocessor: includes of a few files in a folder of the target's own, variables,
// definitions, repeats, templates, and a COLLECTION whose recorded content is replayed through a
// second parser with the first one's paths. The same parser then parses the same document again
// and must give the same result and the same messages: nothing of one parse may leak into the next.
// A document rooted at MODEL is also built into a skin model by the model factory (with a pre-parse
// pass when the first byte asks for one), its COLLECTION and FOREACH elements building their items:
// every parameter is then moved through its range (a collection's count through a few items), so
// that links, connections, formulas, triggers and collections run, every action of the model is run
// (an address that is not a web or mail one must never reach the shell), and the model is cleared,
// built again and torn down.

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using Wexel::AppEngine::CSkinParser;
using Wexel::AppEngine::IParsedTemplate;
using Wexel::AppEngine::IParsedTemplateInstance;
using Wexel::Containers::CNamedAttributes;
using Wexel::Containers::IConstNamedAttributes;

namespace {

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "skin parser fuzz: %s\n", what);
    std::abort();
}

class CTextLog : public Wexel::Core::IMessageLog {
public:
    void AddMessage(int type, const char *text, uint32_t) override { m_text += std::to_string(type) + text + "\n"; }
    const std::string &Text() const { return m_text; }

private:
    std::string m_text;
};

// The folder that relative paths of the documents resolve against, with files to include.
const std::string &IncludeFolder() {
    static const std::string folder = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("WexelSkinFuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "parts");
        std::ofstream(root / "a.xml") << "<A><VARIABLE id='fromA' value='a'/><INCLUDE file='parts/b.xml'/></A>";
        std::ofstream(root / "parts" / "b.xml") << "<B><INCLUDE_ONCE file='a.xml'/><E v='$fromA$'/></B>";
        std::ofstream(root / "t.xml") << "<T><TEMPLATE id='Included' p='1'><E q='$p$'/></TEMPLATE></T>";
        std::ofstream(root / "knob.png") << "";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("WexelSkinFuzz-" + std::to_string(getpid())), ignored);
        });
        std::string text = root.string();
        return text + "/";
    }();
    return folder;
}

// Handlers that look at what they get the way element handlers do.
class CHandlers {
public:
    explicit CHandlers(CSkinParser &parser) : m_parser(parser) {
        parser.AddStartHandler("E", this, &CHandlers::OnElement);
        parser.AddEndHandler("E", this, &CHandlers::OnEnd);
        parser.AddStartHandler("COLLECTION", this, &CHandlers::OnCollection);
        parser.AddEndHandler("COLLECTION", this, &CHandlers::OnCollectionEnd);
    }

    bool OnElement(const IConstNamedAttributes &attributes) {
        m_seen += attributes.GetIntValue("n", 0) + static_cast<int>(attributes.GetDoubleValue("d", 0.0) > 1.0);
        m_seen += attributes.GetColorValue("c", {}).r;
        std::unique_ptr<char[]> image(m_parser.FindFirstAttribute(attributes, {"image", "_hover"}));
        std::unique_ptr<char[]> mask(m_parser.GetPartsFilePath(attributes, {"image"}, {"_mask"}));
        char *text = nullptr;
        m_parser.ReplaceVariables(attributes.GetValue("v"), &text);
        delete[] text;
        return !attributes.IsValueEqual("fail", "true");
    }
    bool OnEnd() { return true; }
    bool OnCollection(const IConstNamedAttributes &) {
        m_parser.StartContentRecording(&m_recordedAttributes);
        return true;
    }
    bool OnCollectionEnd() {
        CNamedAttributes *attributes = nullptr;
        std::unique_ptr<IParsedTemplate> recorded(m_parser.StopContentRecording(attributes));
        if (!recorded)
            return true;
        Wexel::Serialization::CMemDataObject paths;
        std::unique_ptr<Wexel::Serialization::ISerializable> state(
            m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        state->SerializeTo(paths);
        CTextLog log;
        CSkinParser item(log);
        item.SetElementLimit(20000);
        std::unique_ptr<Wexel::Serialization::ISerializable> itemState(
            item.CreatePublicState(CSkinParser::kPublicFilePaths));
        itemState->DeSerializeFrom(paths);
        CHandlers handlers(item);
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<IParsedTemplateInstance> instance(recorded->CreateInstance(CNamedAttributes(), item));
            if (!instance->Play())
                Fail("recorded content suspended");
        }
        return true;
    }

private:
    CSkinParser &m_parser;
    CNamedAttributes m_recordedAttributes;
    int m_seen = 0;
};

struct COutcome {
    bool parsed;
    std::string log;
};

COutcome Parse(CSkinParser &parser, CTextLog &log, const char *text) {
    Wexel::Serialization::CMemDataObject paths;
    paths.WriteString("rootFilePath", IncludeFolder().c_str());
    paths.WriteString("currentFile", "");
    std::unique_ptr<Wexel::Serialization::ISerializable> state(parser.CreatePublicState(CSkinParser::kPublicFilePaths));
    state->DeSerializeFrom(paths);
    const std::size_t before = log.Text().size();
    const bool parsed = parser.ParseString(text);
    return {parsed, log.Text().substr(before)};
}

// Writes every writable parameter of the model to its minimum, its maximum and its default, and
// a collection's count to none, a few items and its default, so that links, connections, formulas
// and collections run. Each write looks its parameter up again: a count deletes items' parameters.
void MoveParams(Wexel::AppEngine::CSkinModel &model) {
    using Wexel::DataModel::Objects::ICaptureParam;
    std::vector<std::string> ids;
    Wexel::AppEngine::ForEachObject(model.GetObjectsDictionary(),
                                    [&](const char *id, Wexel::Runtime::IDynamicObject &object) {
                                        if (Wexel::Runtime::GetInterface<ICaptureParam>(object))
                                            ids.emplace_back(id);
                                    });
    auto find = [&model](const std::string &id) -> ICaptureParam * {
        Wexel::Runtime::IDynamicObject *object = model.GetObjectsDictionary().Find(id.c_str());
        return object ? Wexel::Runtime::GetInterface<ICaptureParam>(*object) : nullptr;
    };
    static const std::string countSuffix = ".count";
    for (const std::string &id : ids) {
        ICaptureParam *param = find(id);
        if (!param)
            continue;
        const Wexel::DataModel::Objects::IConstParamInfo &info = param->GetInfo();
        const bool count = id.size() > countSuffix.size() &&
                           id.compare(id.size() - countSuffix.size(), countSuffix.size(), countSuffix) == 0;
        const double values[] = {count ? 0.0 : info.GetMin(), count ? 3.0 : info.GetMax(), info.GetDefault()};
        for (double value : values)
            if (ICaptureParam *current = find(id))
                current->SetValue(value);
    }
}

// Runs every action of the model, as the skin's buttons would.
void RunActions(Wexel::AppEngine::CSkinModel &model) {
    std::vector<Wexel::Core::ICommand *> actions;
    Wexel::AppEngine::ForEachObject(
        model.GetObjectsDictionary(), [&](const char *, Wexel::Runtime::IDynamicObject &object) {
            if (auto *action = Wexel::Runtime::GetInterface<Wexel::DataModel::Objects::IConstAction>(object))
                if (auto *command = dynamic_cast<Wexel::Core::ICommand *>(action))
                    actions.push_back(command);
        });
    for (auto *action : actions)
        action->Execute();
}

// Stands in for the system's shell: it is only ever handed web and mail addresses.
class CCheckingShell : public Wexel::AppEngine::UrlShell {
public:
    void Execute(const char *url) override {
        if (!Wexel::AppEngine::IsOpenableUrl(url))
            Fail("an address that is no web or mail one reached the shell");
    }
};

void BuildModel(const std::string &text, bool prePass) {
    static CCheckingShell shell;
    Wexel::AppEngine::SetUrlShell(&shell);
    CTextLog log;
    CSkinParser parser(log);
    parser.SetElementLimit(20000);
    Wexel::AppEngine::CSkinModel model(nullptr, nullptr, &log);
    for (int build = 0; build < 2; ++build) {
        {
            Wexel::AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr);
            factory.ParseModelText(text.c_str(), prePass);
        }
        MoveParams(model);
        RunActions(model);
        if (build == 0)
            model.Clear();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const char *const roots[] = {"", "SKIN", "MODEL"};
    const char *root = size > 0 ? roots[data[0] % 3] : "";
    const std::string text = size > 1 ? std::string(reinterpret_cast<const char *>(data) + 1, size - 1) : std::string();

    CTextLog log;
    CSkinParser parser(log);
    parser.SetRootElementName(root);
    parser.SetElementLimit(20000);
    CHandlers handlers(parser);
    const COutcome first = Parse(parser, log, text.c_str());
    const COutcome second = Parse(parser, log, text.c_str());
    if (first.parsed != second.parsed || first.log != second.log)
        Fail("a second parse of the same document went otherwise");
    if (size > 0 && data[0] % 3 == 2)
        BuildModel(text, data[0] / 3 % 2 == 1);
    return 0;
}
