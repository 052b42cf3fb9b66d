/*
 * Turns the menu elements of a skin into popup menus, items, sub-menus and directory menus. The
 * Begin and End calls run as the elements are read: they keep the current popup menu in
 * m_popupMenu and the open items on m_menuItems, and queue a CMenuItemConnect for an entry.
 * Entries join their menus only when those post-build commands run, because actions and parameters
 * are looked up by id in the model, and by then an item knows whether it holds children. Names
 * such as "<id>.Popup" are published only if ExposedName finds that the skin refers to them.
 */
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/UI/DirectoryMenuBuilder.h"
#include "Wexel/SkinEngine/UI/PopupMenuWidget.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using DataModel::Objects::IConstCaptureParam;

const char *const OutsideMenu = "Cannot instantiate a menu item outside of a menu";

// An absent attribute reads as empty text, so callers test a single case and std::string is not
// built from a null pointer, which would be undefined behaviour.
std::string TextOf(const Attributes &attributes, const char *name) {
    const char *value = attributes.GetValue(name);
    return value ? value : "";
}

// Gives the popup menu the container it stands in once that is open: the menu's owner.
class CGiveMenuOwner : public Core::ICommand {
public:
    CGiveMenuOwner(CPopupMenuWidget &menu, GUI::IWindow *window, GUI::IWidget *widget, GUI::ILightWidget *lightWidget)
        : m_menu(menu), m_window(window), m_widget(widget), m_lightWidget(lightWidget) {}
    void Execute() override {
        // The first container present wins: light widget, then widget, then window. With all three
        // null the menu is left without an owner.
        if (m_lightWidget)
            m_menu.CreateChildCell(*m_lightWidget);
        else if (m_widget)
            m_menu.CreateChildObject(*m_widget);
        else if (m_window)
            m_menu.CreateChild(*m_window);
    }

private:
    CPopupMenuWidget &m_menu;
    GUI::IWindow *m_window;
    GUI::IWidget *m_widget;
    GUI::ILightWidget *m_lightWidget;
};

// Keeps a menu item's check mark on while the parameter is not 0.
class CMenuItemCheckListener : public Core::ICommand, public virtual Core::IDisconnect {
public:
    CMenuItemCheckListener(IConstCaptureParam &param, GUI::IMenu &menu, int item)
        : m_param(&param), m_menu(&menu), m_item(item) {
        param.GetValueChangedEventProvider().AddListener(*this);
        // Sets the check mark at once, since otherwise only a change of the parameter runs this
        // command: a parameter already at 2 starts checked, one at 0 unchecked.
        Execute();
    }
    CMenuItemCheckListener(const CMenuItemCheckListener &) = delete;
    CMenuItemCheckListener &operator=(const CMenuItemCheckListener &) = delete;
    ~CMenuItemCheckListener() override { Disconnect(); }

    void Execute() override {
        if (m_param && m_menu)
            m_menu->CheckItem(m_item, m_param->GetValue() != 0);
    }
    // May be called more than once, as the destructor calls it again: the first call clears both
    // pointers, so a repeat removes nothing and a late Execute does nothing.
    void Disconnect() override {
        if (m_param)
            m_param->GetValueChangedEventProvider().RemoveListener(*this);
        m_param = nullptr;
        m_menu = nullptr;
    }

private:
    IConstCaptureParam *m_param;
    GUI::IMenu *m_menu;
    int m_item;
};

// Hands the builder the object the identifier names, once the model is built; a miss is reported
// by the lookup and fails the build.
template <class Object> class TBindFileMenu : public Core::TIReturnCommand<bool> {
public:
    using Setter = void (CDirectoryMenuBuilder::*)(Object *);
    TBindFileMenu(const IConstAppObjectsDictionary &objects, CDirectoryMenuBuilder &builder, Setter setter,
                  const char *id)
        : m_objects(objects), m_builder(builder), m_setter(setter), m_id(id) {}
    bool Execute() override {
        Object *object = m_objects.template Lookup<Object>(m_id.c_str(), true);
        if (object)
            (m_builder.*m_setter)(object);
        return object != nullptr;
    }

private:
    const IConstAppObjectsDictionary &m_objects;
    CDirectoryMenuBuilder &m_builder;
    Setter m_setter;
    // A copy of the text, because the lookup runs later than the reading of the element that
    // supplied it.
    std::string m_id;
};

} // namespace

