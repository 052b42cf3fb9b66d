/*
 * Limits what the items of a document's collections may use together and ties each item's lifetime
 * to its share. Take claims a slot, Prepare starts a parser from the totals already held, and
 * Account adds what that parse used and returns it, to be stored in the item through SetTaken. The
 * item's destructor hands slot and usage back through Give. Build fills the item's own model by
 * replaying recorded content under the same budget.
 */
#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"

#include "Wexel/SkinEngine/Model/SkinCollectionItemFactory.h"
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
        // Claims the slot alone; usage is added later by Account. The item's destructor gives a
        // slot back unconditionally, so a successful Take must come before each item is
        // constructed.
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
    // The caller keeps this copy for Account, because m_taken can grow while the parse runs, when
    // nested items account for theirs.
    return m_taken;
}

CSkinParser::SCounts CCollectionItemBudget::Account(const CSkinParser &parser, const CSkinParser::SCounts &start) {
    // A parse stops just past its limit: what it counted beyond is held at the limit.
    const CSkinParser::SCounts counts = parser.GetCounts();
    const auto took = [](int64_t count, int64_t limit, int64_t from) {
        // With a limit of 1000, a start of 200 and a count of 1050, the share is 1000 - 200 = 800.
        // The floor at zero keeps a start beyond the limit from yielding a negative share.
        return std::max<int64_t>(std::min(count, limit) - from, 0);
    };
    const CSkinParser::SCounts taken = {took(counts.elements, m_elementLimit, start.elements),
                                        took(counts.bytesRead, m_readLimit, start.bytesRead),
                                        took(counts.variableBytes, m_variableLimit, start.variableBytes)};
    // Adds rather than assigns, so shares that nested items added since Prepare are kept.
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
    // Runs in the destructor body, while m_model still exists; it may be a second call after an
    // explicit Disconnect.
    Disconnect();
    m_budget->Give(m_taken);
}

void CSkinModelCollectionItem::Disconnect() {
    RemoveModelObjects(m_enclosing, m_model);
    m_model.DisconnectAll();
}

bool CSkinModelCollectionItemFactory::Build(CSkinModelCollectionItem &item, CSkinParser &parser,
                                            CoreUtilities::CMemMessageLog &log,
                                            const Containers::IConstNamedAttributes &attributes, int, bool prototype) {
    CSkinModelFactory factory(&log, &parser, &item.GetModel(), &m_enclosing);
    // Sharing the one budget makes nested collections count against the same totals.
    factory.SetCollectionItemBudget(m_budget);
    return factory.BuildRecordedContent(*m_content, attributes, prototype);
}

} // namespace Wexel::AppEngine
