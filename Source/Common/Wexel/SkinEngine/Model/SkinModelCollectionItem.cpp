#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <string>

namespace Wexel::AppEngine {

bool CCollectionItemBudget::Take(std::string &reason) {
    if (m_left <= 0)
        reason = "the document's collections hold " + std::to_string(m_capacity) + " items at most";
    else if (m_taken.elements >= m_elementLimit)
        reason = "the document's collection items expand to more than " + std::to_string(m_elementLimit) +
                 " elements together";
    else if (m_taken.bytesRead >= m_readLimit)
        reason = "the document's collection items read more than " + CSkinParser::SizeText(m_readLimit) +
                 " of files together";
    else if (m_taken.variableBytes >= m_variableLimit)
        reason = "the document's collection items store more than " + CSkinParser::SizeText(m_variableLimit) +
                 " in variables together";
    else {
        --m_left;
        return true;
    }
    return false;
}

CSkinParser::SCounts CCollectionItemBudget::Prepare(CSkinParser &parser) const {
    parser.SetElementLimit(m_elementLimit);
    parser.SetReadLimit(m_readLimit);
    parser.SetVariableLimit(m_variableLimit);
    parser.SetStartCounts(m_taken);
    return m_taken;
}

CSkinParser::SCounts CCollectionItemBudget::Account(const CSkinParser &parser, const CSkinParser::SCounts &start) {
    // A parse stops just past its limit: what it counted beyond is held at the limit.
    const CSkinParser::SCounts counts = parser.GetCounts();
    const auto took = [](int64_t count, int64_t limit, int64_t from) {
        return std::max<int64_t>(std::min(count, limit) - from, 0);
    };
    const CSkinParser::SCounts taken = {took(counts.elements, m_elementLimit, start.elements),
                                        took(counts.bytesRead, m_readLimit, start.bytesRead),
                                        took(counts.variableBytes, m_variableLimit, start.variableBytes)};
    m_taken.elements += taken.elements;
    m_taken.bytesRead += taken.bytesRead;
    m_taken.variableBytes += taken.variableBytes;
    return taken;
}

void CCollectionItemBudget::Give(const CSkinParser::SCounts &taken) {
    ++m_left;
    m_taken.elements -= taken.elements;
    m_taken.bytesRead -= taken.bytesRead;
    m_taken.variableBytes -= taken.variableBytes;
}

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel &enclosing, std::shared_ptr<CCollectionItemBudget> budget)
    : m_enclosing(enclosing), m_budget(std::move(budget)),
      m_model(enclosing.GetTimerProvider(), enclosing.GetThreadInvoker(), nullptr) {}

CSkinModelCollectionItem::~CSkinModelCollectionItem() {
    Disconnect();
    m_budget->Give(m_taken);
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
    std::string refusal;
    if (!m_budget->Take(refusal)) {
        if (enclosingLog && m_budget->ReportRefusal())
            enclosingLog->AddMessage(Core::IMessageLog::kError, (name + "not built: " + refusal).c_str(), 0);
        return false;
    }
    auto item = std::make_unique<CSkinModelCollectionItem>(m_enclosing, m_budget);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(log);
    const CSkinParser::SCounts start = m_budget->Prepare(parser);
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
    item->SetTaken(m_budget->Account(parser, start));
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
