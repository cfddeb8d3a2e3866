#include "source/ApplicationLayer/OpenInterface/Units/oi_connected_libraries.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/library_conflict_checker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace px = platform::xml;

namespace {

// Without the hardware model only a controller without hardware can have its library exchanged.
bool ExchangeHWLibraryReference(ControlSystem& controller, HWLibraryUnit& old, HWLibraryUnit& replacing) {
    if (GetHWConfiguration(controller) != nullptr)
        return false;
    controller.DeleteHWLibraryRef(&old);
    if (controller.FindHWLibraryRef(replacing.GetName(), replacing.GetVersion()) == nullptr)
        controller.AddHWLibraryReference(&replacing);
    return true;
}

OIHWLibraryReplacer gHWLibraryReplacer = nullptr;

void StartConnectedElement(XMLTextWriter& writer, const OIComponent& component, const char* name,
                           bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, name);
    else
        writer.StartElement(name);
}

// Name, version, GUID (the target's once resolved) and the path as the unit sees it.
template <class Reference>
void WriteReference(XMLTextWriter& writer, const OIComponent& component, const char* element, Reference& ref,
                    const FileOrganizationUnit& owner) {
    writer.StartElement(element);
    writer.AddAttribute("Name", ref.GetName().str());
    writer.AddAttributeInt("MajorVersion", ref.GetVersion().GetMajor());
    writer.AddAttributeInt("MinorVersion", ref.GetVersion().GetMinor());
    writer.AddAttributeInt("Revision", ref.GetVersion().GetBuild());
    if (component.IsUseGuids()) {
        ref.EnsureResolved();
        const GUID guid = ref.GetTarget() != nullptr ? ref.GetTarget()->GetIdentityGUID() : ref.GetGUID();
        writer.AddAttribute("Guid", GuidIsNull(guid) ? std::string() : GuidToString(guid));
    }
    writer.AddAttribute("FilePath", ref.GetPathText(&owner).str());
    writer.EndElement();
}

// One entry of a connection document, read before anything changes.
struct ConnectionEntry {
    CString name;
    CVersion version;
    GUID guid{};
    CString filePath;
};

// A version attribute is required and must be a whole 32-bit number; anything else ends the reading.
bool ReadVersionNumber(const px::Node& node, const char* name, int32_t& number) {
    std::string text;
    if (!node.GetAttribute(name, text) || text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

// Every element child as an entry; false, with the failure set, when a version number is missing or
// not a number.
bool ReadConnectionEntries(OIComponent& component, const px::Node& element, const FileOrganizationUnit& owner,
                           std::vector<ConnectionEntry>& entries) {
    for (px::Node child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != px::NodeType::Element)
            continue;
        ConnectionEntry entry;
        std::string text;
        child.GetAttribute("Name", text);
        entry.name = text.c_str();
        int32_t major = 0, minor = 0, revision = 0;
        if (!ReadVersionNumber(child, "MajorVersion", major) ||
            !ReadVersionNumber(child, "MinorVersion", minor) ||
            !ReadVersionNumber(child, "Revision", revision)) {
            component.SetResult(E_FAIL);
            component.SetMessage("The version of " + entry.name + " is missing or not a number.");
            return false;
        }
        entry.version.Set(major, minor, revision);
        text.clear();
        child.GetAttribute("Guid", text);
        ParseGuidText(CString(text.c_str()), entry.guid);
        text.clear();
        child.GetAttribute("FilePath", text);
        entry.filePath = FileUtility::mergePaths(owner.GetDirectory(), CString(text.c_str()));
        entries.push_back(entry);
    }
    return true;
}

// The start both connection readers share: the unit recorded, its checks, the root element's name and
// every entry read; S_OK or the failure to return.
HRESULT StartConnectionRead(OIComponent& component, FileOrganizationUnit* unit, const px::Node& element,
                            const char* rootName, uint32_t noUnitMessage,
                            std::vector<ConnectionEntry>& entries) {
    if (OpenIF* scope = component.GetScope())
        scope->SetUnitInWork(unit);
    if (unit == nullptr)
        return FailUnitOperation(component, noUnitMessage, OI_E_DOESNTEXIST);
    const HRESULT result = CheckUnitChange(component, unit);
    if (FAILED(result))
        return result;
    if (element.Name() != rootName)
        return FailUnitOperation(component, kOIMsgXmlRoot, OI_E_XML);
    return ReadConnectionEntries(component, element, *unit, entries) ? S_OK : OI_E_XML;
}

void DeleteAllLibraryRefs(SourceCodeUnit& unit) {
    while (LibraryRef* ref = unit.FirstLibraryReference())
        delete ref;
}

} // namespace

