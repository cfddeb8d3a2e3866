#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Declarations/member_builder.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"

#include <string>

namespace {

namespace px = platform::xml;

// A boolean attribute; the schema's default when the document does not carry it.
bool InstanceFlag(const px::Node& node, const char* name, bool fallback) {
    std::string text;
    if (!node.GetAttribute(name, text))
        return fallback;
    return text == "1" || text == "true";
}

// In a list the identity comes from the document only under "Use Guids".
CString ListGuidText(const OIComponent& component, const px::Node& child, const char* name) {
    return component.IsUseGuids() ? OIAttributeText(child, name) : CString();
}

// Without "Use Guids" a function block that replaces one of the same name and type (case ignored)
// keeps its identity.
void KeepReplacedIdentity(const POUType& owner, POUInst& inst) {
    const CString type = inst.GetTypeRefName();
    for (const FBInst* old = owner.FirstFBInst(); old != nullptr;
         old = static_cast<const FBInst*>(SuccElem(old)))
        if (IdentsEqual(old->OwnIdent(), inst.OwnIdent(), false) &&
            old->GetTypeRefName().CompareNoCase(type) == 0) {
            inst.SetInstGUID(old->GetInstGUID());
            return;
        }
}

void ReadReusableModule(OIComponent& component, const px::Node& child, OIContentBuilder& builder,
                        int32_t position) {
    DeclarationRow row = OIInstanceRow(child);
    CString graphics;
    const px::Node connections = WalkOIModuleChildren(child, false, graphics, row.description);
    HeapObj* made = builder.Create(kDeclCMInstance, MemberList::CMInsts, row, position);
    if (made == nullptr)
        return;
    auto& inst = static_cast<CMInst&>(*static_cast<ObjInst*>(made));
    ApplyOIInstanceGuid(inst, ListGuidText(component, child, "Guid"));
    ApplyOITaskConnection(builder.IsStorageForm(), inst, row.task);
    ApplyOIPlacementFlags(inst, row.options[0], row.options[1]);
    ReadVisibilityInGraphics(inst, OIAttributeText(child, "VisibilityInGraphics"));
    ReadTypeGuid(child, inst);
    // The instance's picture and its placement belong to the diagram editor, which is not there
    // yet: the graphics text and "GraphPos" have nothing to go to.
    ReadCMConnections(connections, inst, builder.Bucket());
}

// A single control module meets the owner's single type of its type GUID while that has at most one
// instance; otherwise it comes with a new, empty single type, named like the instance.
void ReadSingleModule(OIComponent& component, const px::Node& child, OIContentBuilder& builder) {
    POUType& owner = builder.Owner();
    if (owner.IsFBType())
        return;
    const CString typeGuidText = OIAttributeText(child, "TypeGuid");
    ObjType* shared = nullptr;
    GUID typeGuid{};
    if (owner.IsCMType() && !typeGuidText.IsEmpty() && GuidFromString(typeGuidText.str(), &typeGuid))
        shared = static_cast<CMType&>(owner).FindSingleModTypeByGUID(typeGuid);
    MemberBuilder maker(&owner, MemberBuilderOptions(), builder.Bucket());
    CMInst* inst = maker.AddCMInstanceByTypeGuid(OIAttributeText(child, "Name"), typeGuidText,
                                                 component.IsUseGuids(), !builder.IsStorageForm());
    if (inst == nullptr)
        return;
    TakeOut(inst);
    if (ObjType* single = inst->GetSingleType(); single != nullptr && single != shared)
        single->SetIdent(inst->OwnIdent());
    builder.Append(MemberList::CMInsts, inst);
    MessageBucket unused;
    ReadSingleControlModuleInstance(component, child, *inst,
                                    builder.Bucket() != nullptr ? *builder.Bucket() : unused);
}

} // namespace

