#include "source/ApplicationLayer/Main/exe_module.h"

#include "platform/os/file_system.h"
#include "platform/registry/registrar.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/Main/registry_scripts.h"

#include <cstdio>
#include <string>

namespace reg = platform::registry;

CExeModule gExeModule;

namespace {

// Paths longer than this are refused, as the server's registration always has.
constexpr size_t kMaxModulePath = 259;

// The registration of a type library without its binary form: identity, version and the file.
constexpr char kTypeLibraryScript[] = R"keys(
keep TypeLib {
    "%LIBID%" {
        fresh "%VERSION%" {
            @ = "%HELPSTRING%"
            FLAGS { @ = "0" }
            0 { win32 { @ = "%MODULE_RAW%" } }
        }
    }
}
)keys";

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", as the registry writes class and library identities.
std::string RegistryGuid(const GUID& guid) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

HRESULT FromWinError(uint32_t error) {
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

HRESULT RunScript(std::string_view script, bool doRegister, reg::Replacements replacements, int id) {
    std::string module, moduleRaw;
    HRESULT hr = CExeModule::ModuleReplacements(module, moduleRaw);
    if (FAILED(hr))
        return hr;
    replacements.emplace_back("APPID", "");
    replacements.emplace_back("Module", std::move(module));
    replacements.emplace_back("Module_Raw", std::move(moduleRaw));
    reg::ScriptResult result =
        reg::RunKeyScript(reg::Root::Classes, script,
                          doRegister ? reg::ScriptAction::Register : reg::ScriptAction::Remove, replacements);
    if (result.error == platform::os::kErrorSuccess)
        return S_OK;
    mPrint(1, "Registry script %d failed: %s", id, result.problem.c_str());
    return FromWinError(result.error);
}

// The categories of one class: registered after its script, removed before it.
HRESULT UpdateCategories(const ObjectMapEntry& entry, bool doRegister) {
    const CategoryMapEntry* map = entry.pfnGetCategoryMap ? entry.pfnGetCategoryMap() : nullptr;
    if (map == nullptr || map->kind == CategoryMapEntry::End)
        return S_OK;
    std::string classKey = "CLSID\\" + RegistryGuid(*entry.pclsid);
    platform::os::WinError error = reg::EditStore(reg::Root::Classes, [&](reg::StoreEdit& edit) {
        for (const char* group : {"Implemented Categories", "Required Categories"}) {
            std::string groupKey = classKey + "\\" + group;
            auto kind = group[0] == 'I' ? CategoryMapEntry::Implemented : CategoryMapEntry::Required;
            for (const CategoryMapEntry* c = map; c->kind != CategoryMapEntry::End; ++c) {
                if (c->kind != kind)
                    continue;
                std::string key = groupKey + "\\" + RegistryGuid(*c->catid);
                if (doRegister) {
                    platform::os::WinError e = edit.CreateKey(key);
                    if (e != platform::os::kErrorSuccess)
                        return e;
                } else if (edit.KeyExists(key)) {
                    edit.DeleteKey(key);
                }
            }
            if (!doRegister && edit.KeyExists(groupKey) && !edit.HasSubKeys(groupKey) &&
                !edit.HasValues(groupKey))
                edit.DeleteKey(groupKey);
        }
        return platform::os::kErrorSuccess;
    });
    return FromWinError(error);
}

// The class object of every entry; it does not count in the module's lock count.
class CachedClassFactory final : public IClassFactory {
public:
    explicit CachedClassFactory(InstanceCreator create) : create_(create) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return create_(outer, iid, out);
    }
    HRESULT LockServer(int32_t lock) override {
        if (lock)
            gExeModule.Lock();
        else
            gExeModule.Unlock();
        return S_OK;
    }

private:
    ~CachedClassFactory() = default;
    InstanceCreator create_;
    std::atomic<uint32_t> refs_{0};
};

} // namespace

HRESULT CreateCachedClassFactory(InstanceCreator create, const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (create == nullptr)
        return E_INVALIDARG;
    auto* factory = new CachedClassFactory(create);
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

CExeModule::CExeModule() = default;

HRESULT CExeModule::Init(ObjectMapEntry* map, const TypeLibraryIdentity* typeLibrary) {
    m_typeLibrary = typeLibrary;
    m_objectMap = map;
    RegisterRegistryScripts();
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid; ++entry)
        if (entry->pfnObjectMain)
            entry->pfnObjectMain(true);
    m_threadId = std::this_thread::get_id();
    return S_OK;
}

