#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"



#include "platform/os/hook_ledger.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kNoTranslation[] = "The object XML translation is not available";

class MissingTranslation final : public ObjectXmlServices {
public:
    HRESULT SetRootModType(ApplicationUnit&, const XMLNode&, MessageBucket&, CString&) override {
        return S_OK;
    }
    HRESULT WriteRootModType(ApplicationUnit&, XMLTextWriter&, CString& errorText) override {
        errorText = kNoTranslation;
        return E_NOTIMPL;
    }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter&, CString& errorText) override {
        errorText = kNoTranslation;
        return E_NOTIMPL;
    }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode&, CString&) override { return S_OK; }
};

MissingTranslation gMissingTranslation;
ObjectXmlServices* gServices = nullptr;

} // namespace

void SetObjectXmlServices(ObjectXmlServices* services) {
    NoteHookSlot("SetObjectXmlServices", services != nullptr);
    gServices = services;
}

ObjectXmlServices& GetObjectXmlServices() {
    return gServices != nullptr ? *gServices : gMissingTranslation;
}

} // namespace TavSourceCodeStorage
