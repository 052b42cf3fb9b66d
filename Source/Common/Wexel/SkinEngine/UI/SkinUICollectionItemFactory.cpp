/*
 * Builds the widgets of collection items by replaying recorded content through a fresh elements
 * handler for each item. The factory keeps a chain of handler states: an item starts from the
 * state its predecessor ended with, so items must be built in index order for each to land after
 * the one before. Each item has its own skin data, attached to the enclosing skin while the item
 * exists.
 */
#include "Wexel/SkinEngine/UI/SkinUICollectionItemFactory.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/LayoutCell.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Wexel::AppEngine {

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI &enclosing, std::shared_ptr<CCollectionItemBudget> budget)
    : m_enclosing(enclosing), m_budget(std::move(budget)),
      m_data(enclosing.GetSkinModel().GetTimerProvider(), enclosing.GetSkinModel().GetThreadInvoker(), nullptr) {
    m_enclosing.AddCaptureSource(&m_data);
}

CSkinUICollectionItem::~CSkinUICollectionItem() {
    // Runs first, while the item's data is still registered with the enclosing skin. The budget
    // gets back what the item took only after that.
    Disconnect();
    m_enclosing.RemoveCaptureSource(&m_data);
    m_budget->Give(m_taken);
}

void CSkinUICollectionItem::Disconnect() {
    // The exchange clears the pointer, so a second call, such as the destructor's after an earlier
    // Disconnect, does not touch the list again.
    if (ISkinWidgetOpenList *list = std::exchange(m_openList, nullptr))
        m_data.RemoveOpenCommands(*list);
    RemoveModelObjects(m_enclosing.GetSkinModel(), m_data.GetModel());
    m_data.Disconnect();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(
    ISkinUI &skinUI, IParsedTemplate *content, GUI::CResourcesManager *resources, const CHandlerState &state,
    const Serialization::ISerializable &publicState, const char *collectionId,
    std::shared_ptr<CCollectionItemBudget> budget, CRegistrations registrations)
    : TSkinCollectionItemFactory(skinUI.GetSkinModel(), content, publicState, collectionId, std::move(budget)),
      m_skinUI(skinUI), m_resources(resources), m_states{state}, m_registrations(std::move(registrations)) {}

// New items start after the last one there is, until the item before each is built.
void CSkinUICollectionItemFactory::BeginUpdate(int delta) {
    // Read before the base class changes the count. If the count goes from 2 to 5 with three
    // states held, last is 2 and slots 3 to 5 become copies of slot 2. The vector never shrinks
    // here.
    const std::size_t last = std::min(m_states.size() - 1, static_cast<std::size_t>(GetCount()));
    TSkinCollectionItemFactory::BeginUpdate(delta);
    if (m_states.size() < static_cast<std::size_t>(GetCount()) + 1) {
        const CHandlerState following = m_states[last];
        m_states.resize(static_cast<std::size_t>(GetCount()) + 1, following);
    }
}

std::unique_ptr<CSkinUICollectionItem> CSkinUICollectionItemFactory::MakeItem() {
    return std::make_unique<CSkinUICollectionItem>(m_skinUI, m_budget);
}

// The prototype starts where item 0 does and is dropped before the skin opens; it leaves no state
// for the items after it. A layout already running goes on with the item's cells in it.
bool CSkinUICollectionItemFactory::Build(CSkinUICollectionItem &item, CSkinParser &parser,
                                         CoreUtilities::CMemMessageLog &log,
                                         const Containers::IConstNamedAttributes &attributes, int index,
                                         bool prototype) {
    // Slot n holds the start of item n and slot n + 1 its end, so index must be below the count
    // BeginUpdate prepared for.
    const std::size_t slot = prototype ? 0 : static_cast<std::size_t>(index);
    const CHandlerState start = m_states[slot];
    CSkinUIElementsHandler handler(log, parser, item.GetData(), m_resources, &m_skinUI);
    for (const auto &extension : m_registrations.extensions)
        handler.AddExtension(extension);
    handler.SetWriteAccess(m_registrations.writeAccess);
    handler.SetScriptEngines(m_registrations.scriptEngines);
    for (const auto &custom : m_registrations.customWidgets)
        handler.RegisterCustomWidget(custom.first.GetCString(), custom.second);
    handler.RegisterElementHandlers();
    CSkinModelFactory &modelFactory = handler.GetModelFactory();
    modelFactory.SetCollectionItemBudget(m_budget);
    const bool pushed = !prototype && m_openList;
    if (pushed)
        handler.PushOpenList(m_openList);
    handler.SetState(start);
    ISkinWidgetOpenList *openList = handler.GetCurrentOpenList();
    // The handler can be its own open list, but it is destroyed when this method returns, so the
    // item keeps a pointer only to a list other than it.
    if (!prototype && openList != &handler)
        item.SetOpenList(openList);
    handler.SetEnableLayoutOnEnd(!start.layoutCell || start.layoutCell->IsAutoLayout());
    modelFactory.RestoreParserVariables();
    bool built = handler.StartModel(Containers::CNamedAttributes(), prototype);
    // The call stands left of the && so that it runs even after a failed start; EndSkin below
    // likewise always runs, and one failure makes the result false.
    built = parser.PlayRecordedContent(*m_content, attributes) && built;
    built = handler.EndSkin() && built;
    // Stored even when the build failed, so the next item follows whatever this one left.
    if (!prototype)
        m_states[slot + 1] = handler.GetFollowingState();
    if (pushed)
        handler.PopOpenList();
    return built;
}

} // namespace Wexel::AppEngine
