#pragma once

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel {
namespace Containers {

// A node of a tree of named folders holding items, such as the preset lists of a plug-in mirroring
// their directories, for menus to show.
template <class I> class IFolder {
public:
    virtual const char *GetName() const = 0;
    virtual const IConstVector<IFolder<I>> &GetSubFolders() const = 0;
    virtual const IConstVector<I> &GetItems() const = 0;
    virtual ~IFolder() = default;
};

// A folder holding its items (of class T, seen as I) by value and owning its sub-folders. A
// sub-folder keeps its address until the folder is cleared.
template <class T, class I> class Folder : public IFolder<I> {
public:
    explicit Folder(const char *name = "") : m_name(name) {}

    const char *GetName() const override { return m_name.GetCString(); }
    const IConstVector<IFolder<I>> &GetSubFolders() const override { return m_subFolders; }
    const IConstVector<I> &GetItems() const override { return m_items; }

    void SetName(const char *name) { m_name = name; }
    // Appends an empty sub-folder and returns it.
    Folder &AddSubFolder(const char *name) { return m_subFolders[m_subFolders.Add(new Folder(name))]; }
    void AddItem(const T &item) {
        const int index = m_items.GetCount();
        m_items.SetSize(index + 1, false);
        m_items[index] = item;
    }
    Folder &GetSubFolder(int index) { return m_subFolders[index]; }
    int GetSubFolderCount() const { return m_subFolders.GetCount(); }
    const T &GetItem(int index) const { return m_items[index]; }
    int GetItemCount() const { return m_items.GetCount(); }
    // Removes every sub-folder and item; the name stays.
    void Clear() {
        m_subFolders.Clear();
        m_items.SetSize(0, true);
    }

private:
    Core::CString m_name;
    CoreUtilities::TOwnedCollection<Folder, IFolder<I>> m_subFolders;
    CoreUtilities::TDynamicCollection<T, I> m_items;
};

} // namespace Containers
} // namespace Wexel
