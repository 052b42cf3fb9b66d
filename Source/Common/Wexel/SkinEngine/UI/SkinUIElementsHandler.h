#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"
#include "Wexel/SkinEngine/UI/ConnectByRefCommand.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIInterfaces.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Wexel::AppEngineAngelScript {
class CASAppScriptEngineFactory;
}

namespace Wexel::Graphics {
class CDIBBitmap;
class CTextDrawer;
class IDrawSurface;
class ISharedBitmap;
} // namespace Wexel::Graphics

namespace Wexel::DataModel::Controls {
class CParamViewerConfig;
}

namespace Wexel::DataModel::Objects {
class IConstAction;
}

namespace Wexel::GUI {
class CCursor;
class CGenericWindow;
class CResourcesManager;
class IMenu;
class IObject;
class IWidgetBase;
} // namespace Wexel::GUI

namespace Wexel::GUI::OpenGL {
class I3DObject;
}

namespace Wexel::GUI::Widgets {
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Wexel::GUI::Widgets

namespace Wexel::Layout {
class CGroupLayoutCell;
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutOptions;
} // namespace Wexel::Layout

namespace Wexel::AppEngine {

class CCustomWidgetParser;
class CGUISubSkinLightWidget;
class CPopupMenuWidget;
class CSkinParser;
class CSkinUICollectionItemFactory;
class ICustomWidgetFactory;

// Turns the user-interface part of a skin document into windows, native widgets, light widgets and
// layout cells. It registers a start handler (and usually an end handler) for every element name
// of the user interface with the skin parser, owns the model factory that reads the model part of
// the same document, keeps the stacks that say where the next widget goes while the document is
// read, and at the end of the root element builds the model, opens the widgets' native windows
// (parents first) and runs the post-open commands. A skin is read twice: the pre-parse pass only
// marks the model identifiers the interface uses. GUI thread only.
class CSkinUIElementsHandler : public virtual ISkinWidgetOpenList {
public:
    using Attributes = Containers::IConstNamedAttributes;
    // An item of a skin menu being read (MENU_ITEM), defined with the menu elements.
    class CMenuItemConnect;

    // Where the next widget goes: the top-level window, the native widget native children go into,
    // and the light widget light children go into (null: they go into the native parent).
    struct CContainerEntry {
        GUI::IWindow *window = nullptr;
        GUI::IWidget *nativeParent = nullptr;
        GUI::ILightWidget *lightParent = nullptr;
        bool openGL = false;
    };

    // What every "current" query answers while its stack is empty: the state a skin, or a part of a
    // skin built into another, starts from.
    struct CHandlerState {
        CHandlerState();
        Layout::IGroupLayoutCell *layoutCell = nullptr;
        Layout::ILayoutCell *insertionPoint = nullptr;
        Layout::CTableLayoutCell *table = nullptr;
        Layout::ITableLayoutRow *currentRow = nullptr;
        GUI::IWindow *window = nullptr;
        GUI::IWidget *nativeParent = nullptr;
        GUI::ILightWidget *lightParent = nullptr;
        bool openGL = false;
        CContainerEntry lastClosedContainer;
        // The 3-D object new 3-D objects are added to (the root of a VIEW_3D or an object in it).
        GUI::OpenGL::I3DObject *container3D = nullptr;
        ISkinWidgetOpenList *openList = nullptr;
        std::shared_ptr<Graphics::CSharedFont> font;
        // 0: sizes are cell heights; 1: character heights ("font_size_mode" "character").
        int fontSizeMode = 0;
        double fontEscapement = 0;
        uint32_t textColor = 0;
        bool lightMode = true;
    };

    CSkinUIElementsHandler(Core::IMessageLog &log, CSkinParser &parser, ISkinUI &skinUI,
                           GUI::CResourcesManager *resources, ISkinUI *parentSkinUI);
    CSkinUIElementsHandler(const CSkinUIElementsHandler &) = delete;
    CSkinUIElementsHandler &operator=(const CSkinUIElementsHandler &) = delete;
    // Pending open commands are deleted unrun.
    ~CSkinUIElementsHandler() override;