void CExeModule::Term() {
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid; ++entry) {
        if (entry->pCF) {
            entry->pCF->Release();
            entry->pCF = nullptr;
        }
        if (entry->pfnObjectMain)
            entry->pfnObjectMain(false);
    }
    std::vector<CleanUp> cleanUps;
    {
        std::lock_guard guard(m_lock);
        cleanUps.swap(m_cleanUps);
    }
    for (const CleanUp& cleanUp : cleanUps)
        cleanUp.func(cleanUp.data);
    m_objectMap = nullptr;
}

void CExeModule::AddTermFunc(void (*func)(void*), void* data) {
    std::lock_guard guard(m_lock);
    m_cleanUps.push_back({func, data});
}

HRESULT CExeModule::ModuleReplacements(std::string& module, std::string& moduleRaw) {
    std::string path = platform::os::ExecutablePath();
    if (path.empty())
        return E_FAIL;
    if (path.size() > kMaxModulePath)
        return kHrInsufficientBuffer;
    moduleRaw = path;
    module = "\"" + path + "\"";
    return S_OK;
}

HRESULT CExeModule::UpdateRegistryFromResource(uint16_t id, bool doRegister) {
    uint32_t size = 0;
    const void* data = LoadResourceData("REGISTRY", id, &size);
    if (data == nullptr) {
        mPrint(1, "Registry script %u is not in the program", static_cast<unsigned>(id));
        return FromWinError(1813); // the resource is not found
    }
    return RunScript(std::string_view(static_cast<const char*>(data), size), doRegister, {}, id);
}

HRESULT CExeModule::RegisterServer(bool registerTypeLibrary) {
    UpdateRegistryFromResource(900, true);
    HRESULT hr = S_OK;
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid && SUCCEEDED(hr); ++entry) {
        hr = entry->pfnUpdateRegistry(true);
        if (SUCCEEDED(hr))
            hr = UpdateCategories(*entry, true);
    }
    if (SUCCEEDED(hr) && registerTypeLibrary)
        hr = RegisterTypeLibrary();
    return hr;
}

HRESULT CExeModule::UnregisterServer(bool unregisterTypeLibrary) {
    UpdateRegistryFromResource(900, false);
    HRESULT hr = S_OK;
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid && SUCCEEDED(hr); ++entry) {
        hr = UpdateCategories(*entry, false);
        if (SUCCEEDED(hr))
            hr = entry->pfnUpdateRegistry(false);
    }
    if (SUCCEEDED(hr) && unregisterTypeLibrary)
        hr = UnregisterTypeLibrary();
    return hr;
}

static reg::Replacements TypeLibraryReplacements(const TypeLibraryIdentity& library) {
    char version[16];
    std::snprintf(version, sizeof version, "%x.%x", library.major, library.minor);
    return {{"LIBID", RegistryGuid(library.libid)}, {"VERSION", version}, {"HELPSTRING", library.helpString}};
}

HRESULT CExeModule::RegisterTypeLibrary() {
    if (m_typeLibrary == nullptr)
        return E_UNEXPECTED;
    return RunScript(kTypeLibraryScript, true, TypeLibraryReplacements(*m_typeLibrary), 1);
}

HRESULT CExeModule::UnregisterTypeLibrary() {
    if (m_typeLibrary == nullptr)
        return E_UNEXPECTED;
    return RunScript(kTypeLibraryScript, false, TypeLibraryReplacements(*m_typeLibrary), 1);
}

HRESULT CExeModule::RegisterClassObjects(uint32_t contexts, uint32_t flags) {
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid; ++entry) {
        if (entry->pCF == nullptr) {
            void* factory = nullptr;
            HRESULT hr = entry->pfnGetClassObject(entry->pfnCreateInstance, IID_IUnknown, &factory);
            if (FAILED(hr))
                return hr;
            entry->pCF = static_cast<IUnknown*>(factory);
        }
        HRESULT hr = RegisterClassObject(*entry->pclsid, entry->pCF, contexts, flags, &entry->dwRegister);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CExeModule::ResumeClassObjects() {
    return ::ResumeClassObjects();
}

HRESULT CExeModule::RevokeClassObjects() {
    for (ObjectMapEntry* entry = m_objectMap; entry && entry->pclsid; ++entry) {
        if (entry->dwRegister == 0)
            continue;
        HRESULT hr = RevokeClassObject(entry->dwRegister);
        if (FAILED(hr))
            return hr;
        entry->dwRegister = 0;
    }
    return S_OK;
}

void RegisterRegistryScripts() {
    for (const RegistryScript* script = kRegistryScripts; script->text; ++script) {
        if (LoadResourceData("REGISTRY", script->id, nullptr) == nullptr)
            RegisterResourceData("REGISTRY", script->id, script->text,
                                 static_cast<uint32_t>(std::char_traits<char>::length(script->text)));
    }
}
