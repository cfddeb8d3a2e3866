#pragma once
// The system variables as host services for protocol-handler plug-ins (ISystemUtilitiesCallback to
// ISystemUtilitiesCallback4) and the protocol handlers' log folder (ISystemUtilitiesTavCallback1 and 2).
// Every slot returns E_FAIL when its status output is nil, E_NOTIMPL for a reserved slot and S_OK
// otherwise, with the system-variable status in the output. The slot order is the binary contract
// with plug-ins built apart from the system.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstddef>
#include <cstdint>

struct SystemVariable;

// Slots 1 to 13, by name, shared by the first interfaces.
#define SYSVAR_NAME_SLOTS(PURE)                                                                              \
    virtual HRESULT DefineBool(const char* name, uint8_t deflt, int32_t* status) PURE;                       \
    virtual HRESULT DefineInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum,             \
                              int32_t* status) PURE;                                                         \
    virtual HRESULT DefineReal(const char* name, float deflt, float minimum, float maximum, int32_t* status) \
        PURE;                                                                                                \
    virtual HRESULT DefineString(const char* name, const char* deflt, int32_t* status) PURE;                 \
    virtual HRESULT Available(int32_t ignored, int32_t* status) PURE;                                        \
    virtual HRESULT SetBool(const char* name, uint8_t value, int32_t* status) PURE;                          \
    virtual HRESULT SetInt(const char* name, int32_t value, int32_t* status) PURE;                           \
    virtual HRESULT SetReal(const char* name, float value, int32_t* status) PURE;                            \
    virtual HRESULT SetString(const char* name, const char* text, int32_t* status) PURE;                     \
    virtual HRESULT GetBool(const char* name, uint8_t* value, int32_t* status) PURE;                         \
    virtual HRESULT GetInt(const char* name, int32_t* value, int32_t* status) PURE;                          \
    virtual HRESULT GetReal(const char* name, float* value, int32_t* status) PURE;                           \
    virtual HRESULT GetString(const char* name, const char** text, int32_t* status) PURE;

#define SYSVAR_PURE = 0

class ISystemUtilitiesCallback : public ICallback {
public:
    SYSVAR_NAME_SLOTS(SYSVAR_PURE)
    virtual HRESULT Nop14() = 0;
    virtual HRESULT Nop15() = 0;
    virtual HRESULT Nop16() = 0;
    virtual HRESULT LogText(const char* text) = 0; // level 0
};

class ISystemUtilitiesCallback1 : public ICallback {
public:
    SYSVAR_NAME_SLOTS(SYSVAR_PURE)
    // Class 1 to 3, severity 1 to 5, through the fatal-error handler's plug-in entry; status 0.
    virtual HRESULT ReportError(int32_t errorClass, int32_t severity, const char* text, int32_t* status) = 0;
};

class ISystemUtilitiesCallback2 : public ICallback {
public:
    SYSVAR_NAME_SLOTS(SYSVAR_PURE)
    virtual HRESULT ReportError(int32_t errorClass, int32_t severity, const char* text, int32_t* status) = 0;
    virtual HRESULT Nop15() = 0;
};

class ISystemUtilitiesCallback3 : public ISystemUtilitiesCallback2 {
public:
    virtual HRESULT LogText(const char* text) = 0; // level 0
    virtual HRESULT Reserved17() = 0;
    virtual HRESULT Reserved18() = 0;
    virtual HRESULT Reserved19() = 0;
    virtual HRESULT Reserved20() = 0;
};

class ISystemUtilitiesCallback4 : public ICallback {
public:
    virtual HRESULT GetHandle(const char* name, SystemVariable** handle, int32_t* status) = 0;
    virtual HRESULT DefineBool(const char* name, uint8_t deflt, SystemVariable** handle, int32_t* status) = 0;
    virtual HRESULT DefineInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum,
                              SystemVariable** handle, int32_t* status) = 0;
    virtual HRESULT DefineReal(const char* name, float deflt, float minimum, float maximum,
                               SystemVariable** handle, int32_t* status) = 0;
    virtual HRESULT DefineString(const char* name, const char* deflt, SystemVariable** handle,
                                 int32_t* status) = 0;
    virtual HRESULT SetBool(SystemVariable* handle, uint8_t value, int32_t* status) = 0;
    virtual HRESULT SetInt(SystemVariable* handle, int32_t value, int32_t* status) = 0;
    virtual HRESULT SetReal(SystemVariable* handle, float value, int32_t* status) = 0;
    virtual HRESULT SetString(SystemVariable* handle, const char* text, int32_t* status) = 0;
    virtual HRESULT GetBool(SystemVariable* handle, uint8_t* value, int32_t* status) = 0;
    virtual HRESULT GetInt(SystemVariable* handle, int32_t* value, int32_t* status) = 0;
    virtual HRESULT GetReal(SystemVariable* handle, float* value, int32_t* status) = 0;
    virtual HRESULT GetString(SystemVariable* handle, const char** text, int32_t* status) = 0;
    virtual HRESULT ReportError(int32_t errorClass, int32_t severity, const char* text, int32_t* status) = 0;
    // Levels 0, 1 and 2 to the session log (at most 199 characters); other levels write nothing.
    virtual HRESULT Log(int32_t level, const char* format, ...) = 0;
    // 1 when the hardware record the controller settings work on has its state flag set, else 0.
    virtual HRESULT StateFlag(int32_t* status) = 0;
    virtual HRESULT Reserved17() = 0;
    virtual HRESULT Reserved18() = 0;
    virtual HRESULT Reserved19() = 0;
    virtual HRESULT Reserved20() = 0;
};

