#include "source/DataLayer/cc_objects/Wizards/wizard_components.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/cc_objects/Wizards/wizard_instances.h"

#include <mutex>
#include <utility>

namespace CC_Objects {
namespace {

// Nothing registered to create the component: the class is not registered.
constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154);

struct Instances {
    std::mutex lock;
    WizardClassFactories factories;
    std::unique_ptr<IDeviceImportWizard> deviceImport;
    std::unique_ptr<IIEC61850Wizard> iec61850;
    std::unique_ptr<IEthernetIOWizard> ethernetIO;
};

Instances& InstancesOf() {
    static Instances state;
    return state;
}

template <class Component>
HRESULT GetOrCreate(std::unique_ptr<Component>& kept,
                    const std::function<HRESULT(std::unique_ptr<Component>&)>& factory, Component*& wizard,
                    bool* attempted = nullptr) {
    wizard = nullptr;
    if (attempted != nullptr)
        *attempted = !kept;
    if (!kept) {
        if (!factory)
            return kClassNotRegistered;
        std::unique_ptr<Component> created;
        const HRESULT result = factory(created);
        if (result < 0 || !created)
            return result < 0 ? result : kClassNotRegistered;
        kept = std::move(created);
    }
    wizard = kept.get();
    return 0;
}

} // namespace

void SetWizardClassFactories(WizardClassFactories factories) {
    NoteHookSlot("SetWizardClassFactories", factories.deviceImport || factories.iec61850 || factories.ethernetIO);
    Instances& state = InstancesOf();
    std::lock_guard<std::mutex> guard(state.lock);
    state.factories = std::move(factories);
    state.deviceImport.reset();
    state.iec61850.reset();
    state.ethernetIO.reset();
}

namespace wizards {

HRESULT DeviceImportWizard(IDeviceImportWizard*& wizard) {
    Instances& state = InstancesOf();
    std::lock_guard<std::mutex> guard(state.lock);
    return GetOrCreate(state.deviceImport, state.factories.deviceImport, wizard);
}

HRESULT IEC61850Wizard(IIEC61850Wizard*& wizard) {
    Instances& state = InstancesOf();
    std::lock_guard<std::mutex> guard(state.lock);
    return GetOrCreate(state.iec61850, state.factories.iec61850, wizard);
}

HRESULT EthernetIOWizard(IEthernetIOWizard*& wizard, bool& attempted) {
    Instances& state = InstancesOf();
    std::lock_guard<std::mutex> guard(state.lock);
    return GetOrCreate(state.ethernetIO, state.factories.ethernetIO, wizard, &attempted);
}

void ReleaseIEC61850Wizard() {
    Instances& state = InstancesOf();
    std::lock_guard<std::mutex> guard(state.lock);
    state.iec61850.reset();
}

} // namespace wizards
} // namespace CC_Objects
