#include "source/ApplicationLayer/Main/object_map.h"

// The object of a class whose interfaces are still to come: counted, answering IUnknown alone. Every
// live object holds the module's lock.
template <typename Tag> class AutomationObject final : public IUnknown {
public:
    static HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* object = new AutomationObject;
        object->AddRef();
        HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (iid != IID_IUnknown) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (n == 0) {
            // Held across the destructor so that the count cannot pass through zero meanwhile.
            gExeModule.Lock();
            delete this;
            gExeModule.Unlock();
        }
        return n;
    }

private:
    AutomationObject() { gExeModule.Lock(); }
    ~AutomationObject() { gExeModule.Unlock(); }
    std::atomic<uint32_t> refs_{0};
};

namespace {

template <uint16_t Script> HRESULT UpdateRegistry(bool doRegister) {
    return gExeModule.UpdateRegistryFromResource(Script, doRegister);
}

const char* NoDescription() {
    return nullptr;
}

const CategoryMapEntry* NoCategories() {
    return nullptr;
}

void NoObjectMain(bool) {}

template <typename Class, uint16_t Script> constexpr ObjectMapEntry Entry(const CLSID& clsid) {
    return {&clsid,
            &UpdateRegistry<Script>,
            &CreateCachedClassFactory,
            &Class::CreateInstance,
            nullptr,
            0,
            &NoDescription,
            &NoCategories,
            &NoObjectMain};
}

} // namespace

ObjectMapEntry AutomationClassObjects[kAutomationClassCount + 1] = {
    Entry<CQuetavProjectAccess, 901>(CLSID_QuetavProjectAccess),
    Entry<CEditorAccess, 902>(CLSID_EditorAccess),
    Entry<CTavOpenIF, 903>(CLSID_TavOpenIF),
    Entry<CDiffReportGUICallbacks, 905>(CLSID_DiffReportGUICallbacks),
    Entry<CTavSearchNavigation, 906>(CLSID_TavSearchNavigation),
    Entry<CEvalReportCallbacks, 907>(CLSID_EvalReportCallbacks),
    Entry<CAutotestTav, 908>(CLSID_AutotestTav),
    Entry<CHWUnitExternalConfiguration, 909>(CLSID_HWUnitExternalConfiguration),
    Entry<CHardwareLibrarySupport, 910>(CLSID_HardwareLibrarySupport),
    Entry<CTavFileStorageSupport, 911>(CLSID_TavFileStorageSupport),
    Entry<CTavExternalGUISupport, 912>(CLSID_TavExternalGUISupport),
    Entry<CTAGUICallback, 914>(CLSID_TAGUICallback),
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr},
};
