#pragma once
// The folder tree in which the project explorer groups applications. Sibling folders have distinct
// names (without regard to case) and identities, a folder never lies below itself, and children and
// items are kept sorted after every change, which the explorer, the storage and the search rely on.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <vector>

class ApplicationUnit;

class SimpleFolder : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vFolder)
    SimpleFolder(const SimpleFolder&) = delete;
    SimpleFolder& operator=(const SimpleFolder&) = delete;
    ~SimpleFolder() override;

    virtual bool HasEntry(const CString& name) const;
    // Null, and nothing changed, when the name is empty or a child has the name or the GUID.
    virtual SimpleFolder* AddSubFolderWithGUID(const CString& name, const GUID& guid);
    virtual SimpleFolder* AddSubFolder(const CString& name);
    // Moves the folder under this one; false for a cycle or a clash of name or GUID.
    virtual bool AdoptSubFolder(SimpleFolder* folder);
    // A change of case alone is always accepted.
    virtual bool Rename(const CString& name);
    virtual bool IsEmpty() const { return children_.empty(); }
    virtual void Sort(bool recursive);
    virtual SimpleFolder* NewFolderWithGUID(const CString& name, const GUID& guid) = 0;
    virtual SimpleFolder* NewFolder(const CString& name) = 0;

    const CString& GetName() const { return name_; }
    const GUID& GetGUID() const { return guid_; }
    SimpleFolder* GetParent() const { return parent_; }
    const std::vector<SimpleFolder*>& GetChildren() const { return children_; }

    SimpleFolder* FindSubFolder(const CString& name) const;
    // The names from the top down joined by "."; the root's only with the flag.
    CString GetPath(bool includeRoot) const;
    // Depth first below this folder, this folder not compared.
    SimpleFolder* FindFolderByGUID(const GUID& guid) const;
    SimpleFolder* FindFolderByName(const CString& name) const;
    // Appends without any test or sorting (the storage reads folders in their stored order).
    void AppendSubFolder(SimpleFolder* folder);
    void DeleteSubFolder(SimpleFolder** folder);
    // Detaches the folder; the caller keeps it.
    void RemoveSubFolder(SimpleFolder* folder);
    void DeleteSubFolders();

protected:
    SimpleFolder(const CString& name, const GUID& guid) : name_(name), guid_(guid) {}
    bool IsSelfOrAncestor(const SimpleFolder* folder) const;
    bool SiblingHasName(const CString& name) const;
    void SortChildren();
    void TakeOutOfParent(SimpleFolder* folder);

private:
    CString name_;
    GUID guid_;
    SimpleFolder* parent_ = nullptr;
    std::vector<SimpleFolder*> children_;
};

// A folder that lists items (not owned) beside its child folders; an item's name counts as an
// entry of the folder too.
template <class Item> class ProjectExplorerFolder : public SimpleFolder {
public:
    bool HasEntry(const CString& name) const override;
    SimpleFolder* AddSubFolderWithGUID(const CString& name, const GUID& guid) override;
    SimpleFolder* AddSubFolder(const CString& name) override;
    bool AdoptSubFolder(SimpleFolder* folder) override;
    bool Rename(const CString& name) override;
    bool IsEmpty() const override { return SimpleFolder::IsEmpty() && items_.empty(); }
    void Sort(bool recursive) override;

    virtual void SetItemFolder(ProjectExplorerFolder* folder, Item* item) = 0;
    virtual CString GetItemName(const Item* item) const = 0;
    virtual GUID GetItemGUID(const Item* item) const = 0;
    virtual void SortItems() = 0;

    Item* FindItem(const CString& name) const;
    // Appends the item and sorts the items; the item names this folder as its own.
    void AddItem(Item* item);
    // Every entry of the item leaves the list; the item then has no folder.
    void RemoveItem(Item* item);
    const std::vector<Item*>& GetItems() const { return items_; }

protected:
    using SimpleFolder::SimpleFolder;
    std::vector<Item*> items_;
};

class ApplicationFolder final : public ProjectExplorerFolder<ApplicationUnit> {
public:
    explicit ApplicationFolder(const CString& name) : ApplicationFolder(name, NewFolderGUID()) {}
    ApplicationFolder(const CString& name, const GUID& guid) : ProjectExplorerFolder(name, guid) {}
    ~ApplicationFolder() override;

    SimpleFolder* NewFolderWithGUID(const CString& name, const GUID& guid) override;
    SimpleFolder* NewFolder(const CString& name) override;
    void SetItemFolder(ProjectExplorerFolder* folder, ApplicationUnit* item) override;
    CString GetItemName(const ApplicationUnit* item) const override;
    GUID GetItemGUID(const ApplicationUnit* item) const override;
    // Compiler-test applications last, then virtual-machine test applications, else by natural name
    // order and version.
    void SortItems() override;

private:
    static GUID NewFolderGUID();
};

extern template class ProjectExplorerFolder<ApplicationUnit>;
