/*
 * Runs one model file through a short-lived parser and model factory that fill the caller's model
 * and report to the caller's log.
 */
#include "Wexel/SkinEngine/Model/ModelFile.h"

#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <memory>

namespace Wexel::AppEngine {

bool ParseModelFile(const char *path, ISkinModel &model, Core::IMessageLog &log, IAppScriptEngineFactory *scripts) {
    CSkinParser parser(log);
    // The factory is given the parser's address, so the parser is declared first.
    auto factory = std::make_unique<CSkinModelFactory>(&log, &parser, &model, nullptr);
    if (scripts)
        factory->SetScriptEngineFactory(scripts);
    const bool parsed = factory->ParseModel(path, true);
    factory.reset();
    return parsed;
}

} // namespace Wexel::AppEngine
