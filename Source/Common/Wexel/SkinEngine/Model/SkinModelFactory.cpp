#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

// The largest double as "%f" writes it, with a point whatever the locale.
std::string LargestDoubleText() {
    std::vector<char> buffer(400);
    std::snprintf(buffer.data(), buffer.size(), "%f", DBL_MAX);
    const char separator = *std::localeconv()->decimal_point;
    if (separator != '.' && separator != '\0')
        if (char *found = std::strchr(buffer.data(), separator))
            *found = '.';
    return buffer.data();
}

} // namespace

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog *log, CSkinParser *parser, ISkinModel *ownModel,
                                     ISkinModel *outerModel)
    : m_log(log), m_parser(parser), m_ownModel(ownModel), m_outerModel(outerModel),
      m_savedVariables(&parser->GetVariables()) {
    m_savedVariables.SetValue("_PARAM_MAX_", LargestDoubleText().c_str());
}

void CSkinModelFactory::Log(int type, const char *text) {
    if (m_log)
        m_log->AddMessage(type, text, 0);
}

void CSkinModelFactory::RestoreParserVariables() {
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(m_savedVariables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(m_savedVariables.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_parser->SetVariable(names->GetValue(), values->GetValue());
}

bool CSkinModelFactory::OnPreParseModelStart(const Containers::IConstNamedAttributes &attributes) {
    ISkinModel *model = m_outerModel ? m_outerModel : m_ownModel;
    if (model)
        model->SetName(attributes.GetValue("id"));
    return true;
}

template <class Pass> bool CSkinModelFactory::PreParse(Pass pass) {
    m_parser->Reset();
    m_parser->SetRootElementName("MODEL");
    Log(Core::IMessageLog::kInfo, "Pre-Parsing the model...");
    m_parser->AddStartHandler("MODEL", this, &CSkinModelFactory::OnPreParseModelStart);
    RestoreParserVariables();
    m_preParsed = pass();
    return m_preParsed;
}

template <class Pass, class PrePass> bool CSkinModelFactory::Parse(Pass pass, PrePass prePass, bool withPrePass) {
    if (withPrePass && !m_preParsed && !prePass()) {
        Log(Core::IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    Log(Core::IMessageLog::kInfo, "Parsing the model...");
    m_parser->Reset();
    m_parser->SetRootElementName("MODEL");
    RestoreParserVariables();
    const bool parsed = pass();
    m_preParsed = false;
    if (!parsed) {
        Log(Core::IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    return true;
}

bool CSkinModelFactory::PreParseModel(const char *path) {
    return PreParse([&] { return m_parser->ParseFile(path); });
}

bool CSkinModelFactory::PreParseModelText(const char *text) {
    return PreParse([&] { return m_parser->ParseString(text); });
}

bool CSkinModelFactory::ParseModel(const char *path, bool prePass) {
    return Parse([&] { return m_parser->ParseFile(path); }, [&] { return PreParseModel(path); }, prePass);
}

bool CSkinModelFactory::ParseModelText(const char *text, bool prePass) {
    return Parse([&] { return m_parser->ParseString(text); }, [&] { return PreParseModelText(text); }, prePass);
}

} // namespace Wexel::AppEngine
