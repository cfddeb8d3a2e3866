#pragma once
// What the open interface asks of the project model: the loaded project with its permission and
// reservation settings, the units (applications and libraries) by name with their state and
// protection, and the entries of an application. The project model registers its implementation once
// it exists; the built-in one stands for "no project loaded".

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class FileOrganizationUnit; // any unit of the project, the project itself included
class SourceCodeUnit;       // an application or a library
class ObjType;
class ObjInst;
class Reservable;
class ControlSystem;
class TypeDefs;

class OIProjectModel {
public:
    virtual ~OIProjectModel();

    // ---- The loaded project ----
    // The project's own unit; null when no project is loaded.
    virtual FileOrganizationUnit* GetProject() = 0;
    // Whether the project is under access control at all, and whether the current user may perform
    // the operation on a unit.
    virtual bool HasAccessControl() = 0;
    virtual bool UserAllowed(FileOrganizationUnit* unit, int32_t operation) = 0;
    // The project's environment type; 1 and 2 refuse every change through the open interface.
    virtual int32_t GetEnvironmentType() = 0;
    // The switch that makes units nobody has reserved read-only for automation clients.
    virtual bool IsReadOnlyIfNotReserved() = 0;
    // While an automation call is active, errors of system operations are recorded in a flag
    // instead of being shown.
    virtual void SetAutomationCallActive(bool active) = 0;
    virtual void ClearSystemOperationError() = 0;
    virtual bool HasSystemOperationError() = 0;

    // ---- Units ----
    virtual bool IsOpen(FileOrganizationUnit* unit) = 0;
    // The unit has a protection password whose protection has not been lifted.
    virtual bool IsProtectionLocked(FileOrganizationUnit* unit) = 0;
    // The text the unit keeps for the password protection of its content.
    virtual CString GetProtectionText(SourceCodeUnit* unit) = 0;
    virtual FileOrganizationUnit* AsFileOrganizationUnit(SourceCodeUnit* unit) = 0;
    // The type, or the unit it lies in, is password-protected and the protection is not lifted.
    virtual bool IsProtectedAndNotOverridden(ObjType* type) = 0;
    // The part of the unit that holds its reservation.
    virtual Reservable* GetReservable(FileOrganizationUnit* unit) = 0;

    // ---- Lookups: names versioned or plain, compared without regard to case ----
    virtual SourceCodeUnit* FindSourceCodeUnitByName(const CString& name) = 0;
    virtual SourceCodeUnit* FindApplicationByName(const CString& name) = 0;
    virtual ControlSystem* FindControllerByName(const CString& name) = 0;
    virtual bool IsApplication(SourceCodeUnit* unit) = 0;
    virtual ObjType* GetRootModType(SourceCodeUnit* application) = 0;
    virtual ObjInst* GetRootMod(SourceCodeUnit* application) = 0;
    virtual ObjInst* FindProgram(SourceCodeUnit* application, const char* ident) = 0;
    virtual ObjInst* FindDiagram(SourceCodeUnit* application, const char* ident) = 0;
    // The unit's own type of that name and type kind (0 data, 1 control module, 2 diagram, 3 function
    // block, 4 program).
    virtual ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) = 0;
    // The container of the unit's own types; null without one.
    virtual TypeDefs* GetTypeDefs(SourceCodeUnit* unit) = 0;
    // A dotted type path inside the unit, nested single types included.
    virtual ObjType* FindObjTypeByPath(SourceCodeUnit* unit, const CString& path) = 0;
    // A dotted object path in the unit (programs, diagrams, types and their instances): the last
    // object's type, or null with code and message.
    virtual ObjType* ResolveObjectPath(const CString& path, SourceCodeUnit* unit, CString& message,
                                       HRESULT& code) = 0;
    // The type's path across the project as instances name it ("App1.Motor", "Lib1 1.0-0.PID"; an
    // application's root module type is the application's name); empty for a type outside a unit.
    virtual CString GetFullTypePath(const ObjType* type);

    // ---- Binding instances to their types again after types changed (none without a project) ----
    // The loaded applications and other libraries that reference the library, applications first; none
    // for another kind of unit.
    virtual std::vector<SourceCodeUnit*> GetLibraryUsers(SourceCodeUnit* library);
    // The unit's instances bound again to the types the request names ("*" and blanks: all).
    virtual void RebuildObjectStruct(SourceCodeUnit* unit, const char* request);
    // The same for the unit and, for a library, every loaded unit that may use it.
    virtual void RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request);
};

// The registered model (not owned); null restores the built-in one.
void SetOIProjectModel(OIProjectModel* model);
OIProjectModel& GetOIProjectModel();
