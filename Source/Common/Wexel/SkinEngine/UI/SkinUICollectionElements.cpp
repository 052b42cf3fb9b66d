// COLLECTION and FOREACH in the user interface: the model factory makes the collection object and
// its count; the content is recorded and built once per item by an item factory, each item where
// the element stood.
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/CustomWidgetParser.h"
#include "Wexel/SkinEngine/UI/SkinUICollectionItemFactory.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>

namespace Wexel::AppEngine {

bool CSkinUIElementsHandler::BeginCollection(const Attributes &attributes) {
    return m_modelFactory.BeginCollection(attributes);
}

bool CSkinUIElementsHandler::BeginForEach(const Attributes &attributes) {
    return m_modelFactory.BeginForEach(attributes);
}

// Null when nothing was recorded. Items made before the skin is open wait in the current open
// list with the rest of the skin.
CSkinUICollectionItemFactory *CSkinUIElementsHandler::CreateCollectionItemFactory() {
    Containers::CNamedAttributes *kept = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser.StopContentRecording(kept));
    if (!content)
        return nullptr;
    const std::unique_ptr<Serialization::ISerializable> paths(
        m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
    CSkinUICollectionItemFactory::CRegistrations registrations;
    registrations.extensions = m_extensions;
    registrations.writeAccess = m_writeAccess;
    registrations.scriptEngines = m_scriptEngines;
    for (const std::unique_ptr<CCustomWidgetParser> &custom : m_customWidgets)
        registrations.customWidgets.emplace_back(custom->GetName(), custom->GetFactory());
    const CSkinCollectionBase *collection = m_modelFactory.GetCurrentCollection();
    auto *factory = new CSkinUICollectionItemFactory(
        m_parentSkinUI ? *m_parentSkinUI : m_skinUI, content.release(), m_resources, GetState(), *paths,
        collection ? collection->GetId() : "", m_modelFactory.GetCollectionItemBudget(), std::move(registrations));
    factory->SetOpenList(GetCurrentOpenList());
    return factory;
}

// The model factory attaches the item factory to the collection being read, or deletes it when the
// element's start was refused.
bool CSkinUIElementsHandler::EndRecordedCollection(bool (CSkinModelFactory::*attach)(ISkinCollectionItemFactory *)) {
    const bool attached = m_modelFactory.GetCurrentCollection() != nullptr;
    CSkinUICollectionItemFactory *factory = CreateCollectionItemFactory();
    const bool result = (m_modelFactory.*attach)(factory);
    if (factory && attached)
        m_collectionItemFactories.push_back(factory);
    return result;
}

bool CSkinUIElementsHandler::EndCollection() {
    return EndRecordedCollection(&CSkinModelFactory::SetCollectionItemFactory);
}

bool CSkinUIElementsHandler::EndForEach() {
    return EndRecordedCollection(&CSkinModelFactory::SetForEachItemFactory);
}

} // namespace Wexel::AppEngine