// After the references changed: the unit placed again, written at once and checked (outside the
// storage's form).
HRESULT FinishLibraryReferenceChange(OIComponent& component, SourceCodeUnit& unit) {
    // The types that binding to the changed libraries alters are written by the storage's tracker.
    const bool tracking = !component.IsSourceCodeForm();
    OIStoredUnits& stored = GetOIStoredUnits();
    if (tracking)
        stored.StartTypeTracking();
    unit.BuildObjectStruct(1);
    if (!tracking)
        return S_OK;
    HRESULT result = component.BeginOperation(false);
    if (FAILED(result)) {
        stored.CancelTypeTracking();
        return result;
    }
    CString error;
    const HRESULT written = GetOIUnitStorage().WriteUnit(&unit, error);
    if (FAILED(written)) {
        stored.CancelTypeTracking();
        component.SetResult(E_FAIL);
        component.SetMessage(error);
        result = MapStorageError(written);
    } else {
        const HRESULT tracked = stored.FinishTypeTracking(error);
        if (FAILED(tracked)) {
            component.SetResult(E_FAIL);
            component.SetMessage(error);
            result = tracked;
        }
    }
    const HRESULT ended = component.EndOperation();
    if (SUCCEEDED(result))
        result = ended;
    CheckOIUnitPOUTypes(&unit);
    ReportOIUnitChange(&unit);
    return result;
}

CString LibraryConflictText(LibraryConflictChecker& checker, uint32_t closingMessage) {
    CString text;
    CString conflictText;
    LoadOIText(kOIMsgLibraryConflict, conflictText);
    for (LibraryInUse* conflict = checker.FirstConflict(); conflict != nullptr;
         conflict = checker.NextConflict(conflict))
        for (void* p = First(conflict->paths); p != nullptr; p = SuccElem(p))
            text += conflictText + "  " + static_cast<LibraryPath*>(p)->ToText() + "\n\n";
    CString tail;
    LoadOIText(closingMessage, tail);
    return text + tail;
}

void WriteConnectedLibraries(XMLTextWriter& writer, const OIComponent& component, SourceCodeUnit& unit,
                             bool standalone) {
    StartConnectedElement(writer, component, "ConnectedLibraries", standalone);
    for (LibraryRef* ref = unit.FirstLibraryReference(); ref != nullptr;
         ref = static_cast<LibraryRef*>(SuccElem(ref)))
        WriteReference(writer, component, "ConnectedLibrary", *ref, unit);
    writer.EndElement();
}

void WriteConnectedHardwareLibraries(XMLTextWriter& writer, const OIComponent& component,
                                     ControlSystem& controller, bool standalone) {
    StartConnectedElement(writer, component, "ConnectedHardwareLibraries", standalone);
    for (HWLibraryRef* ref = controller.FirstHWLibraryRef(); ref != nullptr;
         ref = static_cast<HWLibraryRef*>(SuccElem(ref)))
        WriteReference(writer, component, "ConnectedHardwareLibrary", *ref, controller);
    writer.EndElement();
}

HRESULT GetConnectedLibraries(OpenIF* scope, SourceCodeUnit* unit, XMLTextWriter& writer) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (unit == nullptr) {
            component.SetError(kOIMsgNoUnit);
            return OI_E_DOESNTEXIST;
        }
        WriteConnectedLibraries(writer, component, *unit, scope == nullptr || scope->IsDocumentMode());
        return S_OK;
    });
}

HRESULT ReadConnectedLibraries(OIComponent& component, SourceCodeUnit* unit, const px::Node& element,
                               MessageBucket& bucket) {
    std::vector<ConnectionEntry> entries;
    const HRESULT started =
        StartConnectionRead(component, unit, element, "ConnectedLibraries", kOIMsgNoUnit, entries);
    if (FAILED(started))
        return started;
    std::vector<std::unique_ptr<LibraryRef>> fresh;
    for (const ConnectionEntry& entry : entries) {
        if (!IsValidObjectName(entry.name, true)) {
            AddOIMessage(bucket, kOIWarningLevel, "%s is not a valid Library name, name is discarded",
                         entry.name);
            continue;
        }
        if (entry.name.CompareNoCase(unit->GetName()) == 0 || IsSystemLibraryName(entry.name)) {
            AddOIMessage(bucket, kOIWarningLevel, "%s is not valid connection, connection is discarded",
                         entry.name);
            continue;
        }
        auto ref = std::make_unique<LibraryRef>();
        ref->SetName(entry.name);
        ref->SetVersion(entry.version, true);
        ref->SetGUID(entry.guid);
        ref->SetFilePath(entry.filePath);
        fresh.push_back(std::move(ref));
    }
    DeleteAllLibraryRefs(*unit);
    for (std::unique_ptr<LibraryRef>& ref : fresh) {
        // Of several entries with one name the last one stays.
        if (LibraryRef* earlier = unit->FindLibraryReference(ref->GetName()))
            delete earlier;
        unit->InsertLibraryRef(ref.release());
    }
    return FinishLibraryReferenceChange(component, *unit);
}