    // The model factory's handlers of the pass, then those of every user-interface element, then
    // those of the extensions' elements in the order the extensions were added.
    void RegisterElementHandlers();
    void RegisterPreParseHandlers();
    // Elements of a library above the skin engine, registered from the next parse on (see
    // CSkinUIExtension). Shared: sub-skins and collection items hand it on.
    void AddExtension(std::shared_ptr<const CSkinUIExtension> extension);
    const std::vector<std::shared_ptr<const CSkinUIExtension>> &GetExtensions() const { return m_extensions; }
    // Where the skin being read may have files written (its actions, its scripts' pictures), from
    // the next parse on; never null (none: only what the user chooses). Shared: sub-skins and
    // collection items hand it on.
    void SetWriteAccess(std::shared_ptr<CSkinWriteAccess> access);
    const std::shared_ptr<CSkinWriteAccess> &GetWriteAccess() const { return m_writeAccess; }
    // What makes the script engine of the skin being read, whose engines share the skin's budgets
    // (CScriptBudgets), from now on; null leaves the model's factory (the process's, whose engines
    // each have their own). Shared: sub-skins and collection items hand it on, so that a skin and
    // its sub-skins take one share of time and one memory budget together, and open the dialogs no
    // gesture asked for from one count, their triggers' actions too (CUnaskedDialogs).
    void SetScriptEngines(std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> engines);
    const std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> &GetScriptEngines() const {
        return m_scriptEngines;
    }
    // Deletes the pending open commands unrun and empties every stack and list.
    void Reset();
    bool StartModel(const Attributes &attributes, bool modelOnly);
    // Builds the model, switches the layouts on, opens the native windows in document order and
    // runs the post-open commands; false when any step failed (every step runs).
    bool EndSkin();
    CHandlerState GetState() const;
    void SetState(const CHandlerState &state);
    // The state the next collection item starts from: this one's, with its cells going after the
    // cells made since, and the container closed last.
    CHandlerState GetFollowingState() const;
    void PushOpenList(ISkinWidgetOpenList *list) { m_openLists.push_back(list); }
    void PopOpenList();
    void SetEnableLayoutOnEnd(bool enable) { m_enableLayoutOnEnd = enable; }
    // Takes the command over; run once after the widgets are opened.
    void AddPostOpenCommand(Core::TIReturnCommand<bool> *command);

    // The stacks every element start with an end handler pushes and its end pops.
    void PushTextAttributes(const Attributes &attributes, bool resetFont);
    void PopElementState();
    void PopContainer();
    // Pushes the current container again: an element that made nothing still gives its end
    // something to pop.
    void PushCurrentContainer();
    bool EndElement();
    bool EndLayout();

    // The widget-adding operations: each makes the widget's layout cell in the current layout
    // cell, queues the opening of its native window and pushes it as the current container. A light
    // widget takes the mouse as "mouse_sensitive" says, by default as it was made to.
    bool AddWidget(GUI::IWidget *widget, const Attributes &attributes, const Core::C2DSize &size, bool autoWidth,
                   bool autoHeight, bool fixedSize);
    bool AddWidgetContainer(GUI::IWidget *nativeWidget, GUI::ILightWidget *lightWidget, const Attributes &attributes,
                            const Core::C2DSize &size, bool autoWidth, bool autoHeight, bool fixedSize);
    bool AddLightWidget(GUI::ILightWidget *lightWidget, const Attributes &attributes, const Core::C2DSize &size,
                        bool autoWidth, bool autoHeight, bool fixedSize, bool record);
    void QueueOpenWidget(GUI::IWidget *widget);

    Layout::IGroupLayoutCell *GetCurrentLayoutCell() const;
    Layout::CTableLayoutCell *GetCurrentTable() const;
    const std::shared_ptr<Graphics::CSharedFont> &GetCurrentFont() const;
    int GetCurrentFontSizeMode() const;
    uint32_t GetCurrentTextColor() const;
    double GetCurrentFontEscapement() const;
    GUI::IWindow *GetTopWindow() const;
    GUI::IWidget *GetNativeParent() const;
    GUI::ILightWidget *GetLightParent() const;
    ISkinWidgetOpenList *GetCurrentOpenList();
    bool HasRootCell() const { return m_baseState.layoutCell != nullptr; }

