#include "Wexel/SkinEngine/UI/SkinUICollectionItemFactory.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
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
    Disconnect();
    m_enclosing.RemoveCaptureSource(&m_data);
    m_budget->Give(m_taken);
}

void CSkinUICollectionItem::Disconnect() {
    if (ISkinWidgetOpenList *list = std::exchange(m_openList, nullptr))
        m_data.RemoveOpenCommands(*list);
    RemoveModelObjects(m_enclosing.GetSkinModel(), m_data.GetModel());
    m_data.Disconnect();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(
    ISkinUI &skinUI, IParsedTemplate *content, GUI::CResourcesManager *resources, const CHandlerState &state,
    const Serialization::ISerializable &publicState, const char *collectionId,
    std::shared_ptr<CCollectionItemBudget> budget, CRegistrations registrations)
    : m_skinUI(skinUI), m_content(content), m_resources(resources), m_states{state},
      m_collectionId(collectionId ? collectionId : ""), m_budget(std::move(budget)),
      m_registrations(std::move(registrations)) {
    publicState.SerializeTo(m_fileState);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
    // The last first, as the collection removes them.
    while (!m_items.empty())
        m_items.pop_back();
}

void CSkinUICollectionItemFactory::BeginUpdate(int delta) {
    if (delta <= 0)
        return;
    m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
    m_states.resize(std::max(m_states.size(), m_items.size() + 1));
}

void CSkinUICollectionItemFactory::EndUpdate(int delta) {
    if (delta < 0)
        m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<std::size_t>(-delta)));
}

bool CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes &attributes) {
    return BuildItem(index, attributes, false);
}

bool CSkinUICollectionItemFactory::CreatePrototype(int index, const Containers::IConstNamedAttributes &attributes) {
    return BuildItem(index, attributes, true);
}

void CSkinUICollectionItemFactory::DeleteItem(int index) {
    if (IsSlot(index))
        m_items[static_cast<std::size_t>(index)].reset();
}

ISkinCollectionItem *CSkinUICollectionItemFactory::GetItem(int index) {
    return IsSlot(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

// The prototype starts where item 0 does and is dropped before the skin opens; it leaves no state
// for the items after it. A layout already running goes on with the item's cells in it.
bool CSkinUICollectionItemFactory::BuildItem(int index, const Containers::IConstNamedAttributes &attributes,
                                             bool prototype) {
    if (!IsSlot(index) || !m_content)
        return false;
    const std::size_t slot = static_cast<std::size_t>(index);
    const CHandlerState &start = m_states[prototype ? 0 : slot];
    if (!prototype)
        m_states[slot + 1] = start;
    const std::string name =
        std::string(m_collectionId.GetCString()) + "[" + (prototype ? std::string() : std::to_string(index)) + "]: ";
    IAppObjectsDictionary &enclosingObjects = m_skinUI.GetSkinModel().GetObjectsDictionary();
    Core::IMessageLog *enclosingLog = enclosingObjects.GetMessageLog();
    std::string refusal;
    if (!m_budget->Take(refusal)) {
        if (enclosingLog && m_budget->ReportRefusal())
            enclosingLog->AddMessage(Core::IMessageLog::kError, (name + "not built: " + refusal).c_str(), 0);
        return false;
    }
    auto item = std::make_unique<CSkinUICollectionItem>(m_skinUI, m_budget);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(log);
    const CSkinParser::SCounts counts = m_budget->Prepare(parser);
    {
        std::unique_ptr<Serialization::ISerializable> state(parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        state->DeSerializeFrom(m_fileState);
    }
    enclosingObjects.SetMessageLog(&log);
    item->GetData().GetModel().SetMessageLog(&log);
    bool built = false;
    {
        CSkinUIElementsHandler handler(log, parser, item->GetData(), m_resources, &m_skinUI);
        for (const auto &extension : m_registrations.extensions)
            handler.AddExtension(extension);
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
        if (!prototype && openList != &handler)
            item->SetOpenList(openList);
        handler.SetEnableLayoutOnEnd(!start.layoutCell || start.layoutCell->IsAutoLayout());
        modelFactory.RestoreParserVariables();
        built = handler.StartModel(Containers::CNamedAttributes(), prototype);
        built = parser.PlayRecordedContent(*m_content, attributes) && built;
        built = handler.EndSkin() && built;
        if (!prototype)
            m_states[slot + 1] = handler.GetFollowingState();
        if (pushed)
            handler.PopOpenList();
    }
    item->SetTaken(m_budget->Account(parser, counts));
    item->GetData().GetModel().SetMessageLog(nullptr);
    enclosingObjects.SetMessageLog(enclosingLog);
    m_items[slot] = std::move(item);
    for (int i = 0; i < log.GetEntryCount(); ++i) {
        const CoreUtilities::CMemMessageLog::CEntry &entry = log.GetEntry(i);
        if (enclosingLog && (entry.type == Core::IMessageLog::kError || entry.type == Core::IMessageLog::kWarning))
            enclosingLog->AddMessage(entry.type, (name + entry.text.GetCString()).c_str(), entry.level);
    }
    return built && log.GetMessagesCount(Core::IMessageLog::kError) == 0;
}

} // namespace Wexel::AppEngine
