#include "source/DataLayer/CtrlObjects/ModApplic/References/library_conflict_checker.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

bool ConflictNamesEqual(const CString& a, const CString& b) {
    return strcasecmp(a.GetString(), b.GetString()) == 0;
}

bool SameLibraryNode(const LibraryPathNode& a, const LibraryPathNode& b) {
    return ConflictNamesEqual(a.name, b.name) && a.version == b.version;
}

void* CopyPathNodes(const void* path) {
    void* copy = nullptr;
    __NewList(0, &copy);
    for (auto* node = static_cast<LibraryPathNode*>(First(path)); node != nullptr;
         node = static_cast<LibraryPathNode*>(SuccElem(node)))
        Into(new LibraryPathNode(node->name, node->version), copy);
    return copy;
}

// The distinct nodes of the cycle that closes the path, ending with the repeated library.
std::vector<const LibraryPathNode*> CycleOfPath(const void* path) {
    std::vector<const LibraryPathNode*> cycle;
    for (auto* node = static_cast<LibraryPathNode*>(Last(path)); node != nullptr;
         node = static_cast<LibraryPathNode*>(PredElem(node))) {
        for (const LibraryPathNode* seen : cycle)
            if (SameLibraryNode(*seen, *node))
                return cycle;
        cycle.insert(cycle.begin(), node);
    }
    return cycle;
}

// The same cycle entered at another library: equal length and equal nodes walking round from the
// new cycle's first node.
bool SameCycle(const std::vector<const LibraryPathNode*>& recorded,
               const std::vector<const LibraryPathNode*>& found) {
    if (recorded.size() != found.size() || found.empty())
        return false;
    const auto exactlyEqual = [](const LibraryPathNode* a, const LibraryPathNode* b) {
        return a->name == b->name && a->version == b->version;
    };
    size_t start = 0;
    while (start < recorded.size() && !exactlyEqual(recorded[start], found[0]))
        ++start;
    if (start == recorded.size())
        return false;
    for (size_t i = 0; i < found.size(); ++i)
        if (!exactlyEqual(recorded[(start + i) % recorded.size()], found[i]))
            return false;
    return true;
}

void AppendPathNode(void* path, const CString& name, const CVersion& version) {
    Into(new LibraryPathNode(name, version), path);
}

void DropLastPathNode(void* path) {
    auto* last = static_cast<LibraryPathNode*>(Last(path));
    TakeOut(last);
    delete last;
}

} // namespace

LibraryPath::LibraryPath(const CString& name, const CVersion& version, const void* path)
    : name(name), version(version), path(CopyPathNodes(path)) {}

LibraryPath::~LibraryPath() {
    DisposeObjectList(&path);
}

CString LibraryPath::ToText() const {
    CString text;
    for (LibraryPathNode* node = FirstNode(); node != nullptr;
         node = static_cast<LibraryPathNode*>(SuccElem(node))) {
        if (node != FirstNode())
            text += " -> ";
        text += node->name + " " + node->version.ToString();
    }
    return text;
}

LibraryInUse::LibraryInUse(const CString& name) : name(name) {
    __NewList(0, &paths);
}

LibraryInUse::~LibraryInUse() {
    DisposeObjectList(&paths);
}

int32_t LibraryInUse::CountVersions() const {
    return static_cast<int32_t>(Cardinality(paths));
}

LibraryConflictChecker::LibraryConflictChecker() {
    __NewList(0, &inUse_);
    __NewList(0, &cycles_);
}

LibraryConflictChecker::~LibraryConflictChecker() {
    DisposeObjectList(&inUse_);
    DisposeObjectList(&cycles_);
}

void LibraryConflictChecker::Check(SourceCodeUnit* unit) {
    Check(unit, nullptr);
}

