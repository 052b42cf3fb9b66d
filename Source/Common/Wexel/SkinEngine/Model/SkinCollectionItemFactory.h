#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wexel::AppEngine {

// What the item factories of the model's and the interface's collections share: the slots, and the
// frame of an item's build. Each item is built by a fresh parser that continues from the document's
// paths within the document's item budget (the first refusal is reported); the errors and warnings
// of its build go to the enclosing model's log, each preceded by the item's name ("band[2]: "), and
// fail the item's result. Item is built by the derived class and has GetModel and SetTaken.
template <class Item> class TSkinCollectionItemFactory : public ISkinCollectionItemFactory {
public:
    // Takes the content over; the public state (the document's paths) is copied. The collection's
    // identifier names the items in messages.
    TSkinCollectionItemFactory(ISkinModel &enclosing, IParsedTemplate *content,
                               const Serialization::ISerializable &publicState, const char *collectionId,
                               std::shared_ptr<CCollectionItemBudget> budget)
        : m_enclosing(enclosing), m_content(content), m_budget(std::move(budget)),
          m_collectionId(collectionId ? collectionId : "") {
        publicState.SerializeTo(m_fileState);
    }
    TSkinCollectionItemFactory(const TSkinCollectionItemFactory &) = delete;
    TSkinCollectionItemFactory &operator=(const TSkinCollectionItemFactory &) = delete;
    ~TSkinCollectionItemFactory() override {
        // The last first, as the collection removes them.
        while (!m_items.empty())
            m_items.pop_back();
    }

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginUpdate(int delta) override {
        if (delta > 0)
            m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
    }
    bool CreateItem(int index, const Containers::IConstNamedAttributes &attributes) override {
        return BuildItem(index, attributes, false);
    }
    bool CreatePrototype(int index, const Containers::IConstNamedAttributes &attributes) override {
        return BuildItem(index, attributes, true);
    }
    void DeleteItem(int index) override {
        if (IsSlot(index))
            m_items[static_cast<std::size_t>(index)].reset();
    }
    ISkinCollectionItem *GetItem(int index) override {
        return IsSlot(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void EndUpdate(int delta) override {
        if (delta < 0)
            m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<std::size_t>(-delta)));
    }

protected:
    virtual std::unique_ptr<Item> MakeItem() = 0;
    // Plays the content into the item with the parser and log made for it.
    virtual bool Build(Item &item, CSkinParser &parser, CoreUtilities::CMemMessageLog &log,
                       const Containers::IConstNamedAttributes &attributes, int index, bool prototype) = 0;

    ISkinModel &m_enclosing;
    std::unique_ptr<IParsedTemplate> m_content;
    std::shared_ptr<CCollectionItemBudget> m_budget;

private:
    bool IsSlot(int index) const { return index >= 0 && index < GetCount(); }

    bool BuildItem(int index, const Containers::IConstNamedAttributes &attributes, bool prototype) {
        if (!IsSlot(index) || !m_content)
            return false;
        const std::string name = std::string(m_collectionId.GetCString()) + "[" +
                                 (prototype ? std::string() : std::to_string(index)) + "]: ";
        IAppObjectsDictionary &enclosingObjects = m_enclosing.GetObjectsDictionary();
        Core::IMessageLog *enclosingLog = enclosingObjects.GetMessageLog();
        std::string refusal;
        if (!m_budget->Take(refusal)) {
            if (enclosingLog && m_budget->ReportRefusal())
                enclosingLog->AddMessage(Core::IMessageLog::kError, (name + "not built: " + refusal).c_str(), 0);
            return false;
        }
        std::unique_ptr<Item> item = MakeItem();
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(log);
        const CSkinParser::SCounts start = m_budget->Prepare(parser);
        {
            std::unique_ptr<Serialization::ISerializable> state(
                parser.CreatePublicState(CSkinParser::kPublicFilePaths));
            state->DeSerializeFrom(m_fileState);
        }
        // The build's lookups report to the enclosing dictionary: its messages join the item's too.
        enclosingObjects.SetMessageLog(&log);
        item->GetModel().SetMessageLog(&log);
        const bool built = Build(*item, parser, log, attributes, index, prototype);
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

    Serialization::CMemDataObject m_fileState;
    Core::CString m_collectionId;
    std::vector<std::unique_ptr<Item>> m_items;
};

// Builds the items of a collection of a MODEL part: each one a model factory that plays the recorded
// content with the item's attributes into the item's model.
class CSkinModelCollectionItemFactory : public TSkinCollectionItemFactory<CSkinModelCollectionItem> {
public:
    using TSkinCollectionItemFactory::TSkinCollectionItemFactory;

protected:
    std::unique_ptr<CSkinModelCollectionItem> MakeItem() override {
        return std::make_unique<CSkinModelCollectionItem>(m_enclosing, m_budget);
    }
    bool Build(CSkinModelCollectionItem &item, CSkinParser &parser, CoreUtilities::CMemMessageLog &log,
               const Containers::IConstNamedAttributes &attributes, int index, bool prototype) override;
};

} // namespace Wexel::AppEngine
