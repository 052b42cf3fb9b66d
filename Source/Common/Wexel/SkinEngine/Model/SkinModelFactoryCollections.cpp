// COLLECTION and FOREACH: the collection objects, their "count" parameters, their item factories,
// and the pre-parse replay of their content that marks the identifiers its items will use.
#include "Wexel/Core/Containers/StringTokenizer.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinCollectionItemFactory.h"
#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/StateParam.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Sets a collection's initial count once the document's objects exist; false when an item's
// content failed to build.
class CCollectionCountCommand : public Core::TIReturnCommand<bool> {
public:
    // The command keeps a reference and owns nothing, so the collection must still be alive when
    // Execute runs.
    CCollectionCountCommand(CSkinCollectionBase &collection, int count) : m_collection(collection), m_count(count) {}
    bool Execute() override { return m_collection.ApplyCount(m_count); }

private:
    CSkinCollectionBase &m_collection;
    int m_count;
};

// Each item of a ';' list of collection identifiers, empty ones included.
template <class F> void ForEachListedCollection(const char *list, F f) {
    // A null or empty list never calls f, so callers can pass an absent attribute straight in.
    if (!list || !*list)
        return;
    const Core::CString text(list);
    CoreUtilities::CStringTokenizer items(text, ';');
    // For "a;b" this calls f("a") and then f("b"). The text passed to f belongs to the tokenizer's
    // current item, so f must copy it if it is needed after the call.
    for (items.First(); !items.IsDone(); items.Next())
        f(items.GetCurrent().GetCString());
}

const char *ItemVariableName(const Containers::IConstNamedAttributes &attributes) {
    // Only a missing attribute falls back to "item_id"; an empty one is returned as it stands.
    const char *name = attributes.GetValue("item_name");
    return name ? name : "item_id";
}

} // namespace

// Exactly one of collection and forEach must be given: collection is tested first, and without it
// forEach is dereferenced unchecked. A COLLECTION gets a count that can be written, a FOREACH one
// that can only be read.
bool CSkinModelFactory::PublishCount(const std::string &id, CSkinCollection *collection,
                                     CForEachSkinCollection *forEach, const Attributes &attributes, int initialCount) {
    const std::string countId = id + ".count";
    // Having nothing to publish counts as success: an element without an identifier, or a count
    // that nothing uses, must not fail the document.
    if (id.empty() || !IsUsed(countId))
        return true;
    if (collection) {
        // The limits default to 0 and INT_MAX. Reads and writes go through ICount to the
        // collection itself, so the parameter keeps no second copy of the count, and the
        // collection's changed event is what reports changes made elsewhere.
        const CParamInfo info =
            StateParamInfo(countId.c_str(), ParamType::Integer, attributes.GetIntValue("min_count", 0),
                           attributes.GetIntValue("max_count", INT_MAX), initialCount, nullptr, nullptr);
        auto *count = CreateStateParam<Containers::ICount, int>(
            *collection, [](Containers::ICount &owner) { return owner.GetCount(); },
            [](Containers::ICount &owner, int value) { owner.SetCount(value); }, &collection->GetChangedEvent(), info);
        return m_ownModel->AddParamWrapper(countId.c_str(), count, m_usedNames, 1);
    }
    using Wrapper = DataModel::TConstCaptureValueWrapper<Containers::IConstCount, IConstParamInfo, CParamInfo, int>;
    // The count of a FOREACH follows from its sources, so min_count, max_count and initialCount
    // play no part here; the starting value is read from the object.
    const CParamInfo info =
        StateParamInfo(countId.c_str(), ParamType::Integer, 0, INT_MAX, forEach->GetCount(), nullptr, nullptr);
    auto *count = DataModel::CreateCaptureValueWrapper<Wrapper>(
        info, static_cast<Containers::IConstCount *>(forEach),
        [](Containers::IConstCount &owner) { return owner.GetCount(); }, &forEach->GetChangedEvent(), nullptr, nullptr);
    return m_ownModel->AddConstParamWrapper(countId.c_str(), count, m_usedNames, 1);
}

