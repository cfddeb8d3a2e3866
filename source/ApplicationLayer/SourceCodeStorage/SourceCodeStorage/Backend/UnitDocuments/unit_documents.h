#pragma once
// What the readers and writers of the storage's unit documents need of a model object, one record per
// kind of document. The storage engine fills them from its objects; the storage interface picks file
// or platform storage, the identities, the name in traces and errors, the key of a protected unit and
// the route of the write by the rules of each kind.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class IReservable;

// A container: project, application, controller, library or hardware library.
struct ContainerDocument {
    CString directory; // file mode: the unit's folder
    CString fileName;  // with its extension (".prj", ".app" ...)
    GUID unit{};
    GUID project{};
    bool isApplication = false;
    bool isLibrary = false;
    GUID folder{};            // an application's folder; zero: none
    GUID projectRootFolder{}; // the project's root application folder
    CString name;
    CString namedVersion; // name and version ("Lib 1.2-3")
    bool hasPassword = false;
    IReservable* reservation = nullptr; // receives the state a read tells
};

struct TaskListDocument {
    CString controllerDirectory;
    CString name; // the task list's; its file is the name and ".tsk"
    GUID controller{};
    GUID taskList{};
};

struct HWUnitDocument {
    CString controllerDirectory;
    CString fileName;
    GUID parent{};
    GUID unit{};
    GUID controller{};
    CString path;                       // the hardware unit path
    bool topUnit = false;               // named with ".Hardware" after the path
    IReservable* reservation = nullptr; // receives the state a read tells, when it takes part
};

struct HWTypeDocument {
    CString libraryFolder;
    CString fileName;
    GUID library{};
    GUID type{};
    CString name;
    bool libraryHasPassword = false;
};

// A reusable POU or data type, or a single type (single control module, program, diagram).
struct TypeDocument {
    CString unitFolder; // the owning unit's
    CString fileName;
    GUID unit{}; // the owning application or library
    GUID type{};
    bool unitHasPassword = false;
    CString typeName;     // reusable types: the name in reads
    CString fullTypePath; // reusable types: the name in writes
    bool single = false;
    GUID visibleParent{}; // single types: where it is shown
    GUID ownerType{};     // single types: the type that owns it, the unit when that is the root module type
    CString instanceName; // single types: the name in reads
    CString fullInstancePath;           // single types: the name in writes
    IReservable* reservation = nullptr; // receives the state a read tells, when it takes part
};

struct AccessVariablesDocument {
    CString controllerDirectory;
    GUID controller{};
    GUID accessVariables{};
};

struct ProjectConstantsDocument {
    CString unitDirectory;
    GUID unit{}; // the project or a library
    GUID constants{};
    bool library = false;
    bool libraryHasPassword = false;
};

// The icon manager's 16 x 16 icon of a hardware type: negative on failure, 1 when there is none of
// that size (another size went into the stream).
using HWTypeIconSaver = int32_t (*)(const GUID& type, int32_t size, std::vector<uint8_t>& stream);
void SetHWTypeIconSaver(HWTypeIconSaver saver);
