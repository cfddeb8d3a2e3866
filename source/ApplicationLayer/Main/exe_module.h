#pragma once
// The automation server's module object: the program's table of creatable classes (the object
// map), their registration in the classes root and the life of their class objects in one run.
// Class objects live in the in-process class table of the component layer.

#include "platform/access/component.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Creates one object of a class; outer is the aggregating object or null.
using InstanceCreator = HRESULT (*)(IUnknown* outer, const IID& iid, void** out);
// Creates the class object that makes a class's objects with the given instance creator.
using ClassObjectCreator = HRESULT (*)(InstanceCreator create, const IID& iid, void** out);

// One component category a class implements or requires; a map ends with kind End.
struct CategoryMapEntry {
    enum Kind { End, Implemented, Required } kind;
    const GUID* catid;
};

// One creatable class of the server. A map ends with an entry whose class identity is null.
struct ObjectMapEntry {
    const CLSID* pclsid;
    // Runs the class's registry script for registration (true) or for removal (false).
    HRESULT (*pfnUpdateRegistry)(bool doRegister);
    ClassObjectCreator pfnGetClassObject;
    InstanceCreator pfnCreateInstance;
    IUnknown* pCF;       // the class object once created
    uint32_t dwRegister; // the class-table cookie while registered
    const char* (*pfnGetObjectDescription)();
    const CategoryMapEntry* (*pfnGetCategoryMap)();
    void (*pfnObjectMain)(bool starting);
};

// The class factory every entry uses: it makes objects with the entry's instance creator and does
// not keep the module alive.
HRESULT CreateCachedClassFactory(InstanceCreator create, const IID& iid, void** out);

// The identity of a type library as its registration gives it.
struct TypeLibraryIdentity {
    GUID libid;
    uint16_t major;
    uint16_t minor;
    const char* helpString;
};

// A program path too long for the registration's replacement texts.
constexpr HRESULT kHrInsufficientBuffer = static_cast<HRESULT>(0x8007007Au);

class CExeModule {
public:
    CExeModule();
    CExeModule(const CExeModule&) = delete;
    CExeModule& operator=(const CExeModule&) = delete;

    // Takes the map and the type library, calls every entry's object-main hook with starting and
    // remembers the calling thread.
    HRESULT Init(ObjectMapEntry* map, const TypeLibraryIdentity* typeLibrary);
    // Releases every class object, calls every object-main hook with stopping, then runs the
    // clean-up routines in the order they were added.
    void Term();
    void AddTermFunc(void (*func)(void* data), void* data);

    // Registration in the classes root (machine-wide, the same scope both ways): the server script,
    // then each class's script and categories in map order, then the type library. The first
    // failing class ends the walk; the server script's own result decides nothing.
    HRESULT RegisterServer(bool registerTypeLibrary);
    HRESULT UnregisterServer(bool unregisterTypeLibrary);
    // Runs the "REGISTRY" resource with that number, with the module's replacements.
    HRESULT UpdateRegistryFromResource(uint16_t id, bool doRegister);
    HRESULT RegisterTypeLibrary();
    HRESULT UnregisterTypeLibrary();

    // Creates each entry's class object and registers it in the class table; the first failure
    // ends the walk and is returned.
    HRESULT RegisterClassObjects(uint32_t contexts, uint32_t flags);
    HRESULT ResumeClassObjects();
    // Revokes each registered entry in map order, stopping at the first failure.
    HRESULT RevokeClassObjects();

    // The server's lock count: live objects and outstanding LockServer calls.
    int32_t Lock() { return ++m_lockCount; }
    int32_t Unlock() { return --m_lockCount; }
    int32_t GetLockCount() const { return m_lockCount; }

    std::thread::id ThreadId() const { return m_threadId; }
    const ObjectMapEntry* ObjectMap() const { return m_objectMap; }

    // The replacement texts of the registry scripts: "Module" is the program's full path in double
    // quotes, "Module_Raw" the path alone.
    static HRESULT ModuleReplacements(std::string& module, std::string& moduleRaw);

private:
    struct CleanUp {
        void (*func)(void*);
        void* data;
    };

    std::mutex m_lock;
    ObjectMapEntry* m_objectMap = nullptr;
    const TypeLibraryIdentity* m_typeLibrary = nullptr;
    std::thread::id m_threadId;
    std::atomic<int32_t> m_lockCount{0};
    std::vector<CleanUp> m_cleanUps;
};

// The program's module object.
extern CExeModule gExeModule;

// The program's registry scripts as "REGISTRY" resources: each one that is not registered yet.
void RegisterRegistryScripts();
