#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include "platform/os/guid_source.h"
#include "runtime/base/string_edit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

bool FolderNamesEqual(const CString& a, const CString& b) {
    return strcasecmp(a.GetString(), b.GetString()) == 0;
}

bool FolderGuidsEqual(const GUID& a, const GUID& b) {
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

} // namespace

SimpleFolder::~SimpleFolder() {
    DeleteSubFolders();
}

bool SimpleFolder::HasEntry(const CString& name) const {
    return FindSubFolder(name) != nullptr;
}

SimpleFolder* SimpleFolder::AddSubFolderWithGUID(const CString& name, const GUID& guid) {
    if (name.IsEmpty())
        return nullptr;
    for (SimpleFolder* child : children_)
        if (FolderNamesEqual(child->name_, name) || FolderGuidsEqual(child->guid_, guid))
            return nullptr;
    SimpleFolder* folder = NewFolderWithGUID(name, guid);
    folder->parent_ = this;
    children_.push_back(folder);
    SortChildren();
    return folder;
}

SimpleFolder* SimpleFolder::AddSubFolder(const CString& name) {
    if (name.IsEmpty() || FindSubFolder(name) != nullptr)
        return nullptr;
    SimpleFolder* folder = NewFolder(name);
    folder->parent_ = this;
    children_.push_back(folder);
    SortChildren();
    return folder;
}

bool SimpleFolder::AdoptSubFolder(SimpleFolder* folder) {
    if (folder == nullptr || IsSelfOrAncestor(folder))
        return false;
    for (SimpleFolder* child : children_) {
        if (child == folder) {
            folder->parent_ = this;
            return true;
        }
        if (FolderNamesEqual(child->name_, folder->name_) || FolderGuidsEqual(child->guid_, folder->guid_))
            return false;
    }
    TakeOutOfParent(folder);
    folder->parent_ = this;
    children_.push_back(folder);
    SortChildren();
    return true;
}

bool SimpleFolder::Rename(const CString& name) {
    if (!FolderNamesEqual(name, name_) && SiblingHasName(name))
        return false;
    name_ = name;
    if (parent_ != nullptr)
        parent_->SortChildren();
    return true;
}

void SimpleFolder::Sort(bool recursive) {
    SortChildren();
    if (recursive)
        for (SimpleFolder* child : children_)
            child->Sort(true);
}

SimpleFolder* SimpleFolder::FindSubFolder(const CString& name) const {
    for (SimpleFolder* child : children_)
        if (FolderNamesEqual(child->name_, name))
            return child;
    return nullptr;
}

CString SimpleFolder::GetPath(bool includeRoot) const {
    std::vector<const SimpleFolder*> chain;
    for (const SimpleFolder* folder = this; folder != nullptr; folder = folder->parent_)
        if (folder->parent_ != nullptr || includeRoot)
            chain.push_back(folder);
    CString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += ".";
        path += (*it)->name_;
    }
    return path;
}

SimpleFolder* SimpleFolder::FindFolderByGUID(const GUID& guid) const {
    for (SimpleFolder* child : children_) {
        if (FolderGuidsEqual(child->guid_, guid))
            return child;
        if (SimpleFolder* found = child->FindFolderByGUID(guid))
            return found;
    }
    return nullptr;
}

SimpleFolder* SimpleFolder::FindFolderByName(const CString& name) const {
    for (SimpleFolder* child : children_) {
        if (FolderNamesEqual(child->name_, name))
            return child;
        if (SimpleFolder* found = child->FindFolderByName(name))
            return found;
    }
    return nullptr;
}

void SimpleFolder::AppendSubFolder(SimpleFolder* folder) {
    TakeOutOfParent(folder);
    folder->parent_ = this;
    children_.push_back(folder);
}

void SimpleFolder::DeleteSubFolder(SimpleFolder** folder) {
    if (folder == nullptr || *folder == nullptr)
        return;
    RemoveSubFolder(*folder);
    delete *folder;
    *folder = nullptr;
}

void SimpleFolder::RemoveSubFolder(SimpleFolder* folder) {
    auto it = std::find(children_.begin(), children_.end(), folder);
    if (it == children_.end())
        return;
    children_.erase(it);
    folder->parent_ = nullptr;
}

