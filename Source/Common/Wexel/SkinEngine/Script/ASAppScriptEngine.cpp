#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Script/ASCommand.h"
#include "Wexel/SkinEngine/Script/ASProxyTypes.h"

namespace Wexel::AppEngineAngelScript {

CASAppScriptEngine::CASAppScriptEngine(std::shared_ptr<AngelScriptEngine::CScriptBudgets> budgets)
    : m_engine(std::move(budgets)), m_objectModel(m_engine),
      m_commands(std::make_shared<AngelScriptEngine::CASCommandRegistry>()) {}

CASAppScriptEngine::~CASAppScriptEngine() {
    CASAppScriptEngine::Disconnect();
}

bool CASAppScriptEngine::Initialize() {
    if (!m_engine.Initialize(nullptr))
        return false;
    asIScriptEngine *engine = m_engine.GetEngine();
    bool registered = RegisterObjectScriptType(engine);
    registered = RegisterEventScriptType(engine) && registered;
    registered = RegisterConstParamScriptType(engine) && registered;
    registered = RegisterParamScriptType(engine) && registered;
    registered = RegisterConstCurveScriptType(engine) && registered;
    registered = RegisterCurveScriptType(engine) && registered;
    registered = RegisterConstSurfaceScriptType(engine) && registered;
    registered = RegisterSurfaceScriptType(engine) && registered;
    registered = RegisterConstStringScriptType(engine) && registered;
    registered = RegisterStringScriptType(engine) && registered;
    return RegisterActionScriptType(engine) && registered;
}

bool CASAppScriptEngine::AddScriptFile(const char *path, Core::IMessageLog *log) {
    return !m_disconnected && m_engine.AddScriptFile(path, log);
}

bool CASAppScriptEngine::AddScriptSection(const char *sectionName, const char *text, Core::IMessageLog *log) {
    return !m_disconnected && m_engine.AddScriptSection(sectionName, text, log);
}

bool CASAppScriptEngine::RequestNamespace(const char *name) {
    return !m_disconnected && m_engine.RequestNamespace(name);
}

bool CASAppScriptEngine::CompileScripts(Core::IMessageLog *log) {
    if (m_disconnected)
        return false;
    // The load's compiles are a run: they stop at its time, which they take from the scripts' share.
    AngelScriptEngine::CScriptTimeBudget::CRun run(m_engine.GetTimeBudget());
    if (!m_built) {
        m_built = true;
        if (!m_engine.Build(log))
            return false;
    }
    return m_commands->CompilePending(m_engine, log);
}

bool CASAppScriptEngine::PreCompileScriptModel(const AppEngine::IConstAppObjectsDictionary &objects) {
    return m_disconnected || m_objectModel.DeclareObjects(objects);
}

bool CASAppScriptEngine::BuildScriptModel(const AppEngine::IConstAppObjectsDictionary &exposedObjects) {
    return m_disconnected || m_objectModel.BindObjects(exposedObjects);
}

Core::ICommand *CASAppScriptEngine::CreateScriptCommand(const char *script, const char *ownerId, const char *sourceFile,
                                                        int sourceLine) {
    return new AngelScriptEngine::CASCommand(m_commands, AngelScriptEngine::SubstituteThis(script, ownerId), sourceFile,
                                             sourceLine);
}

void CASAppScriptEngine::Disconnect() {
    m_built = false;
    m_disconnected = true;
    // The proxies first, within the engine's teardown (what an event's subscription held may have a
    // destructor): scripts that keep handles, and the destructors, meet dead objects. Then every
    // compiled command, whoever owns it, lets go of its function before the engine goes; the
    // proxies' block, at whose addresses the engine's globals are, goes after it.
    m_engine.Destroy([this] {
        m_objectModel.Disconnect();
        m_commands->ReleaseScripts();
    });
    m_objectModel.Reset();
}

AppEngine::IAppScriptEngine *CASAppScriptEngineFactory::CreateScriptEngine() {
    auto engine = std::make_unique<CASAppScriptEngine>(m_budgets);
    if (!engine->Initialize())
        return nullptr;
    return engine.release();
}

CASAppScriptEngineFactory &GetScriptEngineFactory() {
    static CASAppScriptEngineFactory factory;
    return factory;
}

} // namespace Wexel::AppEngineAngelScript
