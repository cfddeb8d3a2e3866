#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_tasks.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"

#include <strings.h>

#include <cstdlib>
#include <exception>
#include <string>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgNoController = 21010;
constexpr uint32_t kOIMsgTaskPrefix = 21024;
constexpr uint32_t kOIMsgTaskNotCreated = 21079;
constexpr uint32_t kOIMsgBadTaskName = 20422;
// A loop-check controller runs its normal tasks at 1000 ms at the fastest.
constexpr int32_t kLoopCheckMinimumInterval = 1000;
constexpr int32_t kTaskTypeVMT = 2;

const char* const kTaskSILTexts[] = {"NonSIL", "SIL2", "SIL3"};

// A leading signed decimal as the C library reads it: white space, sign, digits; 0 without digits.
int32_t TaskNumber(const CString& text) {
    return static_cast<int32_t>(std::strtol(text.GetString(), nullptr, 10));
}

FileOrganizationUnit* AsUnit(ControlSystem* controller) {
    return controller;
}

// Whether the controller may be changed by this operation and is reserved where the project asks it.
HRESULT CheckControllerForChange(OIComponent& component, ControlSystem* controller) {
    HRESULT result = component.CheckUnitReservedForChange(AsUnit(controller));
    if (FAILED(result))
        return result;
    return component.CheckReserved(GetOIProjectModel().GetReservable(AsUnit(controller)));
}

// The values of a "Task" element as the document gives them.
OITaskValues ReadTaskValues(const OIComponent& component, const px::Node& root, CString& guidText) {
    OITaskValues values;
    values.intervalTime = TaskNumber(OIAttributeText(root, "IntervalTime"));
    values.priority = TaskNumber(OIAttributeText(root, "Priority"));
    values.offset = TaskNumber(OIAttributeText(root, "Offset"));
    values.outputFirst = strcasecmp(OIAttributeText(root, "OutputUpdate").GetString(), "first") == 0;
    const CString latency = OIAttributeText(root, "LatencySupervision");
    values.latencySupervision = latency == "1" || latency == "true";
    values.latencyPercentage = TaskNumber(OIAttributeText(root, "LatencyPercentage"));
    const CString sil = OIAttributeText(root, "TaskSILLevel");
    if (strcasecmp(sil.GetString(), "SIL2") == 0 || sil == "1")
        values.silLevel = 1;
    else if (strcasecmp(sil.GetString(), "SIL3") == 0)
        values.silLevel = 2;
    const OpenIF* scope = component.GetScope();
    if (component.IsUseGuids())
        guidText = OIAttributeText(root, "Guid");
    if (scope != nullptr && scope->IsVersionInfo()) {
        bool ok = false;
        values.saveDate = CStringToDateAndTime(OIAttributeText(root, "SaveDate"), ok);
        values.changeTime = CStringToDateAndTime(OIAttributeText(root, "ChangeTime"), ok);
    }
    std::string type;
    if (root.GetAttribute("Type", type)) {
        if (strcasecmp(type.c_str(), "Normal") == 0)
            values.type = 1;
        else if (strcasecmp(type.c_str(), "VMT") == 0)
            values.type = kTaskTypeVMT;
    }
    return values;
}

// Applies one "Task" document to the controller's task of that name.
HRESULT ReadTaskDocument(OIComponent& component, const CString& taskName, ControlSystem* controller,
                         const CString& content) {
    if (controller == nullptr || taskName.IsEmpty()) {
        component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        return OI_E_PATH;
    }
    HRESULT result = CheckControllerForChange(component, controller);
    if (FAILED(result))
        return result;
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (root.Name() != "Task") {
            component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
            return OI_E_XML;
        }
        CString guidText;
        OITaskValues values = ReadTaskValues(component, root, guidText);
        OITaskModel& tasks = GetOITaskModel();
        if (!component.IsSourceCodeForm() && IsLoopCheckController(*controller) &&
            values.intervalTime < kLoopCheckMinimumInterval) {
            Task* before = tasks.FindTaskByName(controller, taskName);
            if (before == nullptr || tasks.GetTaskValues(before).type != kTaskTypeVMT)
                values.intervalTime = kLoopCheckMinimumInterval;
        }
        const OpenIF* scope = component.GetScope();
        const bool saveDates = scope != nullptr && scope->IsVersionInfo();
        if (!tasks.SetTaskAttributes(controller, taskName, values, guidText, saveDates,
                                     component.IsSourceCodeForm())) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
    return S_OK;
}