    // The 3-D objects being read: each 3-D element pushes the object later ones are added to.
    void Push3DContainer(GUI::OpenGL::I3DObject *container) { m_3DContainers.push_back(container); }
    void Pop3DContainer();
    GUI::OpenGL::I3DObject *GetCurrent3DContainer() const;
    // The menu of the POPUP_MENU being read (null outside one), and the menu items open inside it.
    void SetCurrentPopupMenu(GUI::IMenu *menu) { m_popupMenu = menu; }
    GUI::IMenu *GetCurrentPopupMenu() const { return m_popupMenu; }
    void PushMenuItem(CMenuItemConnect *item) { m_menuItems.push_back(item); }
    void PopMenuItem();
    // Null when no item is open.
    CMenuItemConnect *GetCurrentMenuItem() const { return m_menuItems.empty() ? nullptr : m_menuItems.back(); }

    // Elements made by a factory supplied from outside the skin engine, registered from the next
    // parse on; the name's element replaces a built-in or extension one. An owned factory is
    // deleted with the handler. True.
    bool RegisterCustomWidget(const char *name, const ICustomWidgetFactory *factory, bool owned);
    bool RegisterCustomWidget(const char *name, std::shared_ptr<const ICustomWidgetFactory> factory);
    const std::vector<std::unique_ptr<CCustomWidgetParser>> &GetCustomWidgets() const { return m_customWidgets; }

    // ISkinWidgetOpenList: the handler's own list of open commands.
    void AddOpenCommand(GUI::IChildCreate *widget, Core::ICommand *command) override;
    void RemoveOpenCommand(GUI::IChildCreate *widget) override;
    bool IsOpen() const override { return true; }

    // The layout routines of every element: the widget's cell made from its layout attributes and
    // added to the current layout cell with its layout options.
    Layout::CGroupLayoutCell *CreateLightWidgetLayoutCell(GUI::ILightWidget *widget, const Attributes &attributes,
                                                          const Core::C2DSize &size, bool autoWidth, bool autoHeight,
                                                          bool useSize);
    Layout::CGroupLayoutCell *CreateWidgetLayoutCell(GUI::IWidget *widget, const Attributes &attributes,
                                                     const Core::C2DSize &size, bool autoWidth, bool autoHeight,
                                                     bool useSize);
    bool ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell &cell, const Attributes &attributes);
    bool ApplyLayoutCellAttributes(Layout::IGroupLayoutCell &cell, const Attributes &attributes);
    bool AddCellToParentLayout(Layout::ILayoutCell *cell, const Attributes &attributes);
    bool ApplyLayoutOptionsAttributes(Layout::ILayoutOptions *options, const Attributes &attributes);