void LibraryConflictChecker::Check(SourceCodeUnit* unit, LibraryUnit* library) {
    if (unit == nullptr)
        return;
    void* path = nullptr;
    __NewList(0, &path);
    AppendPathNode(path, unit->GetName(), unit->GetVersion());
    if (unit->IsLibraryUnit())
        RecordInUse(path);
    CollectReferences(unit, path, library != nullptr ? &library->GetName() : nullptr);
    if (library != nullptr) {
        // Only what the new library brings in counts from here on.
        for (auto* entry = static_cast<LibraryInUse*>(First(inUse_)); entry != nullptr;
             entry = static_cast<LibraryInUse*>(SuccElem(entry)))
            entry->knownBefore = 1;
        DeleteObjectsInList(cycles_);
        AppendPathNode(path, library->GetName(), library->GetVersion());
        RecordInUse(path);
        CollectReferences(library, path, nullptr);
    }
    DisposeObjectList(&path);
}

void LibraryConflictChecker::CollectReferences(SourceCodeUnit* unit, void* path, const CString* leftOut) {
    for (LibraryRef* reference = unit->FirstLibraryReference(); reference != nullptr;
         reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        if (leftOut != nullptr && ConflictNamesEqual(reference->GetName(), *leftOut))
            continue;
        AppendPathNode(path, reference->GetName(), reference->GetVersion());
        auto* last = static_cast<LibraryPathNode*>(Last(path));
        bool repeated = false;
        for (auto* node = static_cast<LibraryPathNode*>(PredElem(last)); node != nullptr && !repeated;
             node = static_cast<LibraryPathNode*>(PredElem(node)))
            repeated = SameLibraryNode(*node, *last);
        if (repeated) {
            RecordCycle(path);
        } else {
            RecordInUse(path);
            LibraryUnit* target = reference->GetTarget();
            if (target == nullptr)
                target = reference->Resolve();
            if (target != nullptr)
                CollectReferences(target, path, nullptr);
        }
        DropLastPathNode(path);
    }
}

void LibraryConflictChecker::RecordInUse(const void* path) {
    const auto* node = static_cast<const LibraryPathNode*>(Last(path));
    LibraryInUse* entry = nullptr;
    for (auto* each = static_cast<LibraryInUse*>(First(inUse_)); each != nullptr && entry == nullptr;
         each = static_cast<LibraryInUse*>(SuccElem(each)))
        if (ConflictNamesEqual(each->name, node->name))
            entry = each;
    if (entry == nullptr) {
        entry = new LibraryInUse(node->name);
        auto* before = static_cast<LibraryInUse*>(First(inUse_));
        while (before != nullptr && strcmp(before->name.GetString(), node->name.GetString()) < 0)
            before = static_cast<LibraryInUse*>(SuccElem(before));
        Into(entry, before != nullptr ? static_cast<void*>(before) : inUse_);
    }
    auto* before = entry->FirstPath();
    for (; before != nullptr; before = static_cast<LibraryPath*>(SuccElem(before))) {
        if (before->version == node->version)
            return;
        if (node->version < before->version)
            break;
    }
    Into(new LibraryPath(node->name, node->version, path),
         before != nullptr ? static_cast<void*>(before) : entry->paths);
    entry->knownBefore = 0;
}

void LibraryConflictChecker::RecordCycle(const void* path) {
    const std::vector<const LibraryPathNode*> found = CycleOfPath(path);
    const uint32_t length = Cardinality(path);
    for (auto* entry = static_cast<LibraryPath*>(First(cycles_)); entry != nullptr;
         entry = static_cast<LibraryPath*>(SuccElem(entry))) {
        if (!SameCycle(CycleOfPath(entry->path), found))
            continue;
        if (length >= Cardinality(entry->path))
            return;
        TakeOut(entry);
        delete entry;
        break;
    }
    const auto* last = static_cast<const LibraryPathNode*>(Last(path));
    Into(new LibraryPath(last->name, last->version, path), cycles_);
}

LibraryInUse* LibraryConflictChecker::FirstConflict() const {
    return NextConflict(nullptr);
}

LibraryInUse* LibraryConflictChecker::NextConflict(const LibraryInUse* entry) const {
    auto* next = static_cast<LibraryInUse*>(entry != nullptr ? SuccElem(entry) : First(inUse_));
    while (next != nullptr && (next->knownBefore != 0 || next->CountVersions() < 2))
        next = static_cast<LibraryInUse*>(SuccElem(next));
    return next;
}