bool CSkinModelFactory::BeginCollection(const Attributes &attributes) {
    // The content of a refused element is recorded too, and dropped at its end.
    m_parser->StartContentRecording(nullptr);
    // Both pointers are cleared before the first possible refusal. Otherwise the end of a refused
    // element would attach its content to the collection that was opened before it.
    m_currentCollection = nullptr;
    m_currentForEach = nullptr;
    const char *id = attributes.GetValue("id");
    if (!id || !*id) {
        Log(Core::IMessageLog::kError, "Cannot create collection, id field is empty.");
        return false;
    }
    auto *collection = new CSkinCollection(id);
    collection->SetMessages(&m_ownModel->GetObjectsDictionary());
    if (const char *itemName = attributes.GetValue("item_name"))
        collection->SetItemIdAttributeName(itemName);
    // The collection becomes current only after the model has accepted it. After a refusal
    // m_currentCollection stays null, and that is how EndCollection knows to drop the recorded
    // content.
    if (!m_ownModel->AddCollection(id, collection, nullptr, 1))
        return false;
    m_currentCollection = collection;
    ApplyPersistentAndExposed(id, attributes);
    if (attributes.IsValueEqual("exposed", "true"))
        m_exposedNames->AddExposed((std::string(id) + ".count").c_str());
    const int minimum = attributes.GetIntValue("min_count", 0);
    const int maximum = attributes.GetIntValue("max_count", INT_MAX);
    // The minimum is applied first and the maximum last, so the maximum wins if the two contradict
    // each other. With min_count 2 and max_count 8, a count of 12 becomes 8 and a missing count
    // becomes 2.
    const int initialCount = std::min(std::max(attributes.GetIntValue("count", 0), minimum), maximum);
    // The result is kept rather than returned at once, so that a collection whose count parameter
    // failed is still queued below with the others.
    const bool published = PublishCount(id, collection, nullptr, attributes, initialCount);
    m_pendingCollections.push_back(collection);
    // The count cannot be applied yet, because the item factory is attached only in EndCollection,
    // once the content has been recorded.
    m_collectionCountCommands.emplace_back(new CCollectionCountCommand(*collection, initialCount));
    return published;
}

bool CSkinModelFactory::BeginForEach(const Attributes &attributes) {
    m_parser->StartContentRecording(nullptr);
    m_currentCollection = nullptr;
    m_currentForEach = nullptr;
    const char *sources = attributes.GetValue("collection_id");
    if (!sources || !*sources) {
        Log(Core::IMessageLog::kError, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char *id = attributes.GetValue("id");
    auto *forEach = new CForEachSkinCollection(id);
    if (const char *itemName = attributes.GetValue("item_name"))
        forEach->SetItemIdAttributeName(itemName);
    // The identifier is optional for a FOREACH. With one it is added as a constant collection that
    // others can find; without one the model is only told to disconnect it.
    if (id && *id) {
        if (!m_ownModel->AddConstCollection(id, forEach, nullptr, 1))
            return false;
    } else {
        m_ownModel->AddDisconnect(*forEach, true);
    }
    m_currentForEach = forEach;
    // A std::string must not be built from a null pointer, so a missing id becomes an empty one,
    // which PublishCount accepts as nothing to do.
    const std::string ownId = id ? id : "";
    if (!ownId.empty() && attributes.IsValueEqual("exposed", "true"))
        m_exposedNames->AddExposed((ownId + ".count").c_str());
    const bool published = PublishCount(ownId, nullptr, forEach, attributes, 0);
    // Sources are bound by identifier through queued commands, not looked up here. For "a;b" two
    // AddSource commands are queued, in list order.
    ForEachListedCollection(sources, [&](const char *source) {
        m_preLinkCommands.emplace_back(
            new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
                Dictionary(), forEach, &CForEachSkinCollection::AddSource, source, source));
    });
    m_pendingCollections.push_back(forEach);
    return published;
}

template <class Collection>
bool CSkinModelFactory::AttachItemFactory(Collection *&current, ISkinCollectionItemFactory *factory) {
    // Ownership is taken at once, so a factory that finds no current collection is destroyed here.
    // That is the normal end of a refused element and still returns true.
    std::unique_ptr<ISkinCollectionItemFactory> owned(factory);
    // The exchange empties the current pointer in the same step, so one collection cannot be given
    // a second factory through it.
    if (Collection *collection = std::exchange(current, nullptr))
        collection->SetItemFactory(owned.release());
    return true;
}

void CSkinModelFactory::SetCollectionItemBudget(std::shared_ptr<CCollectionItemBudget> budget) {
    m_itemBudget = std::move(budget);
}

std::shared_ptr<CCollectionItemBudget> CSkinModelFactory::GetCollectionItemBudget() {
    // The budget is made on first use from the parser's limits at that moment, unless one was set
    // before. The same object is then handed to each item factory, so they all draw on one
    // allowance; setting another later affects only factories made afterwards.
    if (!m_itemBudget)
        m_itemBudget =
            std::make_shared<CCollectionItemBudget>(CCollectionItemBudget::kDefaultItems, m_parser->GetElementLimit(),
                                                    m_parser->GetReadLimit(), m_parser->GetVariableLimit());
    return m_itemBudget;
}

CSkinCollectionBase *CSkinModelFactory::GetCurrentCollection() const {
    // At most one of the two is set, because both Begin methods clear both before choosing theirs.
    if (m_currentCollection)
        return m_currentCollection;
    return m_currentForEach;
}

bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory *factory) {
    return AttachItemFactory(m_currentCollection, factory);
}

