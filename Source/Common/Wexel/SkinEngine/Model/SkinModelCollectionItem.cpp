#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <string>

namespace Wexel::AppEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel &enclosing, std::shared_ptr<CCollectionItemBudget> budget)
    : m_enclosing(enclosing), m_budget(std::move(budget)),
      m_model(enclosing.GetTimerProvider(), enclosing.GetThreadInvoker(), nullptr) {}

CSkinModelCollectionItem::~CSkinModelCollectionItem() {
    Disconnect();
    m_budget->Give();
}

void CSkinModelCollectionItem::Disconnect() {
    RemoveModelObjects(m_enclosing, m_model);
    m_model.DisconnectAll();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel &enclosing, IParsedTemplate *content,
                                                                 const Serialization::ISerializable &publicState,
                                                                 const char *collectionId,
                                                                 std::shared_ptr<CCollectionItemBudget> budget)
    : m_enclosing(enclosing), m_content(content), m_collectionId(collectionId ? collectionId : ""),
      m_budget(std::move(budget)) {
    publicState.SerializeTo(m_fileState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
    // The last first, as the collection removes them.
    while (!m_items.empty())
        m_items.pop_back();
}

void CSkinModelCollectionItemFactory::BeginUpdate(int delta) {
    if (delta > 0)
        m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
}

void CSkinModelCollectionItemFactory::EndUpdate(int delta) {
    if (delta < 0)
        m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<std::size_t>(-delta)));
}

bool CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes &attributes) {
    return BuildItem(index, attributes, false);
}

bool CSkinModelCollectionItemFactory::CreatePrototype(int index, const Containers::IConstNamedAttributes &attributes) {
    return BuildItem(index, attributes, true);
}

void CSkinModelCollectionItemFactory::DeleteItem(int index) {
    if (IsSlot(index))
        m_items[static_cast<std::size_t>(index)].reset();
}

ISkinCollectionItem *CSkinModelCollectionItemFactory::GetItem(int index) {
    return IsSlot(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CSkinModelCollectionItemFactory::BuildItem(int index, const Containers::IConstNamedAttributes &attributes,
                                                bool prototype) {
    if (!IsSlot(index) || !m_content)
        return false;
    const std::string name =
        std::string(m_collectionId.GetCString()) + "[" + (prototype ? std::string() : std::to_string(index)) + "]: ";
    Core::IMessageLog *enclosingLog = m_enclosing.GetObjectsDictionary().GetMessageLog();
    if (!m_budget->Take()) {
        if (enclosingLog && m_budget->ReportRefusal())
            enclosingLog->AddMessage(Core::IMessageLog::kError,
                                     (name + "not built: the document's collections hold " +
                                      std::to_string(m_budget->GetCapacity()) + " items at most")
                                         .c_str(),
                                     0);
        return false;
    }
    auto item = std::make_unique<CSkinModelCollectionItem>(m_enclosing, m_budget);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(log);
    parser.SetElementLimit(m_budget->GetElementLimit());
    {
        std::unique_ptr<Serialization::ISerializable> state(parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        state->DeSerializeFrom(m_fileState);
    }
    // The build's lookups report to the enclosing dictionary: its messages join the item's too.
    IAppObjectsDictionary &enclosingObjects = m_enclosing.GetObjectsDictionary();
    enclosingObjects.SetMessageLog(&log);
    item->GetModel().SetMessageLog(&log);
    bool built = false;
    {
        CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_enclosing);
        factory.SetCollectionItemBudget(m_budget);
        built = factory.BuildRecordedContent(*m_content, attributes, prototype);
    }
    item->GetModel().SetMessageLog(nullptr);
    enclosingObjects.SetMessageLog(enclosingLog);
    m_items[static_cast<std::size_t>(index)] = std::move(item);
    for (int i = 0; i < log.GetEntryCount(); ++i) {
        const CoreUtilities::CMemMessageLog::CEntry &entry = log.GetEntry(i);
        if (enclosingLog && (entry.type == Core::IMessageLog::kError || entry.type == Core::IMessageLog::kWarning))
            enclosingLog->AddMessage(entry.type, (name + entry.text.GetCString()).c_str(), entry.level);
    }
    return built && log.GetMessagesCount(Core::IMessageLog::kError) == 0;
}

} // namespace Wexel::AppEngine