// A MENU_ITEM, MENU_SEPARATOR or a FILE_SELECT_MENU inside a menu, added to its menu when the model
// is built (parents before their children, in document order): a sub-menu when it holds items, an
// item running an action of the skin, a separator, or a plain item; with a check-mark parameter it
// is checked while the parameter is not 0.
class CSkinUIElementsHandler::CMenuItemConnect : public Core::TIReturnCommand<bool> {
public:
    CMenuItemConnect(GUI::IMenu *popupMenu, CMenuItemConnect *parent, CSkinModelFactory &factory)
        : m_popupMenu(popupMenu), m_parent(parent), m_factory(factory) {}

    void SetItem(const Attributes &attributes) {
        m_name = TextOf(attributes, "name");
        m_actionId = TextOf(attributes, "action_id");
        m_checkParamId = TextOf(attributes, "checked_param_id");
    }
    void SetSeparator() { m_separator = true; }
    // The menu is kept until it is added to the parent menu, which then owns it.
    void SetSubMenu(GUI::IMenu *menu) {
        m_ownedSubMenu.reset(menu);
        m_subMenu = menu;
        m_subMenuHolder = true;
    }
    // NewMenuItem calls this on the enclosing item when a child turns up. The menu itself is left
    // for Execute to make, under the item's name.
    void MakeSubMenuHolder() { m_subMenuHolder = true; }
    GUI::IMenu *GetSubMenu() const { return m_subMenu; }

    bool Execute() override {
        // A nested item finds its menu through its parent, so the parent's Execute has to come
        // first. A top-level item uses the pointer copied at construction, which EndPopupMenu does
        // not touch when it clears the handler's own field.
        GUI::IMenu *parent = m_parent ? m_parent->GetSubMenu() : m_popupMenu;
        if (!parent)
            return true;
        IAppObjectsDictionary &objects = m_factory.GetOwnModel().GetObjectsDictionary();
        bool result = true;
        int item = -1;
        // Holding children outranks the other kinds: an item with both an action_id and a child
        // becomes a sub-menu, and its action is not looked up. For "A" holding "B", A makes
        // CMenu("A") and adds it to its parent, then B gets that menu from GetSubMenu.
        if (m_subMenuHolder) {
            if (!m_subMenu)
                SetSubMenu(new GUI::CMenu(m_name.c_str()));
            // release() gives up ownership only; m_subMenu still points at the menu for the
            // children that run after this.
            item = parent->AddSubMenu(m_ownedSubMenu.release(), true);
        } else if (!m_actionId.empty()) {
            if (auto *action = objects.GetAction(m_actionId.c_str(), true)) {
                item = parent->AddCommandItem(action, false, nullptr);
            } else {
                // A missing action still leaves an entry in the menu, while the command reports
                // failure. The check mark below is connected all the same.
                item = parent->AddItem("Action Not Found", nullptr);
                result = false;
            }
        } else {
            item = m_separator ? parent->AddSeparator() : parent->AddItem(m_name.c_str(), nullptr);
        }
        if (m_checkParamId.empty())
            return result;
        auto *param = objects.GetConstParam(m_checkParamId.c_str(), true);
        // The entry is already in the menu here, so a missing parameter fails the command but
        // leaves the entry in place, without a listener.
        if (!param || item == -1)
            return false;
        m_factory.GetOwnModel().AddDisconnect(*new CMenuItemCheckListener(*param, *parent, item), true);
        return result;
    }

private:
    std::string m_name, m_actionId, m_checkParamId;
    bool m_separator = false;
    GUI::IMenu *m_popupMenu;
    CMenuItemConnect *m_parent;
    CSkinModelFactory &m_factory;
    GUI::IMenu *m_subMenu = nullptr;
    std::unique_ptr<GUI::IMenu> m_ownedSubMenu;
    bool m_subMenuHolder = false;
};