bool CSkinModelFactory::SetForEachItemFactory(ISkinCollectionItemFactory *factory) {
    return AttachItemFactory(m_currentForEach, factory);
}

template <class Collection> bool CSkinModelFactory::EndRecordedCollection(Collection *&current) {
    Containers::CNamedAttributes *kept = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->StopContentRecording(kept));
    if (!content) {
        // Without recorded content there is no factory to attach, but the pointer must still be
        // cleared so that the closed element does not remain current.
        current = nullptr;
        return true;
    }
    // The identifier has to be read before AttachItemFactory, which sets current to null. A
    // refused element has no collection to ask and uses an empty one.
    const char *id = current ? current->GetId() : "";
    std::unique_ptr<Serialization::ISerializable> paths(m_parser->CreatePublicState(CSkinParser::kPublicFilePaths));
    // The paths object is destroyed when this method returns, so the factory has to take what it
    // needs from it in its constructor.
    return AttachItemFactory(current, new CSkinModelCollectionItemFactory(ActiveModel(), content.release(), *paths, id,
                                                                          GetCollectionItemBudget()));
}

bool CSkinModelFactory::EndCollection() {
    return EndRecordedCollection(m_currentCollection);
}

bool CSkinModelFactory::EndForEach() {
    return EndRecordedCollection(m_currentForEach);
}

// The pre-parse pass.

bool CSkinModelFactory::PreBeginCollection(const Attributes &attributes) {
    // Kept here: a parse that ends inside the element never hands them back.
    m_recordedAttributes = std::make_unique<Containers::CNamedAttributes>(&attributes);
    // The parser receives a plain pointer to the attributes, so m_recordedAttributes must stay in
    // place until the recording is stopped.
    m_parser->StartContentRecording(m_recordedAttributes.get());
    const char *id = attributes.GetValue("id");
    // A persistent or exposed collection has its count marked here even if no other element names
    // it, since PublishCount skips a count that is not in use.
    if (id && *id && (attributes.IsValueEqual("persistent", "true") || attributes.IsValueEqual("exposed", "true")))
        m_usedNames->AddExposed((std::string(id) + ".count").c_str());
    return true;
}

bool CSkinModelFactory::PreEndCollection() {
    return ReplayForUsedNames(false);
}

bool CSkinModelFactory::PreEndForEach() {
    return ReplayForUsedNames(true);
}

bool CSkinModelFactory::ReplayForUsedNames(bool forEach) {
    Containers::CNamedAttributes *keptAttributes = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->StopContentRecording(keptAttributes));
    // The attributes are moved out of the member before anything else. This empties it on the
    // early return too, and keeps them intact if a nested collection starts its own recording
    // during the playback below.
    const std::unique_ptr<Containers::CNamedAttributes> kept = std::move(m_recordedAttributes);
    // The pointer comparison confirms that the recording just stopped is the one
    // PreBeginCollection started; otherwise nothing is replayed and the pass goes on.
    if (!content || !kept || keptAttributes != kept.get())
        return true;
    const std::string itemName = ItemVariableName(*kept);
    const char *id = kept->GetValue("id");
    Containers::CNamedAttributes variables;
    // "[*]" stands in for the item index, as no items exist yet. For id "list" without item_name,
    // item_id becomes "list[*]", so names built from it are marked for items in general.
    variables.SetValue(itemName.c_str(), (std::string(id ? id : "") + "[*]").c_str());
    if (forEach)
        ForEachListedCollection(kept->GetValue("collection_id"), [&](const char *source) {
            // A FOREACH also gets one variable per source: with collection_id "a;b" and the
            // default item name, a_item_id is "a[*]" and b_item_id is "b[*]".
            variables.SetValue((std::string(source) + "_" + itemName).c_str(), (std::string(source) + "[*]").c_str());
        });
    m_parser->PlayRecordedContent(*content, variables);
    return true;
}

} // namespace Wexel::AppEngine