// Name, type, task connection, levels and the two placement flags of an instance element.
DeclarationRow OIInstanceRow(const px::Node& child) {
    DeclarationRow row;
    row.name = OIAttributeText(child, "Name");
    row.type = OIAttributeText(child, "Type");
    row.task = OIAttributeText(child, "TaskConnection");
    row.accessLevel = OIAttributeText(child, "AccessLevel");
    row.force = OIAttributeText(child, "SafetyType");
    row.options[0] = InstanceFlag(child, "AspectObject", true) ? 1 : 0;
    row.options[1] = InstanceFlag(child, "ExposePropertiesInParent", false) ? 1 : 0;
    return row;
}

// The document states the instance's own aspect-object flag: it is not taken from the type at
// binding.
void ApplyOIPlacementFlags(POUInst& inst, uint8_t aspectObject, uint8_t exposeProperties) {
    inst.SetInstFlag(0, aspectObject);
    inst.SetInstFlag(1, 0);
    inst.SetInstFlag(2, exposeProperties);
}

void ApplyOIInstanceGuid(POUInst& inst, const CString& text) {
    GUID guid{};
    if (!text.IsEmpty() && GuidFromString(text.str(), &guid))
        inst.SetInstGUID(guid);
}

// The storage's text stands as it is; elsewhere only a valid connection (the empty one too) replaces
// the instance's.
void ApplyOITaskConnection(bool storageForm, POUInst& inst, const CString& task) {
    if (storageForm || IsValidTaskConnection(task))
        SetWithTaskText(inst, task.str().c_str());
}

void SetOIInstanceDescription(POUInst& inst, const CString& text) {
    SuperStr description = nullptr;
    if (!text.IsEmpty())
        CStringToSuperString(text, &description);
    inst.SetDescription(description);
}

// The text of the first child element (line feeds completed), empty without one.
CString OIFirstChildElementText(const px::Node& element) {
    CString text;
    if (px::Node first = FirstChildElement(element))
        GetElementText(text, first);
    return text;
}

px::Node WalkOIModuleChildren(const px::Node& element, bool completeLineFeeds, CString& graphics,
                              CString& description) {
    px::Node connections;
    px::Node cursor = FirstChildElement(element);
    if (cursor && cursor.Name() == "CMInstGraphics") {
        GetElementText(graphics, cursor);
        cursor = NextElementSibling(cursor);
    }
    if (cursor && cursor.Name() == "CMConnections") {
        connections = cursor;
        cursor = NextElementSibling(cursor);
    }
    if (cursor && cursor.Name() == "Description") {
        if (completeLineFeeds) {
            GetElementText(description, cursor);
        } else {
            description = CString(ElementOwnText(cursor).c_str());
        }
        description.Trim();
    }
    // "GraphPos" would follow: the placement belongs to the instance's picture, which the diagram
    // editor keeps.
    return connections;
}

void ReadFunctionBlocks(OIComponent& component, const px::Node& element, OIContentBuilder& builder) {
    if (!builder.Owner().HasMemberList(MemberList::FBInsts))
        return;
    builder.StartList(MemberList::FBInsts);
    int32_t position = 1;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child), ++position) {
        const DeclarationRow row = OIInstanceRow(child);
        HeapObj* made = builder.Create(kDeclFBInstance, MemberList::FBInsts, row, position);
        if (made == nullptr)
            continue;
        auto& inst = static_cast<POUInst&>(*static_cast<ObjInst*>(made));
        if (component.IsUseGuids())
            ApplyOIInstanceGuid(inst, OIAttributeText(child, "Guid"));
        else
            KeepReplacedIdentity(builder.Owner(), inst);
        ApplyOITaskConnection(builder.IsStorageForm(), inst, row.task);
        ApplyOIPlacementFlags(inst, row.options[0], row.options[1]);
        SetOIInstanceDescription(inst, OIFirstChildElementText(child));
        ReadTypeGuid(child, inst);
    }
}

void ReadControlModules(OIComponent& component, const px::Node& element, OIContentBuilder& builder) {
    if (!builder.Owner().HasMemberList(MemberList::CMInsts))
        return;
    builder.StartList(MemberList::CMInsts);
    int32_t position = 1;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child), ++position) {
        if (child.Name() == "ControlModule")
            ReadReusableModule(component, child, builder, position);
        else
            ReadSingleModule(component, child, builder);
    }
}