HRESULT SetTaskWorker(OIComponent& component, const CString& taskPath, const CString& content) {
    CStringArray items;
    SplitPathItems(taskPath, items);
    if (items.size() != 2) {
        component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        return OI_E_PATH;
    }
    ControlSystem* controller = GetOIProjectModel().FindControllerByName(items[0]);
    return ReadTaskDocument(component, items[1], controller, content);
}

CString DateText(uint64_t value, bool& ok) {
    ok = false;
    return DateAndTimeToCString(value, ok);
}

} // namespace

void WriteTask(XMLTextWriter& writer, const OIComponent& component, Task* task, bool standalone) {
    OITaskModel& tasks = GetOITaskModel();
    const OITaskValues values = tasks.GetTaskValues(task);
    if (standalone)
        StartOIDocumentElement(writer, component, "Task");
    else
        writer.StartElement("Task");
    writer.AddAttribute("Name", tasks.GetTaskName(task).str());
    writer.AddAttribute("IntervalTime", std::to_string(values.intervalTime));
    writer.AddAttribute("Priority", std::to_string(values.priority));
    writer.AddAttribute("Offset", std::to_string(values.offset));
    writer.AddAttribute("OutputUpdate", values.outputFirst ? "first" : "last");
    writer.AddAttribute("LatencySupervision", values.latencySupervision ? "1" : "0");
    writer.AddAttribute("LatencyPercentage", std::to_string(values.latencyPercentage));
    writer.AddAttribute("TaskSILLevel",
                        values.silLevel >= 0 && values.silLevel < 3 ? kTaskSILTexts[values.silLevel] : "");
    if (component.IsUseGuids())
        writer.AddAttribute("Guid", XMLUtility::GuidToUpperString(values.guid).str());
    const OpenIF* scope = component.GetScope();
    if (scope != nullptr && scope->IsVersionInfo()) {
        writer.AddAttribute("BuildVersion", OIBuildVersionText().str());
        bool ok = false;
        const CString saveDate = DateText(values.saveDate, ok);
        if (ok)
            writer.AddAttribute("SaveDate", saveDate.str());
        const CString changeTime = DateText(values.changeTime, ok);
        if (ok)
            writer.AddAttribute("ChangeTime", changeTime.str());
        writer.AddAttribute("CodePage", std::to_string(ActiveCodePage()));
    }
    if (component.IsSourceCodeForm() && (values.type == 1 || values.type == kTaskTypeVMT))
        writer.AddAttribute("Type", values.type == 1 ? "Normal" : "VMT");
    writer.EndElement();
}

void WriteTasks(XMLTextWriter& writer, const OIComponent& component, const CString& path,
                ControlSystem* controller) {
    OITaskModel& tasks = GetOITaskModel();
    if (path.IsEmpty()) {
        writer.StartElement("Tasks");
        for (Task* task : tasks.GetTasks(controller))
            WriteTask(writer, component, task, false);
        writer.EndElement();
        return;
    }
    Task* task = tasks.FindTaskByName(controller, path);
    if (task == nullptr) {
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgTaskPrefix, path, kOIMsgNotFoundSuffix);
    }
    WriteTask(writer, component, task, false);
}

Task* FindTaskByPath(const CString& path) {
    CStringArray items;
    SplitPathItems(path, items);
    if (items.size() != 2 || items[1].IsEmpty())
        return nullptr;
    ControlSystem* controller = GetOIProjectModel().FindControllerByName(items[0]);
    return controller != nullptr ? GetOITaskModel().FindTaskByName(controller, items[1]) : nullptr;
}

HRESULT GetTask(OpenIF* scope, const CString& taskPath, XMLTextWriter& writer) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        CStringArray items;
        SplitPathItems(taskPath, items);
        Task* task = items.size() == 2 ? FindTaskByPath(taskPath) : nullptr;
        if (task == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        WriteTask(writer, component, task, true);
        return S_OK;
    });
}

HRESULT GetTask(OpenIF* scope, const CString& taskName, ControlSystem* controller, XMLTextWriter& writer) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        // The stored task is a document of its own: its reader asks for the namespace.
        Task* task = controller != nullptr && !taskName.IsEmpty()
                         ? GetOITaskModel().FindTaskByName(controller, taskName)
                         : nullptr;
        if (task != nullptr)
            WriteTask(writer, component, task, true);
        else
            WriteTasks(writer, component, taskName, controller);
        return S_OK;
    });
}

HRESULT GetSystemIdentity(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) -> HRESULT {
        if (controller == nullptr) {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        writer.AppendString(controller->GetSystemIdentity().str());
        return S_OK;
    });
}