// One object behind the first five identities (heap element vCSystemUtilitiesCbF).
class CSystemUtilities_CallbackFacade final : public ISystemUtilitiesCallback,
                                              public ISystemUtilitiesCallback1,
                                              public ISystemUtilitiesCallback3,
                                              public ISystemUtilitiesCallback4 {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* facade);

    // By name (the first three interfaces share these).
    HRESULT DefineBool(const char* name, uint8_t deflt, int32_t* status) override;
    HRESULT DefineInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum,
                      int32_t* status) override;
    HRESULT DefineReal(const char* name, float deflt, float minimum, float maximum, int32_t* status) override;
    HRESULT DefineString(const char* name, const char* deflt, int32_t* status) override;
    HRESULT Available(int32_t ignored, int32_t* status) override;
    HRESULT SetBool(const char* name, uint8_t value, int32_t* status) override;
    HRESULT SetInt(const char* name, int32_t value, int32_t* status) override;
    HRESULT SetReal(const char* name, float value, int32_t* status) override;
    HRESULT SetString(const char* name, const char* text, int32_t* status) override;
    HRESULT GetBool(const char* name, uint8_t* value, int32_t* status) override;
    HRESULT GetInt(const char* name, int32_t* value, int32_t* status) override;
    HRESULT GetReal(const char* name, float* value, int32_t* status) override;
    HRESULT GetString(const char* name, const char** text, int32_t* status) override;
    HRESULT Nop14() override { return S_OK; }
    HRESULT Nop15() override { return S_OK; }
    HRESULT Nop16() override { return S_OK; }
    HRESULT LogText(const char* text) override;
    HRESULT ReportError(int32_t errorClass, int32_t severity, const char* text, int32_t* status) override;
    HRESULT Reserved17() override { return E_NOTIMPL; }
    HRESULT Reserved18() override { return E_NOTIMPL; }
    HRESULT Reserved19() override { return E_NOTIMPL; }
    HRESULT Reserved20() override { return E_NOTIMPL; }

    // By handle (ISystemUtilitiesCallback4).
    HRESULT GetHandle(const char* name, SystemVariable** handle, int32_t* status) override;
    HRESULT DefineBool(const char* name, uint8_t deflt, SystemVariable** handle, int32_t* status) override;
    HRESULT DefineInt(const char* name, int32_t deflt, int32_t minimum, int32_t maximum,
                      SystemVariable** handle, int32_t* status) override;
    HRESULT DefineReal(const char* name, float deflt, float minimum, float maximum, SystemVariable** handle,
                       int32_t* status) override;
    HRESULT DefineString(const char* name, const char* deflt, SystemVariable** handle,
                         int32_t* status) override;
    HRESULT SetBool(SystemVariable* handle, uint8_t value, int32_t* status) override;
    HRESULT SetInt(SystemVariable* handle, int32_t value, int32_t* status) override;
    HRESULT SetReal(SystemVariable* handle, float value, int32_t* status) override;
    HRESULT SetString(SystemVariable* handle, const char* text, int32_t* status) override;
    HRESULT GetBool(SystemVariable* handle, uint8_t* value, int32_t* status) override;
    HRESULT GetInt(SystemVariable* handle, int32_t* value, int32_t* status) override;
    HRESULT GetReal(SystemVariable* handle, float* value, int32_t* status) override;
    HRESULT GetString(SystemVariable* handle, const char** text, int32_t* status) override;
    HRESULT Log(int32_t level, const char* format, ...) override;
    HRESULT StateFlag(int32_t* status) override;
};

// The protocol handlers' log folder: LogFilesDir followed by "/PH/".
class ISystemUtilitiesTavCallback1 : public ICallback {
public:
    // Deprecated: a copy of the folder for the caller (freed as an array) in *text, which must be nil.
    virtual HRESULT GetPHLogFilePath(char** text, int32_t* status) = 0;
};

class ISystemUtilitiesTavCallback2 : public ICallback {
public:
    // Status 3 nil buffer or size 0, 1 no folder, 41 buffer too small (left empty), 0 copied.
    virtual HRESULT GetPHLogFilePath(char* buffer, uint32_t size, int32_t* status) = 0;
};

class CSystemUtilitiesTavCallbackFacade1 final : public ISystemUtilitiesTavCallback1 {
public:
    HRESULT GetPHLogFilePath(char** text, int32_t* status) override;
};

class CSystemUtilitiesTavCallbackFacade2 final : public ISystemUtilitiesTavCallback2 {
public:
    HRESULT GetPHLogFilePath(char* buffer, uint32_t size, int32_t* status) override;
};

// Registers the facades with the host-service registry (prepares the log folder first).
void RegisterSystemUtilitiesFacades();
// The runtime emulation's answer for the state-flag slot.
void SetHWRecordStateFlagQuery(bool (*query)());
// The folder text the log-folder facades hand out (empty when it could not be prepared).
const char* PHLogFilePath();
