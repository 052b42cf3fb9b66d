#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/CustomAction.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

// The base of the skin's built-in custom actions and of their factories: the message log that
// their connection reports to, which the skin model sets around each connection.
class CBaseCustomAction : public virtual ICustomAction {
public:
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;

protected:
    // An object the action refers to, looked up only for a non-empty identifier (an empty one
    // leaves the pointer as it is and counts as found). A missing object or one of another kind is
    // reported to the log as an error, under the kind's name in messages ("writable string"...).
    template <class T> bool Resolve(IAppModelConnect &model, const std::string &id, const char *kindName, T *&object);

    Core::IMessageLog *m_log = nullptr;
};

class CBaseCustomActionFactory : public virtual ICustomActionFactory {
public:
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;

protected:
    Core::IMessageLog *m_log = nullptr;
};

// The factory of an action made from the element's attributes alone.
template <class Action> class TCustomActionFactory : public CBaseCustomActionFactory {
public:
    ICustomAction *Create(const Containers::IConstNamedAttributes &attributes) const override {
        return new Action(attributes);
    }
};

// The factory of an action that writes files, or makes folders, for the skin: made from the
// element's attributes and where the skin may write. The access is read at each creation from the
// owner's pointer, which must outlive the factory.
template <class Action> class TWritingActionFactory : public CBaseCustomActionFactory {
public:
    explicit TWritingActionFactory(const std::shared_ptr<CSkinWriteAccess> &access) : m_access(access) {}
    ICustomAction *Create(const Containers::IConstNamedAttributes &attributes) const override {
        return new Action(attributes, m_access);
    }

private:
    const std::shared_ptr<CSkinWriteAccess> &m_access;
};

// The objects the actions read and write.
using WritableString = DataModel::Objects::ICaptureString;
using WritableParam = DataModel::Objects::ICaptureParam;
using ReadableString = DataModel::Objects::IConstCaptureString;
using ReadableParam = DataModel::Objects::IConstCaptureParam;
using SkinAction = DataModel::Objects::IConstAction;

// The attribute's text; empty when absent.
std::string AttributeText(const Containers::IConstNamedAttributes &attributes, const char *name);

// The folders a "root_path" attribute lists (";"-separated, each normalised, empty ones left out),
// against which chosen paths are stored relative and relative paths are found.
using RootPaths = std::vector<std::string>;
RootPaths ParseRootPathList(const char *text);
// The root + "\" + path (no backslash doubled).
std::string JoinRoot(const std::string &root, const std::string &path);
// A relative path found under the preferred root, else under the first root that gives an
// acceptable path (any, or one that exists with mustExist; never a network or device path): the
// path is replaced and the root's index returned. An absolute path, or none found: -1, the path
// unchanged.
int ResolveRelativeToRootPaths(std::string &path, const RootPaths &roots, bool mustExist, int preferred);
// A path inside a root (letter case ignored) becomes relative to the first such root, whose index
// is returned; any other path stays as it is, with -1.
int MakeRelativeToRootPaths(std::string &path, const RootPaths &roots);
// Makes a folder that a dialog starts in, with its parents, only where the skin may write (its data
// folder); anywhere else a missing folder stays missing.
void CreateFolderForSkin(const CSkinWriteAccess *access, const std::string &folder);
// Captures the parameter, sets the value and releases it: one edit gesture.
void SetCaptured(WritableParam &param, double value);

} // namespace Wexel::AppEngine
