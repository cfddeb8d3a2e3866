#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <strings.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace px = platform::xml;

constexpr const char* kSILTexts[] = {"NonSIL", "SIL2", "SIL3"};

// A schema boolean: "true"/"1" or "false"/"0"; none for another text.
std::optional<bool> SchemaBoolean(const std::string& text) {
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

} // namespace

CString SILLevelText(int32_t level) {
    constexpr const char* kKinds[] = {"None", "ClientSIL3", "ServerSIL3"};
    return level >= 0 && level < 3 ? kKinds[level] : "";
}

void WriteSILAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType& type) {
    if (IsReducedForm(component))
        return;
    const int32_t level = type.GetSILLevel();
    writer.AddAttribute("SILLevel", level >= 0 && level < 3 ? kSILTexts[level] : kSILTexts[0]);
    if (!type.IsRootModType() && !type.IsProgType())
        writer.AddAttribute("RestrictedSIL", OIRestrictedSIL(type) ? "1" : "0");
}

void WriteReservedByFunction(XMLTextWriter& writer, const OIComponent& component, const ObjType& type) {
    if (!IsReducedForm(component) && !type.GetLockText().IsEmpty())
        writer.AddAttribute("ReservedByFunction", type.GetLockText().str());
}

void ReadSaveDate(const OIComponent& component, const px::Node& node, ObjType& type) {
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || !scope->IsVersionInfo())
        return;
    bool ok = false;
    const uint64_t date = CStringToDateAndTime(OIAttributeText(node, "SaveDate"), ok);
    if (ok)
        type.SetSaveDate(date);
}

void ReadReservedByFunction(const px::Node& node, ObjType& type) {
    type.SetLockText(OIAttributeText(node, "ReservedByFunction"));
}

CString OIBuildVersionText() {
    const CBuildVersion build;
    return CString((std::to_string(build.GetNumber(0)) + "." + std::to_string(build.GetNumber(1)) + "." +
                    std::to_string(build.GetNumber(2)) + "." + std::to_string(build.GetNumber(3)))
                       .c_str());
}

void WriteVersionInfoAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType* type) {
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || !scope->IsVersionInfo() || IsReducedForm(component))
        return;
    writer.AddAttribute("BuildVersion", OIBuildVersionText().str());
    if (type != nullptr && type->GetSaveDate() != 0) {
        bool ok = false;
        const CString date = DateAndTimeToCString(type->GetSaveDate(), ok);
        if (ok)
            writer.AddAttribute("SaveDate", date.str());
    }
    writer.AddAttribute("CodePage", std::to_string(ActiveCodePage()));
}

void WriteReservationState(XMLTextWriter& writer, const OIComponent& component, Reservable* owner) {
    if (component.IsSourceCodeForm())
        return;
    const OIReservationState state = owner != nullptr ? GetOIStorageServices().GetReservationState(owner)
                                                      : OIReservationState::NotReserved;
    writer.AddAttribute("ReservationState", state == OIReservationState::ReservedByMe      ? "ReservedByMe"
                                            : state == OIReservationState::ReservedByOther ? "ReservedByOther"
                                                                                           : "NotReserved");
}

void ReadSILLevel(const OIComponent& component, const px::Node& node, ObjType& type) {
    const CString text = OIAttributeText(node, "SILLevel");
    for (int32_t level = 0; level < 3; ++level)
        if (strcasecmp(text.GetString(), kSILTexts[level]) == 0)
            type.SetSILLevel(level);
    const OpenIF* scope = component.GetScope();
    const bool copyMode = scope != nullptr && scope->IsCopyMode();
    if ((!component.IsSourceCodeForm() && !copyMode) || type.IsRootModType() || type.IsProgType())
        return;
    std::string restricted;
    if (!node.GetAttribute("RestrictedSIL", restricted)) {
        OISetRestrictedSIL(type, false);
        return;
    }
    const std::optional<bool> value = SchemaBoolean(restricted);
    if (!value)
        throw std::invalid_argument("RestrictedSIL is no boolean: " + restricted);
    OISetRestrictedSIL(type, *value);
}

void ReadSimulationMark(const px::Node& node, POUType& type) {
    std::string text;
    if (node.GetAttribute("SimulationMark", text))
        type.SetSimulationFlag(text == "1" || text == "true");
}

void ReadSafetyType(const px::Node& node, ObjInst& inst) {
    inst.SetForceLevel(ForceLevelFromText(OIAttributeText(node, "SafetyType")));
}

bool ReadPOUFlagAttributes(const OIComponent& component, const px::Node& node, POUType& type,
                           bool aspectFallback) {
    const OpenIF* scope = component.GetScope();
    const bool storage = component.IsSourceCodeForm();
    const bool storageOrCopy = storage || (scope != nullptr && scope->IsCopyMode());
    uint32_t flags = type.GetPOUFlags();
    auto apply = [&flags](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    std::string text;
    // Bit 1: the schema's default counts as absent in the storage's form, where the caller knows better.
    if (storage && !node.IsAttributeSpecified("InstantiateAsAspectObject")) {
        apply(0x02, aspectFallback);
    } else if (node.GetAttribute("InstantiateAsAspectObject", text)) {
        const std::optional<bool> value = SchemaBoolean(text);
        if (!value)
            return false;
        apply(0x02, *value);
    } else {
        apply(0x02, false);
    }
    if (storageOrCopy) {
        for (auto [name, bit] :
             {std::pair{"CreateEventAspect", 0x08u}, std::pair{"CreateSimpleEventAspect", 0x10u},
              std::pair{"GetBatchObjectData", 0x20u}}) {
            if (!node.GetAttribute(name, text))
                continue;
            const std::optional<bool> value = SchemaBoolean(text);
            if (!value)
                return false;
            apply(bit, *value);
        }
    }
    type.SetPOUFlags(flags);
    return true;
}