HRESULT SetConnectedLibraries(OpenIF* scope, SourceCodeUnit* unit, const CString& content,
                              std::u16string* messages) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        const px::Node root = component.ParseOpenIFDocument(content);
        result = root ? ReadConnectedLibraries(component, unit, root, bucket) : component.GetResult();
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}

HRESULT ReplaceConnectedLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& connectedName,
                                const CString& replacingName) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (scope != nullptr)
            scope->SetUnitInWork(unit);
        if (unit == nullptr) {
            component.SetError(kOIMsgNoUnit);
            return OI_E_DOESNTEXIST;
        }
        LibraryUnit* replacing = FindLibraryByName(replacingName);
        if (replacing == nullptr) {
            component.SetError(kOIMsgNoLibrary);
            return OI_E_DOESNTEXIST;
        }
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        if (!IsVersionedName(replacingName)) {
            component.SetError(kOIMsgReplacingWithoutVersion);
            return OI_E_VERSION;
        }
        CString newName = replacingName;
        SplitVersionedName(newName);
        if (!IsValidObjectName(newName, true) || newName.CompareNoCase(unit->GetName()) == 0 ||
            IsSystemLibraryName(newName)) {
            component.SetError(kOIMsgBadLibraryName);
            return OI_E_NAME;
        }
        CString oldName = connectedName;
        if (IsVersionedName(oldName))
            SplitVersionedName(oldName);
        if (oldName.CompareNoCase(newName) != 0 && unit->FindLibraryReference(newName) != nullptr) {
            component.SetError(kOIMsgLibraryExists);
            if (scope != nullptr)
                scope->SetUnitInWork(nullptr);
            return OI_E_ALREADYEXIST;
        }
        LibraryRef* old = unit->FindLibraryReference(oldName);
        if (old == nullptr) {
            component.SetError(kOIMsgNotConnected);
            if (scope != nullptr)
                scope->SetUnitInWork(nullptr);
            return OI_E_DOESNTEXIST;
        }
        // The check sees the unit without the old reference and with the replacing library.
        auto* detached = new LibraryRef(*old);
        delete old;
        LibraryConflictChecker checker;
        checker.Check(unit, replacing);
        if (checker.HasConflicts()) {
            unit->InsertLibraryRef(detached);
            component.SetResult(E_FAIL);
            component.SetMessage(LibraryConflictText(checker, kOIMsgLibraryNotReplaced));
            return OI_E_PATH;
        }
        delete detached;
        if (unit->FindLibraryRefByNameAndVersion(replacing->GetName(), replacing->GetVersion()) == nullptr)
            unit->AddLibraryReference(replacing);
        return FinishLibraryReferenceChange(component, *unit);
    });
}

HRESULT ReadConnectedHardwareLibraries(OIComponent& component, ControlSystem* controller,
                                       const px::Node& element, MessageBucket& bucket) {
    std::vector<ConnectionEntry> entries;
    const HRESULT started = StartConnectionRead(component, controller, element, "ConnectedHardwareLibraries",
                                                kOIMsgNoController, entries);
    if (FAILED(started))
        return started;
    const bool storageForm = component.IsSourceCodeForm();
    std::vector<std::unique_ptr<HWLibraryRef>> fresh;
    for (const ConnectionEntry& entry : entries) {
        if (!IsValidObjectName(entry.name, true)) {
            AddOIMessage(bucket, kOIWarningLevel,
                         "%s is not a valid Hardware Library name, name is discarded", entry.name);
            continue;
        }
        auto ref = std::make_unique<HWLibraryRef>();
        ref->SetName(entry.name);
        ref->SetVersion(entry.version, true);
        ref->SetGUID(entry.guid);
        ref->SetFilePath(entry.filePath);
        if (ref->Resolve() == nullptr && !storageForm) {
            AddOIMessage(bucket, kOIWarningLevel,
                         "%s is not a valid Hardware Library, connection is discarded", entry.name);
            continue;
        }
        fresh.push_back(std::move(ref));
    }
    if (storageForm) {
        while (HWLibraryRef* ref = controller->FirstHWLibraryRef())
            delete ref;
        for (std::unique_ptr<HWLibraryRef>& ref : fresh)
            controller->InsertHWLibraryRef(ref.release());
        return S_OK;
    }
    // Hardware libraries whose types the controller's hardware uses stay connected.
    for (HWLibraryRef* ref = controller->FirstHWLibraryRef(); ref != nullptr;) {
        auto* next = static_cast<HWLibraryRef*>(SuccElem(ref));
        HWLibraryUnit* library = ref->GetTarget() != nullptr ? ref->GetTarget() : ref->Resolve();
        if (library == nullptr || !IsUsedInController(*library, *controller))
            delete ref;
        ref = next;
    }
    for (std::unique_ptr<HWLibraryRef>& ref : fresh) {
        HWLibraryUnit* library = ref->GetTarget();
        ref.reset();
        if (library->IsBasicLibrary())
            continue;
        if (controller->FindHWLibraryRef(library->GetName(), library->GetVersion()) == nullptr)
            controller->AddHWLibraryReference(library);
    }
    CString error;
    const HRESULT written = GetOIUnitStorage().WriteRedefinedHWUnits(controller, error);
    if (FAILED(written)) {
        component.SetResult(E_FAIL);
        component.SetMessage(error);
        return MapStorageError(written);
    }
    ReportOIUnitChange(CurrentProject);
    return S_OK;
}

