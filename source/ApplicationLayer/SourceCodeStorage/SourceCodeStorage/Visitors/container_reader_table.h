#pragma once
// The readers of the container documents, by kind of unit. Each container's module registers its
// reader at start-up; the read visitor takes them from here, so that a kind whose reader is not
// registered is left with the empty unit the project reader made.

#include "runtime/base/cstring.h"

#include <memory>
#include <vector>

class FileOrganizationUnit;
class Project;

namespace TavSourceCodeStorage {

class FOUReader;
class FOUProperties;

enum class ContainerKind { Library, HWLibrary, Application, Controller, Count };

using ContainerReaderMaker = std::unique_ptr<FOUReader> (*)(FileOrganizationUnit* unit);

// Null takes the kind's reader away again.
void RegisterContainerReader(ContainerKind kind, ContainerReaderMaker maker);
// Null when none is registered.
ContainerReaderMaker FindContainerReader(ContainerKind kind);

// The refreshers of units already read: the same table for the readers that change the model in place
// and read the document only when its stored save date differs. A kind without refresher is not read
// again by a refresh.
void RegisterContainerRefresher(ContainerKind kind, ContainerReaderMaker maker);
ContainerReaderMaker FindContainerRefresher(ContainerKind kind);

// The project document's readers for an open project: the refresher of a refresh and the re-reader of
// a full re-read. Without one the project document is left as it is and only the units are visited.
enum class ProjectReaderKind { Refresher, ReReader, Count };
using ProjectReaderMaker = std::unique_ptr<FOUReader> (*)(Project* project);
void RegisterProjectReader(ProjectReaderKind kind, ProjectReaderMaker maker);
ProjectReaderMaker FindProjectReader(ProjectReaderKind kind);

// What a refresher reports beyond what every reader does.
class IUnitRefresher {
public:
    // The step run when the storage found the document unchanged.
    virtual void ProcessUnchanged() = 0;
    // The refresh changed the model.
    virtual bool HasChangedModel() const = 0;
    // The project's list of such units must be sorted again (a name or version changed).
    virtual bool NeedsSort() const { return false; }
    // The unit's list of children changed (units added or removed).
    virtual bool AreChildrenChanged() const { return false; }
    // A controller refresher that met a rename: the controller's previous name.
    virtual bool GetRecordedRename(CString&) const { return false; }

protected:
    ~IUnitRefresher() = default;
};

// What a library reader reports of the read: the connected libraries the project lacks and whether
// the unit's type documents were listed anew.
class IUnitReadReport {
public:
    virtual const std::vector<FOUProperties>& GetMissingLibraries() const = 0;
    virtual bool AreChildrenChanged() const = 0;

protected:
    ~IUnitReadReport() = default;
};

} // namespace TavSourceCodeStorage
