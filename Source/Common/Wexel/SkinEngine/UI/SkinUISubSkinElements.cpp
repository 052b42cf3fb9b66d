#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/GUISubSkinLightWidget.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"
#include "Wexel/SkinEngine/UI/SubSkinPersistentData.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using SubSkin = CGUISubSkinLightWidget;

// What of the parent's parser a sub-skin starts from: its file paths always, its variables,
// templates and defines unless the element says "false" for them.
int SubSkinImportMask(const Attributes &attributes) {
    int mask = CSkinParser::kPublicFilePaths;
    if (!attributes.IsValueEqual("import_variables", "false"))
        mask |= CSkinParser::kPublicVariables;
    if (!attributes.IsValueEqual("import_templates", "false"))
        mask |= CSkinParser::kPublicTemplates;
    if (!attributes.IsValueEqual("import_defines", "false"))
        mask |= CSkinParser::kPublicDefinitions;
    return mask;
}

bool IsGivenText(const char *text) {
    return text && *text;
}

// "<id>.src" and "<id>.innerWEXML": the sub-skin's file and markup, writable; writing one loads
// it.
bool ExposeSubSkinSource(CSkinModelFactory &factory, SubSkin &subSkin, const Attributes &attributes, int type) {
    const char *suffix = type == SubSkin::kFileSource ? "src" : "innerWEXML";
    const std::string name = ExposedName(factory, attributes, suffix);
    if (name.empty())
        return true;
    using Source = DataModel::TCaptureStringWrapper<SubSkin>;
    const char *defaultText = attributes.GetValue(suffix);
    auto *source = DataModel::CreateCaptureValueWrapper<Source>(
        DataModel::Objects::CStringInfo(name.c_str(), "", defaultText ? defaultText : ""), &subSkin,
        [type](SubSkin &owner) { return owner.GetSource(type); },
        [type](SubSkin &owner, const char *text) { owner.SetSource(text, type, nullptr); }, Source::Gesture(),
        Source::Gesture(),
        type == SubSkin::kFileSource ? &subSkin.GetSourceChangedEvent() : &subSkin.GetMarkupChangedEvent(), nullptr,
        nullptr);
    ISkinModel &model = factory.GetOwnModel();
    if (model.AddStringWrapper(name.c_str(), source, factory.GetUsedNames(), 1))
        return true;
    model.AddDisconnect(*source, false);
    return false;
}

// "<id>.loaded": whether a sub-skin is loaded and its model enabled, read only.
const std::vector<TPropertyRow<SubSkin>> &SubSkinRows() {
    static const std::vector<TPropertyRow<SubSkin>> rows = {ReadOnlyProperty<SubSkin, bool>(
        "loaded", {"Loaded", DataModel::Objects::ParamType::Boolean, 0, 1, "Not loaded;Loaded", false, true},
        [](SubSkin &owner) { return owner.IsLoaded(); },
        [](SubSkin &owner) { return &owner.GetLoadedChangedEvent(); })};
    return rows;
}

// "<id>.persistent_data": with "persistent" "true", the sub-skin's source and values join the
// parent skin's state, whether or not the skin refers to the name.
bool ExposeSubSkinPersistentData(CSkinModelFactory &factory, SubSkin &subSkin, const Attributes &attributes) {
    if (!attributes.IsValueEqual("persistent", "true"))
        return true;
    const std::string name = std::string(attributes.GetValue("id")) + ".persistent_data";
    auto *data = new CSubSkinPersistentWrapper(subSkin);
    ISkinModel &model = factory.GetOwnModel();
    model.AddDisconnect(*data, false);
    if (!model.AddCustomProperty(name.c_str(), data, nullptr, 1))
        return false;
    factory.AddPersistentId(name.c_str());
    return true;
}

