#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"

#include <new>

namespace px = platform::xml;

OIComponent::OIComponent(OpenIF* scope, bool recursive, bool fullContent)
    : m_recursive(recursive), m_fullContent(fullContent), m_scope(scope) {
    if (!LoadOIText(kOIMsgNoError, m_message))
        m_message = "No error message!";
}

OIComponent::~OIComponent() {
    m_document.reset();
    m_scope = nullptr;
}

// ---- Failures ----

bool OIComponent::SetError(uint32_t messageId) {
    return SetErrorCode(E_FAIL, messageId);
}

bool OIComponent::SetErrorCode(HRESULT code, uint32_t messageId) {
    m_result = code;
    CString text;
    if (!LoadOIText(messageId, text))
        return false;
    m_message = text;
    return true;
}

bool OIComponent::SetErrorWithText(HRESULT code, const CString& objectText, uint32_t messageId) {
    m_result = code;
    CString text;
    if (!LoadOIText(messageId, text))
        return false;
    m_message = objectText + text;
    return true;
}

HRESULT OIComponent::TakeError(const OpenIFError& error) {
    m_result = E_FAIL;
    m_message = error.GetMessage();
    return error.GetCode();
}

HRESULT OIComponent::CheckMessagesArgument(const std::u16string* messages) {
    if (messages != nullptr)
        return S_OK;
    SetError(kOIMsgNoMessagesArgument);
    return E_INVALIDARG;
}

// ---- Scope ----

HRESULT OIComponent::BeginOperation(bool transaction) {
    return m_scope != nullptr ? m_scope->BeginOperation(transaction) : E_POINTER;
}

HRESULT OIComponent::EndOperation() {
    return m_scope != nullptr ? m_scope->EndOperation() : E_POINTER;
}

bool OIComponent::IsSourceCodeForm() const {
    return m_scope != nullptr && m_scope->IsSourceCodeForm();
}

bool OIComponent::IsUnitStateOverride() const {
    return m_scope != nullptr && m_scope->IsUnitStateOverride();
}

bool OIComponent::IsProtectionOverride() const {
    return m_scope != nullptr && m_scope->IsProtectionOverride();
}

bool OIComponent::IsUseGuids() const {
    return m_scope != nullptr && m_scope->IsUseGuids();
}

const char* OIComponent::GetNamespace() const {
    return IsSourceCodeForm() ? kOISourceCodeNamespace : kOpenIFNamespace;
}

// ---- Input documents ----

px::Node OIComponent::ParseOpenIFDocument(const CString& text) {
    const char* ns = GetNamespace();
    if (m_document == nullptr) {
        std::shared_ptr<px::SchemaCache> schemas = XMLSchemaHandler::Instance().GetSchemaCache();
        if (schemas == nullptr || !schemas->Has(ns)) {
            SetErrorCode(OI_E_XML, kOIMsgXmlSchema);
            return {};
        }
        try {
            m_document = std::make_unique<px::Document>(ActiveCodePage());
        } catch (const std::bad_alloc&) {
            SetErrorCode(OI_E_XML, kOIMsgXmlDocument);
            return {};
        }
        m_document->SetSchemas(std::move(schemas));
        m_document->SetValidateOnParse(true);
        m_document->SetSchemaDefaults(true);
    }
    if (m_selectionNamespace != ns) {
        m_document->AddSelectionNamespace("tav", ns);
        m_selectionNamespace = ns;
    }
    if (!m_document->LoadXml(text.str())) {
        CString reason;
        LoadOIText(kOIMsgXmlLoad, reason);
        m_result = OI_E_XML;
        m_message = reason + m_document->LastError().reason.c_str();
        return {};
    }
    px::Node root = m_document->DocumentElement();
    if (!root || root.NamespaceUri() != ns) {
        SetErrorCode(OI_E_XML, kOIMsgXmlNamespace);
        return {};
    }
    RemoveComments(root);
    return root;
}

// ---- Checks ----

HRESULT OIComponent::CheckProjectPermission() {
    if (IsSourceCodeForm())
        return S_OK;
    OIProjectModel& model = GetOIProjectModel();
    if (!model.HasAccessControl() || model.UserAllowed(model.GetProject(), 0))
        return S_OK;
    SetError(kOIMsgNoPermission);
    return E_ACCESSDENIED;
}

HRESULT OIComponent::CheckUnitModifiable(FileOrganizationUnit* unit, bool forWrite) {
    return CheckUnitStateAndPermission(unit, true, forWrite);
}

