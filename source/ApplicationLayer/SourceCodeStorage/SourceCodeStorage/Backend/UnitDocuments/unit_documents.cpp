// The readers and writers of the storage's documents, one pair per kind: each fills the request from
// its unit's record by the rules of the kind and reads or writes it.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include <atomic>

namespace {

constexpr int32_t kIconSize = 16;
constexpr char kAccessVariablesFile[] = "AccessVariables.acv";
constexpr char kProjectConstantsFile[] = "ProjectConstants.prc";

std::atomic<HWTypeIconSaver> gIconSaver{nullptr};

// An application lies in its folder (the project for the project's root folder; nowhere without a
// folder); every other container in the project.
GUID ContainerParent(const ContainerDocument& unit) {
    if (!unit.isApplication)
        return unit.project;
    if (unit.folder == GUID{})
        return GUID{};
    return unit.folder == unit.projectRootFolder ? unit.project : unit.folder;
}

} // namespace

void SetHWTypeIconSaver(HWTypeIconSaver saver) {
    NoteHookSlot("SetHWTypeIconSaver", saver != nullptr);
    gIconSaver = saver;
}

GUID CStorageInterface::GetUnitKeyGuid(const GUID& unit, bool reading) const {
    if (unit == GUID{})
        return GUID{};
    const bool platform = reading ? UseStorageForRead() && !ExportInProgress : UseStorageForWrite();
    return platform ? GUID{} : unit;
}

void CStorageInterface::ReadUnitDocument(StorageReadInfo& request, IReservable* reservation,
                                         const uint64_t* saveDate, std::u16string& content, bool& unchanged) {
    request.knownSaveDate = saveDate ? *saveDate : 0;
    request.withReservationState = reservation != nullptr && UseStorageForRead();
    Read(request);
    if (request.content != content)
        content = std::move(request.content);
    unchanged = request.unchanged;
    if (request.withReservationState)
        reservation->SetReservationState(static_cast<ReservationState>(request.reservationState));
}

// ---- Containers ----

void CStorageInterface::ReadFOU(const ContainerDocument& unit, const uint64_t* saveDate,
                                std::u16string& content, bool& unchanged) {
    StorageReadInfo request;
    request.folder = unit.directory;
    request.name = UseStorageForRead() ? unit.namedVersion : unit.fileName;
    request.parent = ContainerParent(unit);
    request.target = unit.unit;
    // A protected container is enciphered under the one key of the zero GUID.
    request.mayBeEncrypted = true;
    ReadUnitDocument(request, unit.reservation, saveDate, content, unchanged);
}

void CStorageInterface::WriteFOU(const ContainerDocument& unit, CString& text, uint64_t saveDateAsRead) {
    StorageWriteInfo request;
    request.folder = unit.directory;
    if (UseStorageForWrite())
        request.name = unit.isApplication || unit.isLibrary ? unit.namedVersion : unit.name;
    else
        request.name = unit.fileName;
    request.parent = ContainerParent(unit);
    request.target = unit.unit;
    request.saveDateAsRead = saveDateAsRead;
    request.encrypt = unit.hasPassword;
    request.content = &text;
    Write(request);
}

// ---- Task lists ----

void CStorageInterface::ReadTask(const TaskListDocument& tasks, const uint64_t* saveDate,
                                 std::u16string& content, bool& unchanged) {
    StorageReadInfo request;
    request.folder = tasks.controllerDirectory;
    request.name = UseStorageForRead() ? tasks.name : tasks.name + ".tsk";
    request.parent = tasks.controller;
    request.target = tasks.taskList;
    ReadUnitDocument(request, nullptr, saveDate, content, unchanged);
}

void CStorageInterface::WriteTask(const TaskListDocument& tasks, CString& text) {
    StorageWriteInfo request;
    request.folder = tasks.controllerDirectory;
    request.name = UseStorageForWrite() ? tasks.name : tasks.name + ".tsk";
    request.parent = tasks.controller;
    request.target = tasks.taskList;
    request.content = &text;
    Write(request);
}

// ---- Hardware units ----

void CStorageInterface::ReadHWUnit(const HWUnitDocument& unit, const uint64_t* saveDate,
                                   std::u16string& content, bool& unchanged) {
    StorageReadInfo request;
    request.folder = unit.controllerDirectory;
    request.name = UseStorageForRead() ? unit.path + (unit.topUnit ? ".Hardware" : "") : unit.fileName;
    request.parent = unit.parent;
    request.target = unit.unit;
    IReservable* reservation =
        unit.reservation != nullptr && unit.reservation->IsReservable() ? unit.reservation : nullptr;
    ReadUnitDocument(request, reservation, saveDate, content, unchanged);
}

void CStorageInterface::WriteHWUnit(const HWUnitDocument& unit, CString& text, uint64_t saveDateAsRead) {
    StorageWriteInfo request;
    request.folder = unit.controllerDirectory;
    request.name = UseStorageForWrite() ? unit.path + (unit.topUnit ? ".Hardware" : "") : unit.fileName;
    request.parent = unit.parent;
    request.target = unit.unit;
    request.controller = unit.controller;
    request.saveDateAsRead = saveDateAsRead;
    request.content = &text;
    Write(request);
}

// ---- Hardware types ----

