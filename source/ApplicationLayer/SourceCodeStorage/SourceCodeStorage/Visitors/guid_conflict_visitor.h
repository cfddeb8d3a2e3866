#pragma once
// Finds identity conflicts in a project or unit before it goes into the central storage: two objects
// of the walked tree with one GUID, and an object whose GUID the storage holds at another place. It
// lists them for the user and resolves them by giving each later object a new GUID.
//
// Walked: project units, their POU types with the instances inside them, hardware types, and each
// controller's hardware units and tasks; the first object of an identity is the one met first in the
// walk (libraries, applications, hardware libraries, then controllers).

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/guid_less.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class FileOrganizationUnit;
class HWType;
class ObjInst;
class ObjType;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class GuidConflictVisitor final : public IFOUVisitor {
public:
    // The project names the storage paths; the open project when none is given.
    explicit GuidConflictVisitor(Project* project = nullptr);

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit*) override {}
    void VisitProjectConstants(Project*) override {}

    size_t GetConflictCount() const { return m_conflicts.size(); }
    // One line each: "Tav:" and the first object, or "Vorl:" and the storage's path; the later object.
    void GetConflicts(std::vector<CString>& first, std::vector<CString>& second) const;
    // A new GUID for each later object.
    void ResolveConflicts();

    // An object of the walk: how it is described, and how it takes another GUID.
    struct Holder {
        CString description;
        std::function<void(const GUID&)> setGuid;
    };

private:
    struct Conflict {
        const Holder* first; // null when the storage holds the identity
        const Holder* later;
        CString storedPath;
    };

    void CheckGuid(Holder holder, const GUID& guid, const CString& path);
    void VisitTypes(SourceCodeUnit* unit);
    void VisitType(ObjType* type);
    void VisitInstances(ObjType* type);
    void VisitInstance(ObjInst* instance);
    // The storage path of a type of the unit ("" when its library hides it).
    CString TypePath(const ObjType* type) const;
    CString ProjectPath() const;

    Project* m_project;
    std::vector<std::unique_ptr<Holder>> m_holders;
    std::map<GUID, const Holder*, GuidLess> m_seen;
    std::vector<Conflict> m_conflicts;
};

} // namespace TavSourceCodeStorage
