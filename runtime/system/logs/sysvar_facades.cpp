#include "runtime/system/logs/sysvar_facades.h"

#include "platform/os/file_system.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/logs/system_variables.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace os = platform::os;

namespace {

bool (*gStateFlagQuery)() = nullptr;
std::string gPHLogFilePath;

int32_t DefinedStatus(const void* value) {
    return value != nullptr ? kSysVarOk : kSysVarCannotCreate;
}

// Every slot answers E_FAIL without a status to report into; otherwise its body runs and it answers S_OK.
template <typename Body> HRESULT WithStatus(int32_t* status, Body body) {
    if (status == nullptr) {
        return E_FAIL;
    }
    body();
    return S_OK;
}

// The same for a slot whose handle or out-argument comes from the plug-in: a bad one is only reported.
template <typename Body> HRESULT WithValidArgs(bool valid, int32_t* status, Body body) {
    return WithStatus(status, [&] {
        if (valid) {
            body();
        } else {
            *status = kSysVarBadHandle;
        }
    });
}

std::string ClippedDefault(const char* deflt) {
    std::string text = deflt != nullptr ? deflt : "";
    text.resize(std::min<size_t>(text.size(), kSysVarStringLength));
    return text;
}

const char* TextOf(const pString value) {
    return value != nullptr ? StringTextPtr(value) : nullptr;
}

// A handle from outside is only trusted when it is one of the store's records.
bool IsStoreHandle(const SystemVariable* handle) {
    if (handle == nullptr) {
        return false;
    }
    for (SystemVariable* var = FirstSysVar(); var != nullptr; var = NextSysVar(var)) {
        if (var == handle) {
            return ElemType(var) == vSystemVariable;
        }
    }
    return false;
}

void PreparePHLogFilePath() {
    gPHLogFilePath.clear();
    const char* logs = GetEnvRef("LogFilesDir");
    if (logs == nullptr || logs[0] == '\0') {
        return;
    }
    std::string folder = logs;
    if (!folder.empty() && !os::IsPathSeparator(folder.back())) {
        folder += '/';
    }
    folder += "PH/";
    if (folder.size() >= 260 || os::CreateDirectories(os::NativePath(folder)) != os::kErrorSuccess) {
        return;
    }
    gPHLogFilePath = folder;
}

} // namespace

void* CSystemUtilities_CallbackFacade::operator new(std::size_t size) {
    return ::NewElem(0, static_cast<uint32_t>(size), 0, vCSystemUtilitiesCbF);
}

void CSystemUtilities_CallbackFacade::operator delete(void* facade) {
    if (facade != nullptr) {
        ::FreeElem(&facade);
    }
}

// ---------------------------------------------------------------------------------------------------
// By name

HRESULT CSystemUtilities_CallbackFacade::DefineBool(const char* name, uint8_t deflt, int32_t* status) {
    return WithStatus(status,
                      [&] { *status = DefinedStatus(DefineSysVarBool(name, deflt != 0, nullptr, true)); });
}

HRESULT CSystemUtilities_CallbackFacade::DefineInt(const char* name, int32_t deflt, int32_t minimum,
                                                   int32_t maximum, int32_t* status) {
    return WithStatus(status, [&] {
        *status = DefinedStatus(DefineSysVarInt(name, deflt, minimum, maximum, nullptr, true));
    });
}

HRESULT CSystemUtilities_CallbackFacade::DefineReal(const char* name, float deflt, float minimum,
                                                    float maximum, int32_t* status) {
    return WithStatus(status, [&] {
        *status = DefinedStatus(DefineSysVarReal(name, deflt, minimum, maximum, nullptr, true));
    });
}

HRESULT CSystemUtilities_CallbackFacade::DefineString(const char* name, const char* deflt, int32_t* status) {
    return WithStatus(status, [&] {
        pStringHolder value(ClippedDefault(deflt).c_str());
        *status = DefinedStatus(DefineSysVarString(name, value.Get(), nullptr, true));
    });
}

HRESULT CSystemUtilities_CallbackFacade::Available(int32_t, int32_t* status) {
    return WithStatus(status, [&] { *status = kSysVarOk; });
}