void CStorageInterface::ReadHWType(const HWTypeDocument& type, const uint64_t* saveDate,
                                   std::u16string& content, bool& unchanged) {
    StorageReadInfo request;
    request.folder = type.libraryFolder;
    request.name = UseStorageForRead() ? type.name : type.fileName;
    request.parent = type.library;
    request.target = type.type;
    request.mayBeEncrypted = type.libraryHasPassword;
    request.keyGuid = GetUnitKeyGuid(type.library, true);
    ReadUnitDocument(request, nullptr, saveDate, content, unchanged);
}

void CStorageInterface::WriteHWType(const HWTypeDocument& type, CString& text) {
    StorageWriteInfo request;
    request.folder = type.libraryFolder;
    request.name = UseStorageForWrite() ? type.name : type.fileName;
    request.parent = type.library;
    request.target = type.type;
    request.encrypt = type.libraryHasPassword;
    request.keyGuid = GetUnitKeyGuid(type.library, false);
    request.content = &text;
    std::vector<uint8_t> icon;
    if (UseStorageForWrite()) {
        // The platform shows the type with its icon: an empty one when the icon cannot be had.
        HWTypeIconSaver saver = gIconSaver.load();
        int32_t saved = saver ? saver(type.type, kIconSize, icon) : 0;
        if (saved < 0)
            mPrint(1, "Failed to save icon for hardware type %s to stream. Error code: %X",
                   type.name.GetString(), static_cast<uint32_t>(saved));
        else if (saved == 1)
            mPrint(0, "No 16x16 icon was found for hardware type %s. A different size will be used.",
                   type.name.GetString());
        request.iconStream = &icon;
    }
    Write(request);
}

// ---- Types ----

void CStorageInterface::ReadObjType(const TypeDocument& type, const uint64_t* saveDate,
                                    std::u16string& content, bool& unchanged) {
    StorageReadInfo request;
    request.folder = type.unitFolder;
    if (UseStorageForRead())
        request.name = type.single ? type.instanceName : type.typeName;
    else
        request.name = type.fileName;
    request.parent = type.single ? type.visibleParent : type.unit;
    request.target = type.type;
    request.mayBeEncrypted = type.unitHasPassword;
    request.keyGuid = GetUnitKeyGuid(type.unit, true);
    IReservable* reservation =
        type.reservation != nullptr && type.reservation->IsReservable() ? type.reservation : nullptr;
    ReadUnitDocument(request, reservation, saveDate, content, unchanged);
}

void CStorageInterface::WriteObjType(const TypeDocument& type, CString& text) {
    StorageWriteInfo request;
    request.folder = type.unitFolder;
    if (UseStorageForWrite())
        request.name = type.single ? type.fullInstancePath : type.fullTypePath;
    else
        request.name = type.fileName;
    if (type.single) {
        // Written for its unit and shown where it lies; it keeps its own identity.
        request.parent = type.ownerType;
        request.target = type.unit;
        request.visibleParent = type.visibleParent == GUID{} ? type.unit : type.visibleParent;
        request.documentTarget = type.type;
    } else {
        request.parent = type.unit;
        request.target = type.type;
    }
    request.encrypt = type.unitHasPassword;
    request.keyGuid = GetUnitKeyGuid(type.unit, false);
    request.content = &text;
    Write(request);
}

// ---- Access variables and project constants ----

void CStorageInterface::ReadAccessVariables(const AccessVariablesDocument& variables,
                                            const uint64_t* saveDate, std::u16string& content,
                                            bool& unchanged) {
    StorageReadInfo request;
    request.folder = variables.controllerDirectory;
    request.name = kAccessVariablesFile;
    request.parent = variables.controller;
    request.target = variables.accessVariables;
    ReadUnitDocument(request, nullptr, saveDate, content, unchanged);
}

void CStorageInterface::WriteAccessVariables(const AccessVariablesDocument& variables, CString& text) {
    StorageWriteInfo request;
    request.folder = variables.controllerDirectory;
    request.name = kAccessVariablesFile;
    request.parent = variables.controller;
    request.target = variables.accessVariables;
    request.content = &text;
    Write(request);
}

void CStorageInterface::ReadProjectConstants(const ProjectConstantsDocument& constants,
                                             const uint64_t* saveDate, std::u16string& content,
                                             bool& unchanged) {
    StorageReadInfo request;
    request.folder = constants.unitDirectory;
    request.name = kProjectConstantsFile;
    request.parent = constants.unit;
    request.target = constants.constants;
    request.mayBeEncrypted = constants.library && constants.libraryHasPassword;
    request.keyGuid = GetUnitKeyGuid(constants.unit, true);
    ReadUnitDocument(request, nullptr, saveDate, content, unchanged);
}

void CStorageInterface::WriteProjectConstants(const ProjectConstantsDocument& constants, CString& text) {
    StorageWriteInfo request;
    request.folder = constants.unitDirectory;
    request.name = UseStorageForWrite() ? CString("ProjectConstants") : CString(kProjectConstantsFile);
    request.parent = constants.unit;
    request.target = constants.constants;
    request.encrypt = constants.library && constants.libraryHasPassword;
    request.keyGuid = GetUnitKeyGuid(constants.unit, false);
    request.content = &text;
    Write(request);
}