    // The attributes every widget shares (cursor, "visible", "auto_focus", "enabled", "opacity",
    // buffering) and the widget's exposed properties; false when an exposure was refused.
    bool ApplyLightWidgetAttributes(GUI::ILightWidget &widget, const Attributes &attributes);
    bool ApplyNativeWidgetAttributes(GUI::IWidget &widget, const Attributes &attributes);
    // "opacity" as a share from 0 to 1 ("50%" or "0.5"); absent or empty leaves the opacity.
    void ApplyOpacityAttribute(GUI::IObject &object, const Attributes &attributes);
    // The cursor a "cursor" attribute names (a file, or "system::" and a keyword), owned by the
    // caller; null, with a warning when it named one that cannot be had.
    GUI::CCursor *CreateCursor(const Attributes &attributes);
    // The window attributes: its controller (owned by the model, the current open list until the
    // window's end), visibility, modality, enabling, opacity, title, position and properties.
    bool ApplyWindowAttributes(GUI::IWindow &window, const Attributes &attributes);
    // The style word of a generic window from its attributes; true.
    bool ApplyWindowStyleAttributes(GUI::CGenericWindow &window, const Attributes &attributes);
    // Applies the window attributes, queues the window's opening and pushes it as the container
    // of what follows, in a layout tree of its own.
    bool AddWindow(GUI::IWindow *window, const Attributes &attributes);
    void QueueOpenWindow(GUI::IWindow *window);
    // The font attributes on a font whose size mode (0 cell, 1 character height) is sizeMode.
    void ApplyFontAttributes(Graphics::CSharedFont &font, int &sizeMode, const Attributes &attributes);
    // The current font, text colour and escapement, the fit mode and the text options.
    bool ApplyTextAttributes(Graphics::CTextDrawer &drawer, const Attributes &attributes);
    // An edit box's look (the current text colour and font, "background_color",
    // "background_edit_color", "show_edges"), "change_on_type" and the native widget attributes;
    // then the box joins the current container, "width" by "height" (100 by 20 unless given).
    // False when the attributes or the addition failed.
    bool ApplyTextEditBoxAttributes(GUI::Widgets::CTextEditBoxBase &box, const Attributes &attributes);
    // A tooltip's colours ("background_color", "text_color"; the system's by default), delays
    // ("delay_ms", "show_time_ms"), "show_on_click" and font: the system's tooltip font with the
    // element's font attributes.
    void ApplyTooltipAttributes(GUI::Widgets::CTooltipBase &tooltip, const Attributes &attributes);
    // The font the system gives tooltips, read once per handler.
    const Graphics::IFontDescription &GetTooltipFontDescription();

    // The picture of the attribute the name parts make ({"image", "_hover"}: "image_hover", or the
    // file of "image" with "_hover" before its extension), given its alpha by a grey mask file
    // (the parts and "_mask", else the shorter parts' mask: "image_mask", the file of "image" with
    // "_mask") unless "ignore_mask_file(s)" is "true", and the mouse mask: the mouse mask file's
    // (the parts, "_mouse" and "_mask", found the same way, then the grey mask file) unless
    // "ignore_mouse_mask_file" or "ignore_mask_files" is "true", else where a picture with alpha is
    // opaque enough, else none. Answers whether the picture has alpha; the image is null when none
    // was found. Every widget's pictures come through here (their states are the name parts).
    bool LoadElementImage(const Attributes &attributes, const std::vector<const char *> &parts,
                          std::unique_ptr<Graphics::ISharedBitmap> &image,
                          std::unique_ptr<Graphics::ISharedBitmap> &mouseMask);

    // The bindings of widgets to model objects by the identifier an attribute names: each is
    // connected when the model is built (the object may be defined anywhere in the skin), and
    // switched to the skin model's default object of its kind when the skin is disconnected. An
    // identifier that names nothing, or an object of another kind, is reported and fails the build;
    // an absent attribute binds no identifier, which fails the same way. The prefix ("x_", "y_",
    // "z_": the axes of pads, grids and 3-D objects) goes before the attribute's name; null is none.
    void BindParam(Core::TIConnect<DataModel::Objects::ICaptureParam> &target, const Attributes &attributes,
                   const char *prefix = nullptr);
    void BindConstParam(Core::TIConnect<DataModel::Objects::IConstCaptureParam> &target, const Attributes &attributes);
    void BindConstCurve(Core::TIConnect<DataModel::Objects::IConstCaptureCurve> &target, const Attributes &attributes,
                        const char *prefix = nullptr);
    void BindConstSurface(Core::TIConnect<DataModel::Objects::IConstCaptureSurface> &target,
                          const Attributes &attributes);
    void BindConstString(Core::TIConnect<DataModel::Objects::IConstCaptureString> &target, const Attributes &attributes,
                         const char *prefix = nullptr);
    void BindString(Core::TIConnect<DataModel::Objects::ICaptureString> &target, const Attributes &attributes,
                    const char *prefix = nullptr);
    // "param_info_id": the information record of a parameter ("<id>.info").
    void BindParamInfo(DataModel::Controls::CParamViewerConfig &config, const Attributes &attributes,
                       const char *prefix = nullptr);
    // "action", else "action_id".
    void BindAction(Core::TIConnect<DataModel::Objects::IConstAction> &target, const Attributes &attributes);