HRESULT NewTask(OpenIF* scope, const CString& taskName, ControlSystem* controller, const CString& content) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        if (controller == nullptr) {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        HRESULT result = CheckControllerForChange(component, controller);
        if (FAILED(result))
            return result;
        OITaskModel& tasks = GetOITaskModel();
        if (!tasks.CreateTask(controller, taskName)) {
            component.SetError(kOIMsgTaskNotCreated);
            return E_FAIL;
        }
        if (content.IsEmpty())
            return S_OK;
        result = SetTaskWorker(component, controller->GetName() + "." + taskName, content);
        if (FAILED(result))
            tasks.DeleteTask(controller, taskName);
        return result;
    });
}

HRESULT SetTask(OpenIF* scope, const CString& taskPath, const CString& content) {
    return RunOIOperation<OITask>(
        scope, [&](OITask& component) -> HRESULT { return SetTaskWorker(component, taskPath, content); });
}

HRESULT ReadStoredTask(OpenIF* scope, const CString& taskName, ControlSystem* controller,
                       const CString& content) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        return ReadTaskDocument(component, taskName, controller, content);
    });
}

HRESULT RenameTask(OpenIF* scope, const CString& taskPath, const CString& newTaskName) {
    return RunOIOperation<OITask>(scope, [&](OITask& component) -> HRESULT {
        CStringArray items;
        SplitPathItems(taskPath, items);
        ControlSystem* controller =
            items.size() == 2 ? GetOIProjectModel().FindControllerByName(items[0]) : nullptr;
        if (controller == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        if (!IsValidTaskName(newTaskName)) {
            component.SetErrorCode(OI_E_NAME, kOIMsgBadTaskName);
            return OI_E_NAME;
        }
        OITaskModel& tasks = GetOITaskModel();
        if (tasks.FindTaskByName(controller, newTaskName) != nullptr) {
            component.SetErrorCode(OI_E_ALREADYEXIST, kOIMsgNameInUse);
            return OI_E_ALREADYEXIST;
        }
        HRESULT result = CheckControllerForChange(component, controller);
        if (FAILED(result))
            return result;
        Task* task = tasks.FindTaskByName(controller, items[1]);
        if (task == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        const CString oldName = tasks.GetTaskName(task);
        tasks.RenameTask(controller, task, newTaskName);
        if (OITaskStorageRenamer renamer = GetOITaskStorageRenamer()) {
            CString text;
            result = renamer(task, oldName, text);
            if (FAILED(result)) {
                component.SetResult(E_FAIL);
                component.SetMessage(text);
                return MapStorageError(result);
            }
        }
        return S_OK;
    });
}

HRESULT SetTaskConnection(OpenIF* scope, const CString& objectPath, const CString& taskConnection) {
    return RunOIOperation<OITaskConnection>(scope, [&](OITaskConnection& component) -> HRESULT {
        constexpr uint32_t kOIMsgBadTaskConnection = 21081;
        ObjInst* instance = component.FindInstanceByPath(objectPath, kOIInstAny);
        if (instance == nullptr)
            return component.GetResult();
        ObjType* type = instance->GetType();
        ObjType* owner = instance->GetHoldingType();
        // Where the change is reported and saved: the instance's own type for the single types
        // that stand for themselves, else the type that holds the instance.
        ObjType* reported = owner;
        HRESULT result;
        if (owner != nullptr) {
            if (type != nullptr && (type->IsProgType() || type->IsDiagramType()))
                reported = type;
            if (scope != nullptr) {
                scope->SetObjectInWork(reported);
                scope->SetUnitInWork(nullptr);
            }
            result = component.CheckInstanceModifiable(instance);
        } else {
            reported = type;
            if (scope != nullptr) {
                scope->SetObjectInWork(nullptr);
                scope->SetUnitInWork(
                    type != nullptr ? GetOIProjectModel().AsFileOrganizationUnit(type->GetSourceCodeUnit())
                                    : nullptr);
            }
            result = component.CheckTypeModifiable(type, false);
        }
        if (FAILED(result))
            return result;
        if (!instance->IsPOUInst() || !IsValidTaskConnection(taskConnection)) {
            component.SetError(kOIMsgBadTaskConnection);
            return E_FAIL;
        }
        auto& pou = static_cast<POUInst&>(*instance);
        if (GetWithTask(pou) == taskConnection)
            return S_OK;
        SetWithTaskText(pou, taskConnection.str().c_str());
        if (type != nullptr && type->IsRootModType())
            reported = type;
        ReportChange(reported, 1);
        return S_OK;
    });
}
