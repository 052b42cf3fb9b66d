#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

class CSkinParser;
class ISkinModel;

// Reads the MODEL part of a document into a skin model in two passes: the pre-parse pass, which
// collects what the document refers to, and the full pass. It owns neither the parser nor the
// model. So far the passes run the preprocessor and name the model after the MODEL element's "id";
// the handlers of the model elements (objects, links, actions, collections) and the build that
// connects them are not here yet, so those elements are skipped as unknown tags.
class CSkinModelFactory {
public:
    // The parser's variables at this moment, and "_PARAM_MAX_" (the largest double, printed
    // "%f"), are put into the parser before every pass: each parse forgets its variables.
    CSkinModelFactory(Core::IMessageLog *log, CSkinParser *parser, ISkinModel *ownModel, ISkinModel *outerModel);
    CSkinModelFactory(const CSkinModelFactory &) = delete;
    CSkinModelFactory &operator=(const CSkinModelFactory &) = delete;
    virtual ~CSkinModelFactory() = default;

    bool PreParseModel(const char *path);
    bool PreParseModelText(const char *text);
    // The full pass, after a pre-parse pass when prePass is set and none ran yet; a failed pass
    // logs "Fatal error: model parsing failed".
    bool ParseModel(const char *path, bool prePass);
    bool ParseModelText(const char *text, bool prePass);

    static const char *GetLanguageVersion() { return "2.3"; }

private:
    template <class Pass> bool PreParse(Pass pass);
    template <class Pass, class PrePass> bool Parse(Pass pass, PrePass prePass, bool withPrePass);
    void RestoreParserVariables();
    bool OnPreParseModelStart(const Containers::IConstNamedAttributes &attributes);
    void Log(int type, const char *text);

    Core::IMessageLog *m_log;
    CSkinParser *m_parser;
    ISkinModel *m_ownModel;
    ISkinModel *m_outerModel;
    bool m_preParsed = false;
    Containers::CNamedAttributes m_savedVariables;
};

} // namespace Wexel::AppEngine
