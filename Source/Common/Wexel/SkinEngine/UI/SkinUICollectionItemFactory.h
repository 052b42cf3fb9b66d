#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/SkinEngine/Model/SkinCollectionItemFactory.h"
#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Wexel/SkinEngine/UI/GUISkinData.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <utility>
#include <vector>

namespace Wexel::Serialization {
class ISerializable;
}

namespace Wexel::AppEngine {

class CCustomWidgetParser;
class IParsedTemplate;

// One item of a collection of the user interface: a skin data of its own that records the widgets,
// cells and objects the item's build made. Its model's objects are published in the enclosing
// skin's model, and its gestures count as the enclosing skin's.
class CSkinUICollectionItem : public ISkinCollectionItem {
public:
    // The item holds one item of the budget until it goes.
    CSkinUICollectionItem(ISkinUI &enclosing, std::shared_ptr<CCollectionItemBudget> budget);
    CSkinUICollectionItem(const CSkinUICollectionItem &) = delete;
    CSkinUICollectionItem &operator=(const CSkinUICollectionItem &) = delete;
    // Disconnects, then deletes what the item made.
    ~CSkinUICollectionItem() override;

    // Drops the item's commands still waiting in the open list it used, takes its objects out of
    // the enclosing model, and takes its cells and light widgets out of their parents.
    void Disconnect() override;
    CGUISkinData &GetData() { return m_data; }
    CSkinModel &GetModel() { return m_data.GetModel(); }
    // Where the item's open commands wait (null: they ran at the end of its build).
    void SetOpenList(ISkinWidgetOpenList *list) { m_openList = list; }
    void SetTaken(const CSkinParser::SCounts &taken) { m_taken = taken; }

private:
    ISkinUI &m_enclosing;
    std::shared_ptr<CCollectionItemBudget> m_budget;
    CSkinParser::SCounts m_taken;
    ISkinWidgetOpenList *m_openList = nullptr;
    CGUISkinData m_data;
};

// Builds the items of a COLLECTION or FOREACH of the user interface: each item plays the recorded
// content through an elements handler of its own, as if it stood where the element stood. Item 0
// starts from the state the element left; every later item goes after the one before it.
class CSkinUICollectionItemFactory : public TSkinCollectionItemFactory<CSkinUICollectionItem> {
public:
    using CHandlerState = CSkinUIElementsHandler::CHandlerState;
    // What an item's handler gets of the document's handler: its extensions, custom widgets, where
    // the skin may have files written and what makes its script engines.
    struct CRegistrations {
        std::vector<std::shared_ptr<const CSkinUIExtension>> extensions;
        std::shared_ptr<CSkinWriteAccess> writeAccess;
        std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> scriptEngines;
        std::vector<std::pair<Core::CString, std::shared_ptr<const ICustomWidgetFactory>>> customWidgets;
    };

    // Takes the content over; the public state (the document's paths) is copied. The skin UI is
    // the enclosing skin's, which must outlive the factory.
    CSkinUICollectionItemFactory(ISkinUI &skinUI, IParsedTemplate *content, GUI::CResourcesManager *resources,
                                 const CHandlerState &state, const Serialization::ISerializable &publicState,
                                 const char *collectionId, std::shared_ptr<CCollectionItemBudget> budget,
                                 CRegistrations registrations);

    // Where the items' open commands go while the container is not open yet; null: each item
    // opens its widgets at the end of its build.
    void SetOpenList(ISkinWidgetOpenList *list) { m_openList = list; }
    ISkinWidgetOpenList *GetOpenList() const { return m_openList; }

    void BeginUpdate(int delta) override;

protected:
    std::unique_ptr<CSkinUICollectionItem> MakeItem() override;
    bool Build(CSkinUICollectionItem &item, CSkinParser &parser, CoreUtilities::CMemMessageLog &log,
               const Containers::IConstNamedAttributes &attributes, int index, bool prototype) override;

private:
    ISkinUI &m_skinUI;
    GUI::CResourcesManager *m_resources;
    // m_states[i]: where item i starts.
    std::vector<CHandlerState> m_states;
    CRegistrations m_registrations;
    ISkinWidgetOpenList *m_openList = nullptr;
};

} // namespace Wexel::AppEngine
