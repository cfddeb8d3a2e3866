#include "source/DataLayer/cc_objects/HWUnit/hw_library_visitors.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <tuple>

namespace CC_Objects {

namespace {

constexpr const char* kLibraryVisitorSource = "CCO_IHWUnit_Visitors";
constexpr uint32_t kBasicRackType = 37761800;
constexpr uint32_t kOlderModuleType = 21495809;
constexpr uint32_t kNewerModuleType = 21495810;

void AppendUnit(HWUnitList* list, IHWUnit* unit) {
    if (list != nullptr)
        list->push_back(unit);
}

CString IdentifierText(IHWUnit* unit) {
    CString text;
    if (HWTypeIdentifier* identifier = unit->GetHWTypeIdentifier())
        identifier->ToString(text, false);
    return text;
}

} // namespace

uint32_t TypeNumberOf(IHWTypeInfo* type) {
    if (type == nullptr)
        return 0;
    HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(type);
    return identifier != nullptr && identifier->GetGuidValue() == GUID_NULL ? identifier->GetIntValue() : 0;
}

bool VersionIsBelow(int32_t major, int32_t minor, int32_t build, int32_t otherMajor, int32_t otherMinor,
                    int32_t otherBuild) {
    return std::tie(major, minor, build) < std::tie(otherMajor, otherMinor, otherBuild);
}

bool ConnectToHWTypeVisitor::Visit(IHWUnit* unit) {
    if (!unit->HasUndefinedType())
        return true;
    IHWTypeInfo* type = HWTypeInfoModel().FindHWTypeInfo(m_pLibrary, IdentifierText(unit));
    if (type != nullptr) {
        unit->SetHWTypeRef(type);
        AppendUnit(m_pConnected, unit);
    } else {
        AppendUnit(m_pUnconnected, unit);
    }
    return true;
}

void ReplaceHWTypeVisitor::AdjustBasicLibraryKey(IHWUnit* unit, CString& key) {
    IHWUnit* parent = nullptr;
    if (unit->GetParentUnit(&parent) != 0 || parent == nullptr ||
        TypeNumberOf(parent->GetHWTypeInfo()) != kBasicRackType)
        return;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    HWTypeInfoModel().GetLibraryVersion(m_pNewLibrary, major, minor, build);
    uint32_t replacement = 0;
    if (!VersionIsBelow(major, minor, build, 6, 1, 0) && key == "21495809")
        replacement = kNewerModuleType;
    else if (VersionIsBelow(major, minor, build, 6, 0, 0) && key == "21495810")
        replacement = kOlderModuleType;
    if (replacement == 0)
        return;
    const HWTypeIdentifier identifier(replacement);
    unit->SetHWTypeIdentifier(identifier);
    identifier.ToString(key, false);
}

bool ReplaceHWTypeVisitor::Visit(IHWUnit* unit) {
    IHWTypeInfoModel& model = HWTypeInfoModel();
    const GUID oldLibrary = model.GetLibraryGUID(m_pOldLibrary);
    IHWTypeInfo* type = unit->GetHWTypeInfo();
    if (type == nullptr) {
        SetError(unit, 1000, "Failed to fetch HWTypeInfo", __LINE__, kLibraryVisitorSource);
        return false;
    }
    GUID library{};
    type->GetLibraryGUID(library);
    const bool undefined = type->IsUndefinedType();
    if (library != oldLibrary && !undefined)
        return true;
    CString key;
    if (undefined)
        key = IdentifierText(unit);
    else
        CHWDUnitInfo::GetInstance()->GetHWUnitIDText(type, key);
    if (model.IsBasicHWLibrary(m_pNewLibrary))
        AdjustBasicLibraryKey(unit, key);
    if (IHWTypeInfo* found = model.FindHWTypeInfo(m_pNewLibrary, key)) {
        unit->SetHWTypeRef(found);
        AppendUnit(undefined ? m_pNewlyBound : m_pRebound, unit);
    } else {
        if (!undefined)
            unit->LinkToUndefinedHWTypeInfo();
        AppendUnit(m_pNotFound, unit);
    }
    unit->MarkChangedAlias();
    return true;
}

} // namespace CC_Objects
