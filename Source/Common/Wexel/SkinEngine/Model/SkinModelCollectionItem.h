#pragma once

#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Wexel::AppEngine {

// What the collections of one document, and the collections inside their items, may build
// together: nested collections multiply their counts. The items' parses share one parse's limits
// (elements, bytes of files read, bytes stored in variables), each starting where the items alive
// took them, so that many items cannot each take a whole document's worth. Items beyond the budget
// are not built; the first refusal is reported. A deleted item gives its share back.
class CCollectionItemBudget {
public:
    static constexpr int kDefaultItems = 1024;

    CCollectionItemBudget(int items, int64_t elementLimit, int64_t readLimit = CSkinParser::kDefaultReadLimit,
                          int64_t variableLimit = CSkinParser::kDefaultVariableLimit)
        : m_capacity(items), m_left(items), m_elementLimit(elementLimit), m_readLimit(readLimit),
          m_variableLimit(variableLimit) {}
    // One more item, when the items alive leave room for it; otherwise empty with the reason set.
    bool Take(std::string &reason);
    // Holds the parser to what the items alive leave; gives the counts it starts from.
    CSkinParser::SCounts Prepare(CSkinParser &parser) const;
    // What the item's parse took since its start, now held by the item. Items built inside it
    // (nested collections) took theirs meanwhile.
    CSkinParser::SCounts Account(const CSkinParser &parser, const CSkinParser::SCounts &start);
    // An item went, with what its parse took.
    void Give(const CSkinParser::SCounts &taken);
    // True the first time only.
    bool ReportRefusal() { return !std::exchange(m_refusalReported, true); }
    int GetCapacity() const { return m_capacity; }

private:
    int m_capacity;
    int m_left;
    int64_t m_elementLimit;
    int64_t m_readLimit;
    int64_t m_variableLimit;
    CSkinParser::SCounts m_taken;
    bool m_refusalReported = false;
};

// An item of a collection of a MODEL part: a skin model of its own (on the enclosing model's timer
// provider and thread) whose objects are published, not owned, in the enclosing model's dictionary.
class CSkinModelCollectionItem : public ISkinCollectionItem {
public:
    // The item holds one item of the budget until it goes.
    CSkinModelCollectionItem(ISkinModel &enclosing, std::shared_ptr<CCollectionItemBudget> budget);
    ~CSkinModelCollectionItem() override;

    // Takes the item's objects out of the enclosing model, then stops the item model's links.
    void Disconnect() override;
    CSkinModel &GetModel() { return m_model; }
    // What the item's parse took of the budget, given back when the item goes.
    void SetTaken(const CSkinParser::SCounts &taken) { m_taken = taken; }

private:
    ISkinModel &m_enclosing;
    std::shared_ptr<CCollectionItemBudget> m_budget;
    CSkinParser::SCounts m_taken;
    CSkinModel m_model;
};

} // namespace Wexel::AppEngine