HRESULT OIComponent::CheckUnitReservedForChange(FileOrganizationUnit* unit) {
    return CheckUnitStateAndPermission(unit, false, false);
}

HRESULT OIComponent::CheckUnitStateAndPermission(FileOrganizationUnit* unit, bool protection, bool forWrite) {
    OIProjectModel& model = GetOIProjectModel();
    if (!IsUnitStateOverride()) {
        if (unit == nullptr) {
            SetError(kOIMsgUnitMissing);
            return OI_E_DOESNTEXIST;
        }
        if (!model.IsOpen(unit)) {
            SetError(kOIMsgUnitNotOpen);
            return OI_E_STATE;
        }
    }
    if (protection && !IsSourceCodeForm() && unit != nullptr && model.IsProtectionLocked(unit)) {
        SetError(forWrite ? kOIMsgUnitProtectedWrite : kOIMsgUnitProtectedRead);
        return E_ACCESSDENIED;
    }
    HRESULT result = CheckProjectPermission();
    if (FAILED(result))
        return result;
    if (IsSourceCodeForm())
        return S_OK;
    CString text;
    result = ReserveUnitForChange(unit, text);
    if (FAILED(result)) {
        m_result = E_FAIL;
        m_message = text;
    }
    return result;
}

HRESULT OIComponent::CheckReserved(Reservable* owner) {
    if (owner == nullptr) {
        SetError(kOIMsgNoObject);
        return E_POINTER;
    }
    if (IsSourceCodeForm())
        return S_OK;
    OIProjectModel& model = GetOIProjectModel();
    int32_t environment = model.GetEnvironmentType();
    if (environment != 1 && environment != 2) {
        OIReservationState state = GetOIStorageServices().GetReservationState(owner);
        if (state == OIReservationState::ReservedByMe)
            return S_OK;
        if (state == OIReservationState::NotReserved && !model.IsReadOnlyIfNotReserved())
            return S_OK;
    }
    SetError(kOIMsgNotReserved);
    return OI_E_RESERVATION;
}

HRESULT OIComponent::CheckHWUnitTreeReserved(CCO_HWUnit* unit) {
    if (unit == nullptr) {
        SetError(kOIMsgBadPath);
        return OI_E_PATH;
    }
    OIHardwareModel& hardware = GetOIHardwareModel();
    HRESULT result = CheckReserved(hardware.GetReservationOwner(unit));
    int32_t count = hardware.GetSubUnitCount(unit);
    for (int32_t index = 0; index < count && SUCCEEDED(result); ++index) {
        CCO_HWUnit* child = hardware.GetSubUnit(unit, index);
        if (child != nullptr)
            result = CheckHWUnitTreeReserved(child);
    }
    return result;
}

// ---- Reservation states ----

void OIComponent::UpdateReservationState(FileOrganizationUnit* unit) {
    if (unit == nullptr || IsSourceCodeForm())
        return;
    GetOIStorageServices().RefreshReservationState(unit);
}

void OIComponent::UpdateReservationStates(const std::vector<FileOrganizationUnit*>& units) {
    if (IsSourceCodeForm())
        return;
    std::vector<FileOrganizationUnit*> loaded;
    for (FileOrganizationUnit* unit : units)
        if (unit != nullptr)
            loaded.push_back(unit);
    if (!loaded.empty())
        GetOIStorageServices().RefreshReservationStates(loaded);
}

HRESULT ReserveUnitForChange(FileOrganizationUnit* unit, CString& text) {
    int32_t status = 0;
    if (!GetSysVarBool("EnableReservation", &status))
        return S_OK;
    if (unit == nullptr)
        return E_POINTER;
    OIProjectModel& model = GetOIProjectModel();
    OIStorageServices& storage = GetOIStorageServices();
    model.ClearSystemOperationError();
    model.SetAutomationCallActive(true);
    HRESULT result = S_OK;
    Reservable* owner = model.GetReservable(unit);
    storage.RefreshReservationState(unit);
    if (storage.GetReservationState(owner) == OIReservationState::NotReserved)
        storage.ReserveUnit(unit);
    if (storage.GetReservationState(owner) != OIReservationState::ReservedByMe) {
        LoadOITextWith(kOIMsgReservedBy, storage.GetReservationHolder(owner), text);
        result = E_ACCESSDENIED;
    }
    model.SetAutomationCallActive(false);
    if (model.HasSystemOperationError()) {
        LoadOIText(kOIMsgReservationFailed, text);
        result = E_FAIL;
    }
    return result;
}