CPopupMenuWidget *CSkinUIElementsHandler::AddPopupMenuWidget(const Attributes &attributes, bool &result) {
    auto *widget = new CPopupMenuWidget();
    ISkinModel &model = m_modelFactory.GetOwnModel();
    model.AddDisconnect(*widget, true);
    // The possible owners are read now, while this element's surroundings are current; the command
    // that uses them runs on opening.
    GetCurrentOpenList()->AddOpenCommand(
        widget, new CGiveMenuOwner(*widget, GetTopWindow(), GetNativeParent(), GetLightParent()));
    const std::string popup = ExposedName(m_modelFactory, attributes, "Popup");
    if (!popup.empty()) {
        auto *action = new DataModel::Objects::CAction(
            new Core::TCommand<CPopupMenuWidget>(widget, &CPopupMenuWidget::Popup), true);
        action->GetInfoRecord().SetName(TextOf(attributes, "name").c_str());
        // The registration stands left of && so that it runs even after an earlier failure, and
        // result can only go from true to false. The widget is returned either way.
        result = model.AddAction(popup.c_str(), action, m_modelFactory.GetUsedNames(), 1) && result;
    }
    return widget;
}

bool CSkinUIElementsHandler::ExposeItemSelected(GUI::IMenu &menu, const Attributes &attributes) {
    const std::string name = ExposedName(m_modelFactory, attributes, "item_selected");
    // An empty name counts as success, because the skin asked for no event.
    return name.empty() || m_modelFactory.GetOwnModel().AddEventProvider(name.c_str(), &menu.GetItemChosenEvent(),
                                                                         m_modelFactory.GetUsedNames(), 0);
}

bool CSkinUIElementsHandler::BeginPopupMenu(const Attributes &attributes) {
    if (m_popupMenu) {
        ++m_refusedPopupMenus;
        Log(Core::IMessageLog::kError, "Cannot instantiate a popup menu within another");
        return false;
    }
    bool result = true;
    CPopupMenuWidget *widget = AddPopupMenuWidget(attributes, result);
    m_popupMenu = &widget->GetMenu();
    return ExposeItemSelected(*m_popupMenu, attributes) && result;
}

bool CSkinUIElementsHandler::EndPopupMenu() {
    // A refused inner popup menu must not end the outer one. With one nested inside another, the
    // inner end takes the count from 1 to 0 and the outer end then clears m_popupMenu.
    if (m_refusedPopupMenus > 0)
        --m_refusedPopupMenus;
    else
        m_popupMenu = nullptr;
    return true;
}

CSkinUIElementsHandler::CMenuItemConnect *CSkinUIElementsHandler::NewMenuItem() {
    CMenuItemConnect *enclosing = GetCurrentMenuItem();
    if (!enclosing && !m_popupMenu) {
        Log(Core::IMessageLog::kError, OutsideMenu);
        return nullptr;
    }
    // Separators and nested file menus come through here too, so either one also turns the
    // enclosing item into a sub-menu.
    if (enclosing)
        enclosing->MakeSubMenuHolder();
    auto *item = new CMenuItemConnect(enclosing ? nullptr : m_popupMenu, enclosing, m_modelFactory);
    m_modelFactory.AddPostBuildCommand(item);
    return item;
}

bool CSkinUIElementsHandler::BeginMenuItem(const Attributes &attributes) {
    CMenuItemConnect *item = NewMenuItem();
    // A refused item is pushed too: its end pops it, and what it holds is refused with it.
    m_menuItems.push_back(item);
    if (!item)
        return false;
    item->SetItem(attributes);
    return true;
}

bool CSkinUIElementsHandler::EndMenuItem() {
    PopMenuItem();
    return true;
}

