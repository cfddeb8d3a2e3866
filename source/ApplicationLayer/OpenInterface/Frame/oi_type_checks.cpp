// The checks of OIComponent that decide whether a type, an instance or a signal may be changed, and
// the password check of protected types read by the storage.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "platform/xml/xml.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

// For a single type, the type that holds its instance; null for reusable types.
ObjType* OwnerType(const ObjType* type) {
    if (type->IsReusable())
        return nullptr;
    ObjInst* instance = type->GetSingleInstance();
    return instance != nullptr ? instance->GetHoldingType() : nullptr;
}

} // namespace

HRESULT OIComponent::CheckTypeModifiable(ObjType* type, bool forWrite) {
    OIProjectModel& model = GetOIProjectModel();
    if (type != nullptr && !IsProtectionOverride() && model.IsProtectedAndNotOverridden(type)) {
        SetError(forWrite ? kOIMsgTypeProtectedWrite : kOIMsgTypeProtectedRead);
        return E_ACCESSDENIED;
    }
    SourceCodeUnit* unit = type != nullptr ? type->GetSourceCodeUnit() : nullptr;
    return CheckUnitModifiable(unit != nullptr ? model.AsFileOrganizationUnit(unit) : nullptr, forWrite);
}

HRESULT OIComponent::CheckInstanceModifiable(ObjInst* instance) {
    return CheckTypeModifiable(instance != nullptr ? instance->GetHoldingType() : nullptr, true);
}

HRESULT OIComponent::CheckSignalModifiable(Signal* signal) {
    return CheckTypeModifiable(signal != nullptr ? signal->GetHoldingType() : nullptr, true);
}

HRESULT OIComponent::CheckEncryptedPassword(ObjType* type, const platform::xml::Node& element) {
    if (!IsSourceCodeForm() || type == nullptr)
        return S_OK;
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr)
        return S_OK;
    std::string password;
    if (!element.GetAttribute("EncPassword", password))
        throw OpenIFError(E_POINTER, kOIMsgNoError);
    if (!element.IsAttributeSpecified("EncPassword"))
        return S_OK;
    if (CString(password) == GetOIProjectModel().GetProtectionText(unit))
        return S_OK;
    const GUID& inserted = GetInsertedObjectGuid();
    if (type->GUIDRef() == inserted)
        return S_OK;
    if (type->IsSingleModType()) {
        for (ObjType* owner = OwnerType(type); owner != nullptr; owner = OwnerType(owner))
            if (owner->GUIDRef() == inserted)
                return S_OK;
    }
    m_result = E_FAIL;
    return OI_E_DECRYPTION;
}
