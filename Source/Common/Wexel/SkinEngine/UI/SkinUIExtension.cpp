/*
 * Collects an extension's element records in the order they are added and supplies the default end
 * handler, which forwards to the elements handler's EndElement and returns its answer.
 */
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <utility>

namespace Wexel::AppEngine {

CSkinUIExtension::EndHandler CSkinUIExtension::WidgetEnd() {
    return [](CSkinUIElementsHandler &handler) { return handler.EndElement(); };
}

void CSkinUIExtension::AddElement(const char *name, StartHandler start, std::vector<std::string> usedIds,
                                  EndHandler end) {
    m_elements.push_back({name, std::move(start), std::move(end), std::move(usedIds)});
}

} // namespace Wexel::AppEngine