    // The binding every operation above makes, for any target and lookup.
    template <class Target, class Object>
    void Bind(Target &target, void (Target::*connect)(Object &),
              Object *(IConstAppObjectsDictionary::*lookup)(const char *, bool) const, const char *id,
              Object &defaultObject) {
        const IConstAppObjectsDictionary &dictionary = m_modelFactory.GetActiveModel().GetObjectsDictionary();
        m_modelFactory.AddLinkCommand(
            new TConnectByRefCommand<Target, Object>(dictionary, lookup, target, connect, id));
        m_skinUI.AddDisconnectCommand(new TConnectToCommand<Target, Object>(target, connect, defaultObject));
    }

    CSkinModelFactory &GetModelFactory() { return m_modelFactory; }
    ISkinModel &GetSkinModel() { return m_modelFactory.GetOwnModel(); }
    // The skin model's objects, complete only once the model is built: bindings wait for it.
    const IConstAppObjectsDictionary &GetObjectsDictionary() {
        return m_modelFactory.GetActiveModel().GetObjectsDictionary();
    }
    ISkinUI &GetSkinUI() { return m_skinUI; }
    CSkinParser &GetParser() { return m_parser; }
    Core::IMessageLog &GetLog() { return m_log; }
    GUI::CResourcesManager *GetResources() const { return m_resources; }

private:
    using StartHandler = bool (CSkinUIElementsHandler::*)(const Attributes &);
    using EndHandler = bool (CSkinUIElementsHandler::*)();
    struct CElement {
        const char *name;
        StartHandler start;
        EndHandler end;
        // The attributes whose values the pre-parse pass marks as used model identifiers.
        std::vector<const char *> usedIds;
    };
    static const std::vector<CElement> &ElementTable();
    // What the parser calls for one element of an extension: a copy of the element, so that the
    // extension may still grow for later skins.
    class CExtensionElement {
    public:
        CExtensionElement(CSkinUIElementsHandler &handler, const CSkinUIExtension::CElement &element)
            : m_handler(handler), m_element(element) {}
        const char *GetName() const { return m_element.name.c_str(); }
        bool HasEnd() const { return static_cast<bool>(m_element.end); }
        bool Start(const Attributes &attributes) { return m_element.start(m_handler, attributes); }
        bool End() { return m_element.end(m_handler); }
        bool PreParse(const Attributes &attributes);

    private:
        CSkinUIElementsHandler &m_handler;
        const CSkinUIExtension::CElement m_element;
    };

    void Log(int type, const char *text);
    Layout::CGroupLayoutCell *FinishWidgetCell(Layout::CGroupLayoutCell *cell, const Attributes &attributes,
                                               bool autoWidth, bool autoHeight, bool useSize,
                                               const Core::C2DSize &size);
    bool MarkUsedIds(const Attributes &attributes);
    void ApplyWidgetBaseAttributes(GUI::IWidgetBase &widget, const Attributes &attributes);
    // One small surface that every text of a parse is measured on, made at the first text.
    Graphics::IDrawSurface *MeasuringSurface();