HRESULT CSystemUtilities_CallbackFacade::SetBool(const char* name, uint8_t value, int32_t* status) {
    return WithStatus(status, [&] { SetSysVarBool(name, value != 0, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetInt(const char* name, int32_t value, int32_t* status) {
    return WithStatus(status, [&] { SetSysVarValue(name, value, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetReal(const char* name, float value, int32_t* status) {
    return WithStatus(status, [&] { SetSysVarReal(name, value, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetString(const char* name, const char* text, int32_t* status) {
    return WithStatus(status, [&] { SetSysVarString(name, text, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetBool(const char* name, uint8_t* value, int32_t* status) {
    return WithValidArgs(value != nullptr, status, [&] { *value = GetSysVarBool(name, status) ? 1 : 0; });
}

HRESULT CSystemUtilities_CallbackFacade::GetInt(const char* name, int32_t* value, int32_t* status) {
    return WithValidArgs(value != nullptr, status, [&] { *value = GetSysVarInt(name, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetReal(const char* name, float* value, int32_t* status) {
    return WithValidArgs(value != nullptr, status, [&] { *value = GetSysVarReal(name, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetString(const char* name, const char** text, int32_t* status) {
    return WithValidArgs(text != nullptr, status, [&] { *text = TextOf(GetSysVarString(name, status)); });
}

HRESULT CSystemUtilities_CallbackFacade::LogText(const char* text) {
    mPrint(0, "%s", text != nullptr ? text : "");
    return S_OK;
}

HRESULT CSystemUtilities_CallbackFacade::ReportError(int32_t errorClass, int32_t severity, const char* text,
                                                     int32_t* status) {
    return WithStatus(status, [&] {
        // The handler checks class and severity itself; severity 5 ends the process there.
        if (errorClass >= 1 && errorClass <= 3 && severity >= 1 && severity <= 5) {
            ErrorHandlerText(errorClass, severity, text != nullptr ? text : "", 5);
        }
        *status = 0;
    });
}

// ---------------------------------------------------------------------------------------------------
// By handle

HRESULT CSystemUtilities_CallbackFacade::GetHandle(const char* name, SystemVariable** handle,
                                                   int32_t* status) {
    return WithValidArgs(handle != nullptr, status, [&] {
        *handle = FindSysVar(name);
        *status = *handle != nullptr ? kSysVarOk : kSysVarNotFound;
    });
}

HRESULT CSystemUtilities_CallbackFacade::DefineBool(const char* name, uint8_t deflt, SystemVariable** handle,
                                                    int32_t* status) {
    return WithStatus(
        status, [&] { *status = DefinedStatus(DefineSysVarBool(name, deflt != 0, nullptr, true, handle)); });
}

HRESULT CSystemUtilities_CallbackFacade::DefineInt(const char* name, int32_t deflt, int32_t minimum,
                                                   int32_t maximum, SystemVariable** handle,
                                                   int32_t* status) {
    return WithStatus(status, [&] {
        *status = DefinedStatus(DefineSysVarInt(name, deflt, minimum, maximum, nullptr, true, handle));
    });
}

HRESULT CSystemUtilities_CallbackFacade::DefineReal(const char* name, float deflt, float minimum,
                                                    float maximum, SystemVariable** handle, int32_t* status) {
    return WithStatus(status, [&] {
        *status = DefinedStatus(DefineSysVarReal(name, deflt, minimum, maximum, nullptr, true, handle));
    });
}

HRESULT CSystemUtilities_CallbackFacade::DefineString(const char* name, const char* deflt,
                                                      SystemVariable** handle, int32_t* status) {
    return WithStatus(status, [&] {
        pStringHolder value(ClippedDefault(deflt).c_str());
        *status = DefinedStatus(DefineSysVarString(name, value.Get(), nullptr, true, handle));
    });
}

HRESULT CSystemUtilities_CallbackFacade::SetBool(SystemVariable* handle, uint8_t value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle), status,
                         [&] { SetSysVarBoolByHandle(handle, value != 0, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetInt(SystemVariable* handle, int32_t value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle), status, [&] { SetSysVarIntByHandle(handle, value, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetReal(SystemVariable* handle, float value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle), status,
                         [&] { SetSysVarRealByHandle(handle, value, status); });
}

HRESULT CSystemUtilities_CallbackFacade::SetString(SystemVariable* handle, const char* text,
                                                   int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle), status,
                         [&] { SetSysVarStringByHandle(handle, text, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetBool(SystemVariable* handle, uint8_t* value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle) && value != nullptr, status,
                         [&] { *value = GetSysVarBoolByHandle(handle, status) ? 1 : 0; });
}

HRESULT CSystemUtilities_CallbackFacade::GetInt(SystemVariable* handle, int32_t* value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle) && value != nullptr, status,
                         [&] { *value = GetSysVarIntByHandle(handle, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetReal(SystemVariable* handle, float* value, int32_t* status) {
    return WithValidArgs(IsStoreHandle(handle) && value != nullptr, status,
                         [&] { *value = GetSysVarRealByHandle(handle, status); });
}

HRESULT CSystemUtilities_CallbackFacade::GetString(SystemVariable* handle, const char** text,
                                                   int32_t* status) {
    if (text != nullptr && status != nullptr && !IsStoreHandle(handle)) {
        *text = nullptr;
    }
    return WithValidArgs(IsStoreHandle(handle) && text != nullptr, status,
                         [&] { *text = TextOf(GetSysVarStringByHandle(handle, status)); });
}

HRESULT CSystemUtilities_CallbackFacade::Log(int32_t level, const char* format, ...) {
    if (level < 0 || level > 2 || format == nullptr) {
        return S_OK;
    }
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    mPrint(level, "%s", text);
    return S_OK;
}

HRESULT CSystemUtilities_CallbackFacade::StateFlag(int32_t* status) {
    if (status == nullptr) {
        return E_FAIL;
    }
    *status = gStateFlagQuery != nullptr && gStateFlagQuery() ? 1 : 0;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// The log folder

HRESULT CSystemUtilitiesTavCallbackFacade1::GetPHLogFilePath(char** text, int32_t* status) {
    if (status == nullptr) {
        return E_FAIL;
    }
    mPrint(
        1,
        "CSystemUtilitiesTavCallbackFacade1 is deprecated, please use CSystemUtilitiesTavCallbackFacade2.");
    if (text == nullptr || *text != nullptr) {
        *status = 3;
        return S_OK;
    }
    *status = 1;
    if (gPHLogFilePath.empty()) {
        return S_OK;
    }
    char* copy = new (std::nothrow) char[gPHLogFilePath.size() + 1];
    if (copy == nullptr) {
        return S_OK;
    }
    std::memcpy(copy, gPHLogFilePath.c_str(), gPHLogFilePath.size() + 1);
    *text = copy;
    *status = 0;
    return S_OK;
}

HRESULT CSystemUtilitiesTavCallbackFacade2::GetPHLogFilePath(char* buffer, uint32_t size, int32_t* status) {
    if (status == nullptr) {
        return E_FAIL;
    }
    if (buffer == nullptr || size == 0) {
        *status = 3;
        return S_OK;
    }
    if (gPHLogFilePath.empty()) {
        *status = 1;
        return S_OK;
    }
    if (size < gPHLogFilePath.size() + 1) {
        buffer[0] = '\0';
        *status = 41;
        return S_OK;
    }
    std::memcpy(buffer, gPHLogFilePath.c_str(), gPHLogFilePath.size() + 1);
    *status = 0;
    return S_OK;
}

void SetHWRecordStateFlagQuery(bool (*query)()) {
    NoteHookSlot("SetHWRecordStateFlagQuery", query != nullptr);
    gStateFlagQuery = query;
}

const char* PHLogFilePath() {
    return gPHLogFilePath.c_str();
}

void RegisterSystemUtilitiesFacades() {
    PreparePHLogFilePath();
    if (gPHLogFilePath.empty()) {
        mPrint(2, "CSystemUtilitiesTavCallbackFacade2: Failed to prepare PHLogFilePath");
    }
    ElementSizeTable[vCSystemUtilitiesCbF] = sizeof(CSystemUtilities_CallbackFacade);
    auto* facade = new CSystemUtilities_CallbackFacade;
    CFrameworkCommon* registry = CFrameworkCommon::Instance();
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesCallback,
                                        static_cast<ISystemUtilitiesCallback*>(facade));
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesCallback1,
                                        static_cast<ISystemUtilitiesCallback1*>(facade));
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesCallback2,
                                        static_cast<ISystemUtilitiesCallback2*>(facade));
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesCallback3,
                                        static_cast<ISystemUtilitiesCallback3*>(facade));
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesCallback4,
                                        static_cast<ISystemUtilitiesCallback4*>(facade));
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesTavCallback1,
                                        new CSystemUtilitiesTavCallbackFacade1);
    registry->RegisterCallbackInterface(IID_ISystemUtilitiesTavCallback2,
                                        new CSystemUtilitiesTavCallbackFacade2);
}
