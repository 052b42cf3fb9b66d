#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <utility>

namespace Wexel::AppEngine {

// One skin's reading: its elements handler with the message log, the parser and the widget that
// shows the skin, the root element SKIN, and the parse entry points (a file or a text, each with
// its pre-parse). The skin widget owns one. GUI thread only.
class CSkinUIFactory {
public:
    CSkinUIFactory(Core::IMessageLog &log, CSkinParser &parser, ISkinWidget &skinWidget,
                   GUI::CResourcesManager *resources, ISkinUI *parentSkinUI);
    CSkinUIFactory(const CSkinUIFactory &) = delete;
    CSkinUIFactory &operator=(const CSkinUIFactory &) = delete;
    ~CSkinUIFactory();

    // The state is the caller's saved model state, applied to the model once it is built (null:
    // none). A file is pre-parsed first, unless a pre-parse is pending; a text reuses an earlier
    // pre-parse of the same factory.
    bool ParseFile(const char *path, const CModelState *state);
    bool ParseString(const char *text, const CModelState *state);
    bool PreParseFile(const char *path);
    bool PreParseString(const char *text);
    // A fresh base state, then the handler's reset: ready for the next load.
    void Reset();
    // Put into the parser before every pass, after the model factory's own variables.
    void SetVariable(const char *name, const char *value);
    void RegisterHandlers();
    void RegisterPreParseHandlers();
    // Elements of a library above the skin engine, from the next load on.
    void AddExtension(std::shared_ptr<const CSkinUIExtension> extension) {
        m_handler.AddExtension(std::move(extension));
    }

    CSkinUIElementsHandler &GetHandler() { return m_handler; }
    static const char *GetLanguageVersion() { return "2.3"; }

private:
    template <class Pass> bool PreParse(const char *message, Pass pass);
    template <class Pass> bool Parse(const char *message, Pass pass, const CModelState *state);
    void PrepareParser();
    void Log(int type, const char *text);
    bool BeginSkin(const Containers::IConstNamedAttributes &attributes);
    bool PreParseSkin(const Containers::IConstNamedAttributes &attributes);
    bool EndSkin();
    bool ExposeWindow(double opacity);

    Core::IMessageLog &m_log;
    CSkinParser &m_parser;
    bool m_preParsed = false;
    ISkinWidget &m_skinWidget;
    ISkinUI *m_parentSkinUI;
    bool m_lightRoot = false;
    Containers::CNamedAttributes m_variables;
    CSkinUIElementsHandler m_handler;
};

} // namespace Wexel::AppEngine