    // Layout elements and fonts.
    bool LoadFont(const Attributes &attributes);
    bool BeginGroupCell(const Attributes &attributes, int layoutType);
    bool BeginColumn(const Attributes &attributes);
    bool BeginRow(const Attributes &attributes);
    bool BeginCell(const Attributes &attributes);
    bool BeginLayerStack(const Attributes &attributes);
    bool BeginTable(const Attributes &attributes);
    bool EndTable();
    bool BeginTableRow(const Attributes &attributes);
    bool EndTableRow();
    // Passive widgets.
    bool BeginText(const Attributes &attributes);
    bool BeginImage(const Attributes &attributes);
    bool BeginWidget(const Attributes &attributes);
    // Windows.
    bool BeginWindow(const Attributes &attributes);
    bool EndWindow();
    // Collections of widgets.
    bool BeginCollection(const Attributes &attributes);
    bool EndCollection();
    bool BeginForEach(const Attributes &attributes);
    bool EndForEach();
    CSkinUICollectionItemFactory *CreateCollectionItemFactory();
    bool EndRecordedCollection(bool (CSkinModelFactory::*attach)(ISkinCollectionItemFactory *));
    // Sub-skins: the element's container with the sub-skin that loads into it once the skin is
    // open, and the pre-parse of the sub-skin's source.
    bool BeginWexmlWidget(const Attributes &attributes);
    bool PreParseWexmlWidget(const Attributes &attributes);
    CGUISubSkinLightWidget *CreateSubSkin(const Attributes &attributes);
    // A window whose content is a sub-skin.
    bool BeginWexmlWindow(const Attributes &attributes);
    bool PreParseWexmlWindow(const Attributes &attributes);
    // Menus: POPUP_MENU, its items and separators, and the file menus of FILE_SELECT_MENU.
    bool BeginPopupMenu(const Attributes &attributes);
    bool EndPopupMenu();
    bool BeginMenuItem(const Attributes &attributes);
    bool EndMenuItem();
    bool BeginMenuSeparator(const Attributes &attributes);
    bool BeginFileSelectMenu(const Attributes &attributes);
    // The item of the next menu element, queued for the build; null (reported) outside a menu.
    CMenuItemConnect *NewMenuItem();
    CPopupMenuWidget *AddPopupMenuWidget(const Attributes &attributes, bool &result);
    bool ExposeItemSelected(GUI::IMenu &menu, const Attributes &attributes);

    Core::IMessageLog &m_log;
    CSkinParser &m_parser;
    ISkinUI &m_skinUI;
    GUI::CResourcesManager *m_resources;
    ISkinUI *m_parentSkinUI;
    // Before the model factory, whose custom-action factories refer to it.
    std::shared_ptr<CSkinWriteAccess> m_writeAccess;
    // Before the model factory, whose model refers to it.
    std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> m_scriptEngines;
    std::deque<Layout::IGroupLayoutCell *> m_layoutCells;
    std::deque<Layout::CTableLayoutCell *> m_tables;
    std::deque<CContainerEntry> m_containers;
    std::deque<std::pair<std::shared_ptr<Graphics::CSharedFont>, int>> m_fonts;
    std::deque<double> m_escapements;
    std::deque<uint32_t> m_textColors;
    CContainerEntry m_lastClosedContainer;
    std::deque<ISkinWidgetOpenList *> m_openLists;
    std::deque<GUI::OpenGL::I3DObject *> m_3DContainers;
    GUI::IMenu *m_popupMenu = nullptr;
    // POPUP_MENU elements refused inside another: their ends leave the open one.
    int m_refusedPopupMenus = 0;
    std::deque<CMenuItemConnect *> m_menuItems;
    // The item factories of the collections attached during the parse; not owned.
    std::vector<CSkinUICollectionItemFactory *> m_collectionItemFactories;
    std::vector<std::unique_ptr<CCustomWidgetParser>> m_customWidgets;
    std::vector<std::pair<GUI::IChildCreate *, std::unique_ptr<Core::ICommand>>> m_openCommands;
    CSkinModelFactory m_modelFactory;
    bool m_enableLayoutOnEnd = true;
    bool m_modelOnly = false;
    CHandlerState m_baseState;
    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_postOpenCommands;
    std::vector<Layout::ILayoutCell *> m_topLevelCells;
    std::unique_ptr<Graphics::CSharedFont> m_tooltipFont;
    std::unique_ptr<Graphics::CDIBBitmap> m_measuringBitmap;
    std::unique_ptr<Graphics::IDrawSurface> m_measuringSurface;
    std::vector<std::shared_ptr<const CSkinUIExtension>> m_extensions;
    std::vector<std::unique_ptr<CExtensionElement>> m_extensionElements;
};

} // namespace Wexel::AppEngine