void SimpleFolder::DeleteSubFolders() {
    std::vector<SimpleFolder*> children;
    children.swap(children_);
    for (SimpleFolder* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

bool SimpleFolder::IsSelfOrAncestor(const SimpleFolder* folder) const {
    for (const SimpleFolder* each = this; each != nullptr; each = each->parent_)
        if (each == folder)
            return true;
    return false;
}

bool SimpleFolder::SiblingHasName(const CString& name) const {
    if (parent_ == nullptr)
        return false;
    for (SimpleFolder* sibling : parent_->children_)
        if (sibling != this && FolderNamesEqual(sibling->name_, name))
            return true;
    return false;
}

void SimpleFolder::SortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const SimpleFolder* a, const SimpleFolder* b) {
        return NaturalCompare(a->name_.GetString(), b->name_.GetString()) < 0;
    });
}

void SimpleFolder::TakeOutOfParent(SimpleFolder* folder) {
    if (folder->parent_ != nullptr)
        folder->parent_->RemoveSubFolder(folder);
}

template <class Item> bool ProjectExplorerFolder<Item>::HasEntry(const CString& name) const {
    return FindItem(name) != nullptr || SimpleFolder::HasEntry(name);
}

template <class Item>
SimpleFolder* ProjectExplorerFolder<Item>::AddSubFolderWithGUID(const CString& name, const GUID& guid) {
    return FindItem(name) != nullptr ? nullptr : SimpleFolder::AddSubFolderWithGUID(name, guid);
}

template <class Item> SimpleFolder* ProjectExplorerFolder<Item>::AddSubFolder(const CString& name) {
    return FindItem(name) != nullptr ? nullptr : SimpleFolder::AddSubFolder(name);
}

template <class Item> bool ProjectExplorerFolder<Item>::AdoptSubFolder(SimpleFolder* folder) {
    if (folder == nullptr || FindItem(folder->GetName()) != nullptr)
        return false;
    for (Item* item : items_)
        if (FolderGuidsEqual(GetItemGUID(item), folder->GetGUID()))
            return false;
    return SimpleFolder::AdoptSubFolder(folder);
}

template <class Item> bool ProjectExplorerFolder<Item>::Rename(const CString& name) {
    if (!FolderNamesEqual(name, GetName()))
        if (auto* parent = dynamic_cast<ProjectExplorerFolder*>(GetParent());
            parent != nullptr && parent->FindItem(name) != nullptr)
            return false;
    return SimpleFolder::Rename(name);
}

template <class Item> void ProjectExplorerFolder<Item>::Sort(bool recursive) {
    SortItems();
    SimpleFolder::Sort(recursive);
}

template <class Item> Item* ProjectExplorerFolder<Item>::FindItem(const CString& name) const {
    for (Item* item : items_)
        if (FolderNamesEqual(GetItemName(item), name))
            return item;
    return nullptr;
}

template <class Item> void ProjectExplorerFolder<Item>::AddItem(Item* item) {
    items_.push_back(item);
    SetItemFolder(this, item);
    SortItems();
}

template <class Item> void ProjectExplorerFolder<Item>::RemoveItem(Item* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    SetItemFolder(nullptr, item);
}

template class ProjectExplorerFolder<ApplicationUnit>;

ApplicationFolder::~ApplicationFolder() {
    // The applications outlive their folder: none may keep pointing at it.
    for (ApplicationUnit* item : items_)
        item->SetFolder(nullptr);
}

SimpleFolder* ApplicationFolder::NewFolderWithGUID(const CString& name, const GUID& guid) {
    return new ApplicationFolder(name, guid);
}

SimpleFolder* ApplicationFolder::NewFolder(const CString& name) {
    return new ApplicationFolder(name);
}

void ApplicationFolder::SetItemFolder(ProjectExplorerFolder* folder, ApplicationUnit* item) {
    item->SetFolder(static_cast<ApplicationFolder*>(folder));
}

CString ApplicationFolder::GetItemName(const ApplicationUnit* item) const {
    return item->GetName();
}

GUID ApplicationFolder::GetItemGUID(const ApplicationUnit* item) const {
    return item->GetIdentityGUID();
}

void ApplicationFolder::SortItems() {
    std::stable_sort(items_.begin(), items_.end(), [](const ApplicationUnit* a, const ApplicationUnit* b) {
        const int32_t typeA = a->GetAppType();
        const int32_t typeB = b->GetAppType();
        if (typeA == kAppTypeCompilerTest)
            return false;
        if (typeB == kAppTypeCompilerTest)
            return true;
        if ((typeA == kAppTypeVMTest) != (typeB == kAppTypeVMTest))
            return typeB == kAppTypeVMTest;
        if (const int order = NaturalCompare(a->GetName().GetString(), b->GetName().GetString()); order != 0)
            return order < 0;
        return a->GetVersion() < b->GetVersion();
    });
}

GUID ApplicationFolder::NewFolderGUID() {
    return platform::os::NewGuid();
}