HRESULT SetConnectedHardwareLibraries(OpenIF* scope, ControlSystem* controller, const CString& content,
                                      std::u16string* messages) {
    return RunOIOperation<OIConnectedHWLibraries>(scope, [&](OIConnectedHWLibraries& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        const px::Node root = component.ParseOpenIFDocument(content);
        result = root ? ReadConnectedHardwareLibraries(component, controller, root, bucket)
                      : component.GetResult();
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}

void SetOIHWLibraryReplacer(OIHWLibraryReplacer replacer) {
    NoteHookSlot("SetOIHWLibraryReplacer", replacer != nullptr);
    gHWLibraryReplacer = replacer;
}

namespace {

// A versioned name with a valid version, and the project's hardware library of it.
HRESULT FindVersionedHWLibrary(OIComponent& component, const CString& text, HWLibraryUnit*& library) {
    library = nullptr;
    if (!IsVersionedName(text))
        return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
    CString name = text;
    const CVersion version = SplitVersionedName(name);
    if (!IsValidVersion(version))
        return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
    library = FindHWLibraryByName(name, version);
    return library != nullptr ? S_OK : FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
}

} // namespace

HRESULT ReplaceConnectedHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                                        const CString& connectedName, const CString& replacingName) {
    return RunOIOperation<OIConnectedHWLibraries>(scope, [&](OIConnectedHWLibraries& component) -> HRESULT {
        if (controller == nullptr)
            return FailUnitOperation(component, kOIMsgNoController, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, controller);
        if (FAILED(result))
            return result;
        HWLibraryUnit* old = nullptr;
        HWLibraryUnit* replacing = nullptr;
        result = FindVersionedHWLibrary(component, connectedName, old);
        if (SUCCEEDED(result))
            result = FindVersionedHWLibrary(component, replacingName, replacing);
        if (FAILED(result))
            return result;
        if (old == replacing)
            return FailUnitOperation(component, kOIMsgHWLibraryConnected, OI_E_ALREADYEXIST);
        if (replacing->IsBasicLibrary() && replacing->GetName().CompareNoCase(old->GetName()) != 0)
            for (HWLibraryRef* ref = controller->FirstHWLibraryRef(); ref != nullptr;
                 ref = static_cast<HWLibraryRef*>(SuccElem(ref))) {
                HWLibraryUnit* target = ref->GetTarget();
                const CString& name = target != nullptr ? target->GetName() : ref->GetName();
                if (name.CompareNoCase(replacing->GetName()) == 0)
                    return FailUnitOperation(component, kOIMsgHWLibraryConnected, OI_E_ALREADYEXIST);
                if (target != nullptr && target->IsBasicLibrary() && name.CompareNoCase(old->GetName()) != 0)
                    return FailUnitOperation(component, kOIMsgOtherBasicLibrary, OI_E_ALREADYEXIST);
            }
        OIHWLibraryReplacer replace =
            gHWLibraryReplacer != nullptr ? gHWLibraryReplacer : ExchangeHWLibraryReference;
        if (!replace(*controller, *old, *replacing))
            return FailUnitOperation(component, kOIMsgHWLibraryNotReplaced, OI_E_DOESNTEXIST);
        CString error;
        const HRESULT written = GetOIUnitStorage().WriteRedefinedHWUnits(controller, error);
        if (FAILED(written))
            return FailUnitStorage(component, written, error);
        ReportOIUnitChange(controller);
        return S_OK;
    });
}
