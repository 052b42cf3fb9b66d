/*
 * Reads a model file in two passes with an export between them. The first pass finds the names
 * that the file uses, the export puts the matching objects into the model, and the second pass
 * parses the file against them. One parser and one factory serve both passes, so the constants
 * have to be in the parser before the factory is built.
 */
#include "Wexel/Audio/Plugin/SkinExport/PluginModelFile.h"

#include "Wexel/Audio/Plugin/SkinExport/PluginConstants.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/SkinEngine/Model/CollectionExport.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include <memory>

namespace Wexel::Audio::Plugin {

bool LoadPluginModelFile(const char *path, AppEngine::ISkinModel &model, const IPluginGUIConnections &connections,
                         Core::IMessageLog &log, Core::ICommand *onInputChanged, Core::ICommand *onStateChanged,
                         AppEngine::ISkinModel *firstCollection, AppEngine::ISkinModel *secondCollection) {
    AppEngine::CSkinParser parser(log);
    // The factory keeps the parser's variables of its construction for every pass.
    Containers::CNamedAttributes constants;
    // Collected in a table first, because the parser takes its variables one at a time.
    DefinePluginConstants(connections, constants);
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(constants.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(constants.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        parser.SetVariable(names->GetValue(), values->GetValue());
    auto factory = std::make_unique<AppEngine::CSkinModelFactory>(&log, &parser, &model, nullptr);
    // The file's scripts run in an engine of the model's own.
    factory->SetScriptEngineFactory(&AppEngineAngelScript::GetScriptEngineFactory());
    if (!factory->PreParseModel(path))
        return false;
    // The list comes from the factory, which therefore has to stay alive until the exports below
    // are done.
    AppEngine::ISkinModelExposure *usedNames = factory->GetUsedNames();
    CPluginExportListeners listeners;
    listeners.onInputChanged = onInputChanged;
    listeners.onStateChanged = onStateChanged;
    // The result is not used: a refused object, or a model without a timer provider, does not stop
    // the file from being parsed.
    ExportPluginObjects(connections, model, usedNames, listeners);
    for (AppEngine::ISkinModel *collection : {firstCollection, secondCollection})
        if (collection)
            AppEngine::ExportCollection(model, *collection, usedNames);
    const bool parsed = factory->ParseModel(path, false);
    factory.reset();
    return parsed;
}

} // namespace Wexel::Audio::Plugin