// The first load of a sub-skin once its parent is open. A sub-skin that fails reports in its own
// box and stays unloaded: its parent's load goes on and succeeds.
class CLoadSubSkinAtOpen : public Core::TIReturnCommand<bool> {
public:
    explicit CLoadSubSkinAtOpen(SubSkin &subSkin) : m_subSkin(subSkin) {}
    bool Execute() override {
        m_subSkin.LoadIfNeeded();
        return true;
    }

private:
    SubSkin &m_subSkin;
};

} // namespace

CGUISubSkinLightWidget *CSkinUIElementsHandler::CreateSubSkin(const Attributes &attributes) {
    const std::unique_ptr<Serialization::ISerializable> snapshot(
        m_parser.CreatePublicState(SubSkinImportMask(attributes)));
    return new CGUISubSkinLightWidget(m_parentSkinUI ? *m_parentSkinUI : m_skinUI, m_resources, GetState(), *snapshot,
                                      m_extensions, m_writeAccess, m_scriptEngines);
}

bool CSkinUIElementsHandler::BeginWexmlWidget(const Attributes &attributes) {
    if (!BeginWidget(attributes))
        return false;
    CGUISubSkinLightWidget *subSkin = CreateSubSkin(attributes);
    const char *src = attributes.GetValue("src");
    const char *markup = attributes.GetValue("innerWEXML");
    if (IsGivenText(src) || IsGivenText(markup)) {
        if (IsGivenText(src)) {
            subSkin->SetDefaultSource(src);
            subSkin->SetInitialSource(src, CGUISubSkinLightWidget::kFileSource);
        } else {
            subSkin->SetInitialSource(markup, CGUISubSkinLightWidget::kMarkupSource);
        }
        AddPostOpenCommand(new CLoadSubSkinAtOpen(*subSkin));
    }
    m_modelFactory.GetOwnModel().AddDisconnect(*subSkin, false);
    bool result = true;
    if (IsGivenText(attributes.GetValue("id"))) {
        result = ExposeSubSkinSource(m_modelFactory, *subSkin, attributes, CGUISubSkinLightWidget::kFileSource);
        result =
            ExposeSubSkinSource(m_modelFactory, *subSkin, attributes, CGUISubSkinLightWidget::kMarkupSource) && result;
        result = ExposeProperties(m_modelFactory, *subSkin, attributes, SubSkinRows(), false) && result;
        result = ExposeSubSkinPersistentData(m_modelFactory, *subSkin, attributes) && result;
    }
    m_skinUI.AddLightWidget(subSkin);
    return result;
}

// The pre-parse reads the sub-skin's source too: the parent model makes the objects it asks for.
// A source that does not pre-parse asks for nothing and is no fault of the parent: the sub-skin's
// own load reports it in its own box.
bool CSkinUIElementsHandler::PreParseWexmlWidget(const Attributes &attributes) {
    const char *src = attributes.GetValue("src");
    const char *markup = attributes.GetValue("innerWEXML");
    if (!IsGivenText(src) && !IsGivenText(markup))
        return true;
    const std::unique_ptr<CGUISubSkinLightWidget> subSkin(CreateSubSkin(attributes));
    CoreUtilities::CMemMessageLog log;
    const bool result = IsGivenText(src) ? subSkin->PreParse(src, CGUISubSkinLightWidget::kFileSource, log)
                                         : subSkin->PreParse(markup, CGUISubSkinLightWidget::kMarkupSource, log);
    if (!result || log.GetMessagesCount(Core::IMessageLog::kError) > 0)
        return true;
    for (int index = 0; index < log.GetEntryCount(); ++index) {
        const CoreUtilities::CMemMessageLog::CEntry &entry = log.GetEntry(index);
        m_log.AddMessage(entry.type, entry.text.GetCString(), entry.level);
    }
    if (m_modelFactory.GetUsedNames())
        subSkin->GetSkinData().GetSkinModel().GetUsedNamesExposure().Publish(*m_modelFactory.GetUsedNames(),
                                                                             GetSkinModel().GetName(), nullptr);
    return true;
}

} // namespace Wexel::AppEngine