void ReadDiagramInstances(OIComponent& component, const px::Node& element, OIContentBuilder& builder) {
    if (!builder.Owner().HasMemberList(MemberList::DiagramInsts))
        return;
    builder.StartList(MemberList::DiagramInsts);
    int32_t position = 1;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child), ++position) {
        DeclarationRow row = OIInstanceRow(child);
        row.task = CString();
        HeapObj* made = builder.Create(kDeclDiagramInstance, MemberList::DiagramInsts, row, position);
        if (made == nullptr)
            continue;
        auto& inst = static_cast<POUInst&>(*static_cast<ObjInst*>(made));
        ApplyOIInstanceGuid(inst, ListGuidText(component, child, "Guid"));
        ApplyOIPlacementFlags(inst, row.options[0], row.options[1]);
        SetOIInstanceDescription(inst, OIFirstChildElementText(child));
        ReadTypeGuid(child, inst);
    }
}

void ReadFunctionBlockList(OIComponent& component, const px::Node& element, POUType& owner,
                           MessageBucket& bucket) {
    OIContentBuilder builder(owner, component.IsSourceCodeForm(), &bucket);
    ReadFunctionBlocks(component, element, builder);
    builder.Commit();
}

void ReadControlModuleList(OIComponent& component, const px::Node& element, POUType& owner,
                           MessageBucket& bucket) {
    OIContentBuilder builder(owner, component.IsSourceCodeForm(), &bucket);
    ReadControlModules(component, element, builder);
    builder.Commit();
}

void ReadDiagramInstanceList(OIComponent& component, const px::Node& element, POUType& owner,
                             MessageBucket& bucket) {
    OIContentBuilder builder(owner, component.IsSourceCodeForm(), &bucket);
    ReadDiagramInstances(component, element, builder);
    builder.Commit();
}

void ReadSingleControlModuleInstance(OIComponent& component, const px::Node& element, CMInst& instance,
                                     MessageBucket& bucket) {
    ApplyOITaskConnection(component.IsSourceCodeForm(), instance, OIAttributeText(element, "TaskConnection"));
    ReadVisibilityInGraphics(instance, OIAttributeText(element, "VisibilityInGraphics"));
    instance.SetAccessLevel(AccessLevelFromText(OIAttributeText(element, "AccessLevel")));
    instance.SetForceLevel(ForceLevelFromText(OIAttributeText(element, "SafetyType")));
    ApplyOIInstanceGuid(instance, ListGuidText(component, element, "InstGuid"));
    ApplyOIPlacementFlags(instance, 1, 0);
    // The children are found by name wherever they stand.
    px::Node connections;
    px::Node description;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        const std::string name = child.Name();
        if (name == "CMConnections" && !connections)
            connections = child;
        else if (name == "Description" && !description)
            description = child;
    }
    CString text;
    if (description) {
        GetElementText(text, description);
        text.Trim();
    }
    SetOIInstanceDescription(instance, text);
    ReadCMConnections(connections, instance, &bucket);
}

void ReadCMConnections(const px::Node& element, CMInst& instance, MessageBucket* bucket) {
    MemberBuilder record(instance.GetHoldingType(), MemberBuilderOptions(), bucket);
    record.SetCurrentCMInstance(&instance);
    if (element)
        for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child))
            AddParAliasFromText(record, OIAttributeText(child, "Name"),
                                OIAttributeText(child, "ActualParameter"));
    InstallReadParAliases(record);
}

void RegisterOIInstanceListReaders() {
    SetOIInstanceListReader(OIInstanceList::FunctionBlocks, ReadFunctionBlockList);
    SetOIInstanceListReader(OIInstanceList::ControlModules, ReadControlModuleList);
    SetOIInstanceListReader(OIInstanceList::DiagramInstances, ReadDiagramInstanceList);
    SetOISingleModuleInstanceReader(ReadSingleControlModuleInstance);
}
