#pragma once
// An extension's elements, each noting the widget it built (the container it leaves for the
// element's content), for tests that look for the widgets a skin made.

#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <memory>
#include <vector>

namespace SkinUITest {

// The widgets are appended to built, which must outlive every load through the extension.
inline std::shared_ptr<Wexel::AppEngine::CSkinUIExtension>
RecordingExtension(const Wexel::AppEngine::CSkinUIExtension &elements, std::vector<Wexel::GUI::ILightWidget *> &built) {
    auto extension = std::make_shared<Wexel::AppEngine::CSkinUIExtension>();
    for (const auto &element : elements.GetElements())
        extension->AddElement(
            element.name.c_str(),
            [&built, start = element.start](Wexel::AppEngine::CSkinUIElementsHandler &handler,
                                            const Wexel::AppEngine::CSkinUIExtension::Attributes &attributes) {
                const bool result = start(handler, attributes);
                built.push_back(handler.GetLightParent());
                return result;
            },
            element.usedIds, element.end);
    return extension;
}

// The first widget of the type among those built.
template <class Widget> Widget *FindBuilt(const std::vector<Wexel::GUI::ILightWidget *> &built) {
    for (Wexel::GUI::ILightWidget *widget : built)
        if (auto *found = dynamic_cast<Widget *>(widget))
            return found;
    return nullptr;
}

} // namespace SkinUITest
