#include "source/ApplicationLayer/OpenInterface/Operations/oi_execution_order.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

inline constexpr uint32_t kOIMsgTaskInTwoGroups = 21136;
inline constexpr uint32_t kOIMsgOwnTaskAndEmpty = 21137;

struct ExecutionGroup {
    CString task;
    std::vector<CString> names;
};

platform::xml::Node FirstElement(platform::xml::Node node) {
    while (node && node.Type() != platform::xml::NodeType::Element)
        node = node.NextSibling();
    return node;
}

std::vector<ExecutionGroup> ReadExecutionGroups(const platform::xml::Node& root) {
    std::vector<ExecutionGroup> groups;
    for (auto group = FirstElement(root.FirstChild()); group; group = FirstElement(group.NextSibling())) {
        std::string text;
        group.GetAttribute("TaskName", text);
        ExecutionGroup& entry = groups.emplace_back();
        entry.task = CString(text.c_str());
        for (auto item = FirstElement(group.FirstChild()); item; item = FirstElement(item.NextSibling())) {
            item.GetAttribute("Name", text);
            entry.names.emplace_back(text.c_str());
        }
    }
    return groups;
}

// The first refusal of the groups' task names, or an empty text.
CString RefuseTaskNames(const std::vector<ExecutionGroup>& groups, const CString& ownTask) {
    bool empty = false;
    bool own = false;
    CString text;
    for (size_t i = 0; i < groups.size(); ++i) {
        const CString& task = groups[i].task;
        empty = empty || task.IsEmpty();
        own = own || (!ownTask.IsEmpty() && task.CompareNoCase(ownTask.GetString()) == 0);
        if (empty && own) {
            LoadOIText(kOIMsgOwnTaskAndEmpty, text);
            return text.IsEmpty() ? CString(" ") : text;
        }
        for (size_t j = i + 1; j < groups.size(); ++j)
            if (groups[j].task.CompareNoCase(task.GetString()) == 0) {
                LoadOITextWith(kOIMsgTaskInTwoGroups, task, text);
                return text.IsEmpty() ? CString(" ") : text;
            }
    }
    return text;
}

DiagramInst* TakeDiagramByName(POUType& root, const char* ident) {
    for (DiagramInst* d = root.FirstDiagramInst(); d != nullptr; d = static_cast<DiagramInst*>(SuccElem(d)))
        if (IdentEqual(d->OwnIdent(), ident)) {
            TakeOut(d);
            return d;
        }
    return nullptr;
}

// The units of the changed diagrams' types, then the application's order; the end of the operation
// commits them.
HRESULT WriteChanges(OIComponent& component, const std::vector<POUInst*>& changed, FileOrganizationUnit* unit,
                     bool order) {
    HRESULT result = component.BeginOperation(true);
    if (FAILED(result))
        return result;
    OIStoredUnits& stored = GetOIStoredUnits();
    CString text;
    HRESULT failure = S_OK;
    for (POUInst* instance : changed) {
        FileOrganizationUnit* holder = OIUnitOfType(instance->GetType());
        const HRESULT written = holder != nullptr ? stored.WriteStoredUnit(holder, text) : S_OK;
        if (FAILED(written)) {
            failure = OIStorageFailure(component, written, text);
            break;
        }
    }
    if (SUCCEEDED(failure) && order) {
        const HRESULT written = stored.WriteDiagramOrder(unit, text);
        if (FAILED(written))
            failure = MapStorageError(written);
    }
    result = component.EndOperation();
    return FAILED(failure) ? failure : result;
}

HRESULT ApplyExecutionOrder(OIComponent& component, int32_t kind, const CString& applicationName,
                            const CString& content, std::u16string& messages) {
    OIProjectModel& model = GetOIProjectModel();
    SourceCodeUnit* application = model.FindApplicationByName(applicationName);
    auto* root = application != nullptr ? static_cast<POUType*>(model.GetRootModType(application)) : nullptr;
    auto* rootInstance =
        application != nullptr ? static_cast<POUInst*>(model.GetRootMod(application)) : nullptr;
    if (root == nullptr || rootInstance == nullptr) {
        component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
        return OI_E_DOESNTEXIST;
    }
    FileOrganizationUnit* unit = model.AsFileOrganizationUnit(application);
    HRESULT result = component.CheckUnitModifiable(unit, true);
    if (SUCCEEDED(result))
        result = component.CheckReserved(model.GetReservable(unit));
    if (FAILED(result))
        return result;
    platform::xml::Node document = component.ParseOpenIFDocument(content);
    if (!document)
        return component.GetResult();
    if (document.Name() != "ExecutionOrder") {
        component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
        return OI_E_XML;
    }
    const std::vector<ExecutionGroup> groups = ReadExecutionGroups(document);
    const CString ownTask = GetWithTask(*rootInstance);
    const CString refusal = RefuseTaskNames(groups, ownTask);
    if (!refusal.IsEmpty()) {
        component.SetResult(E_FAIL);
        component.SetMessage(refusal);
        return OI_E_XML;
    }

    MessageBucket bucket;
    std::vector<DiagramInst*> ordered;
    std::vector<POUInst*> changed;
    for (const ExecutionGroup& group : groups) {
        for (const CString& name : group.names) {
            char ident[kIdentLength];
            CString trimmed = name;
            trimmed.Trim();
            TextToIdent(ident, trimmed.GetString());
            DiagramInst* diagram = kind == OI_DIAGRAMS ? TakeDiagramByName(*root, ident) : nullptr;
            if (diagram == nullptr) {
                const bool twice = std::any_of(ordered.begin(), ordered.end(), [&](DiagramInst* d) {
                    return IdentEqual(d->OwnIdent(), ident);
                });
                // The names go in as they stand, never as formats.
                const CString text = twice ? "The task connection and execution order of " + name +
                                                 " has already been defined. This setting is ignored."
                                           : name + " was not found in application " + applicationName +
                                                 ". This instance is ignored.";
                bucket.Add(new OITextMessage(kOIWarningLevel, text));
                continue;
            }
            ordered.push_back(diagram);
            const CString present = GetWithTask(*diagram);
            if (group.task.CompareNoCase(present.GetString()) == 0)
                continue;
            if (!ownTask.IsEmpty() && group.task.CompareNoCase(ownTask.GetString()) == 0) {
                if (present.IsEmpty())
                    continue;
                SetWithTaskText(*diagram, "");
            } else {
                SetWithTaskText(*diagram, group.task.GetString());
            }
            changed.push_back(diagram);
        }
    }
    if (kind == OI_DIAGRAMS) {
        while (DiagramInst* rest = root->FirstDiagramInst()) {
            TakeOut(rest);
            ordered.push_back(rest);
        }
        for (DiagramInst* diagram : ordered) {
            root->AppendDiagramInst(diagram);
            diagram->SetHoldingType(root);
        }
    }
    result =
        component.IsSourceCodeForm() ? S_OK : WriteChanges(component, changed, unit, kind == OI_DIAGRAMS);
    ReportChange(root, kChangeEdit);
    messages = OIMessageDocument(bucket, component.GetNamespace());
    return result;
}

} // namespace

HRESULT SetExecutionOrder(OpenIF* scope, int32_t typeOfExecutionInstance, const CString& applicationName,
                          const CString& executionOrderContent, std::u16string* messages) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        return ApplyExecutionOrder(component, typeOfExecutionInstance, applicationName, executionOrderContent,
                                   *messages);
    });
}