bool CSkinUIElementsHandler::BeginMenuSeparator(const Attributes &) {
    CMenuItemConnect *item = NewMenuItem();
    // Unlike a menu item, a separator is not pushed on m_menuItems, so there is nothing to pop and
    // the enclosing item stays current.
    if (!item)
        return false;
    item->SetSeparator();
    return true;
}

bool CSkinUIElementsHandler::BeginFileSelectMenu(const Attributes &attributes) {
    bool result = true;
    GUI::IMenu *menu = nullptr;
    // Standing alone, the element gets a popup widget of its own; inside a menu it becomes a
    // sub-menu of that menu.
    if (!m_popupMenu && !GetCurrentMenuItem()) {
        menu = &AddPopupMenuWidget(attributes, result)->GetMenu();
    } else {
        CMenuItemConnect *item = NewMenuItem();
        // The item cannot be null here: NewMenuItem refuses only when there is neither a popup
        // menu nor an enclosing item, and the branch above took that case.
        item->SetItem(attributes);
        menu = new GUI::CMenu(TextOf(attributes, "name").c_str());
        // This menu is made now rather than in Execute because the builder below needs a reference
        // to it. The item owns it until it joins the parent menu.
        item->SetSubMenu(menu);
    }
    ISkinModel &model = m_modelFactory.GetOwnModel();
    auto *builder = new CDirectoryMenuBuilder(*menu, attributes.GetValue("directories"),
                                              attributes.GetValue("file_types"), attributes.GetValue("root_path"));
    model.AddDisconnect(*builder, true);
    const IAppObjectsDictionary &objects = model.GetObjectsDictionary();
    // The three ids are resolved by link commands, so the objects they name need not exist yet
    // when this element is read.
    if (const char *id = attributes.GetValue("file_path_string_id"))
        m_modelFactory.AddLinkCommand(
            new TBindFileMenu<WritableString>(objects, *builder, &CDirectoryMenuBuilder::SetFilePathString, id));
    if (const char *id = attributes.GetValue("file_name_string_id"))
        m_modelFactory.AddLinkCommand(
            new TBindFileMenu<WritableString>(objects, *builder, &CDirectoryMenuBuilder::SetFileNameString, id));
    if (const char *id = attributes.GetValue("root_path_index_param_id"))
        m_modelFactory.AddLinkCommand(
            new TBindFileMenu<WritableParam>(objects, *builder, &CDirectoryMenuBuilder::SetRootPathIndexParam, id));
    const std::string refresh = ExposedName(m_modelFactory, attributes, "Refresh");
    if (!refresh.empty()) {
        auto *action = new DataModel::Objects::CAction(
            new Core::TCommand<CDirectoryMenuBuilder>(builder, &CDirectoryMenuBuilder::Refresh), true);
        action->GetInfoRecord().SetName("Refresh");
        result = model.AddAction(refresh.c_str(), action, m_modelFactory.GetUsedNames(), 1) && result;
    }
    const std::string selection = ExposedName(m_modelFactory, attributes, "selected_file_index");
    if (!selection.empty()) {
        auto *param = new DataModel::Objects::CCaptureParam();
        DataModel::Objects::CParamInfo &info = param->GetInfoRecord();
        info.SetName("Selection");
        info.SetType(DataModel::Objects::ParamType::Integer);
        // No scan has been started at this point, so the range, default and value all begin at -1.
        info.SetMin(-1);
        info.SetMax(-1);
        info.SetDefault(-1);
        param->SetValue(-1);
        // The builder gets the parameter only once the model has accepted it, so it is not left
        // holding a refused one.
        if (model.AddParam(selection.c_str(), param, m_modelFactory.GetUsedNames(), 1))
            builder->SetSelectionParam(param);
        else
            result = false;
    }
    result = ExposeItemSelected(*menu, attributes) && result;
    // Scanning is the default and only "false" turns it off. It comes last so that the selection
    // parameter is already set; the objects bound by link commands are not.
    if (!attributes.IsValueEqual("scan_on_load", "false"))
        builder->Refresh();
    return result;
}

} // namespace Wexel::AppEngine
