#pragma once
// The component object model that plug-ins and the platform's services follow: interfaces found by
// 16-byte identity, reference counted, created through class factories. Component classes come
// from the in-process class table below (our stand-in for the system's class registration) or
// from component libraries, shared objects that export the class-object entry.

#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Server contexts a creation may use.
constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr uint32_t CLSCTX_INPROC_HANDLER = 0x2;
constexpr uint32_t CLSCTX_LOCAL_SERVER = 0x4;
constexpr uint32_t CLSCTX_REMOTE_SERVER = 0x10;

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FBu);
constexpr HRESULT CO_E_OBJISREG = static_cast<HRESULT>(0x800401FCu);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);

// The entry every component library exports, under this name, with C linkage.
inline constexpr char kClassObjectEntry[] = "DllGetClassObject";
using ClassObjectEntry = HRESULT (*)(const CLSID& clsid, const IID& iid, void** out);

// --- Class table -----------------------------------------------------------------------------

// Makes a class creatable by its identity (and, when progId is not null, by that name) in the
// given server contexts. The table holds a reference on the factory until the class is revoked.
// A class registered again replaces the earlier entry.
HRESULT RegisterComponentClass(const CLSID& clsid, const char* progId, uint32_t contexts,
                               IClassFactory* factory);
void RevokeComponentClass(const CLSID& clsid);

// The class identity registered under a programmatic name; CO_E_CLASSSTRING when there is none.
HRESULT ClassIdFromProgId(const char* progId, CLSID* out);

// Creates an object of a registered class whose contexts meet the requested ones and asks it for
// the interface. *out is null on every failure; REGDB_E_CLASSNOTREG when no class fits. While the
// class is suspended the request waits (see below).
HRESULT CreateComponentInstance(const CLSID& clsid, uint32_t contexts, const IID& iid, void** out);

// --- Class objects of a running server --------------------------------------------------------
// A server registers its class objects by cookie, usually suspended while it starts; a creation
// request for a suspended class waits (bounded) until the server resumes its class objects.

// Registration flags: every class object serves any number of creations; suspended ones serve none
// until ResumeClassObjects.
constexpr uint32_t REGCLS_MULTIPLEUSE = 1;
constexpr uint32_t REGCLS_SUSPENDED = 4;

// Registers a class object (it must answer IClassFactory) and returns its cookie. The table holds a
// reference until the cookie is revoked. CO_E_OBJISREG when the class is registered already;
// E_INVALIDARG for flags without REGCLS_MULTIPLEUSE (single-use class objects are not offered).
HRESULT RegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t contexts, uint32_t flags,
                            uint32_t* cookie);
// Lets every suspended class object serve creation requests, waking the requests that wait.
HRESULT ResumeClassObjects();
// Ends a registration made with RegisterClassObject; CO_E_OBJNOTREG for an unknown cookie.
HRESULT RevokeClassObject(uint32_t cookie);

// How long a creation request waits for a suspended class before it fails with
// CO_E_SERVER_EXEC_FAILURE; returns the previous limit.
constexpr uint32_t kDefaultSuspendedClassWaitMs = 60000;
uint32_t SetSuspendedClassWait(uint32_t milliseconds);

// --- Component libraries ---------------------------------------------------------------------

// Error codes a failed load reports, as the callers show them to the user.
constexpr uint32_t kLoadErrorAccessDenied = 5;     // the file may not be read
constexpr uint32_t kLoadErrorModuleNotFound = 126; // no such file
constexpr uint32_t kLoadErrorBadFormat = 193;      // the file is not a loadable library

struct ComponentLibraryError {
    uint32_t code = 0;
    std::string message; // the loader's own explanation, naming the file
};

// Loads a component library. Returns null and fills *error when it cannot be loaded.
void* LoadComponentLibrary(const char* path, ComponentLibraryError* error);

// The library's class-object entry, or null when it exports none.
ClassObjectEntry FindClassObjectEntry(void* library);

void UnloadComponentLibrary(void* library);
