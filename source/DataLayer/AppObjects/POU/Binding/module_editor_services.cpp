#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"



#include "platform/os/hook_ledger.h"

namespace {

class NoModuleEditor final : public IModuleEditorServices {
public:
    void* ParseModuleDrawing(const char*) override { return nullptr; }
    void ReleaseDrawingState(CMInst*) override {}
    void RefreshPicture(void*) override {}
    void SetPictureHidden(void*, bool) override {}
    void BeginTypeReplacement(const CString&) override {}
    void EndTypeReplacement(const CString&) override {}
};

NoModuleEditor gNoModuleEditor;
IModuleEditorServices* gModuleEditor = &gNoModuleEditor;

} // namespace

void SetModuleEditorServices(IModuleEditorServices* services) {
    NoteHookSlot("SetModuleEditorServices", services != nullptr);
    gModuleEditor = services != nullptr ? services : &gNoModuleEditor;
}

IModuleEditorServices& ModuleEditorServices() {
    return *gModuleEditor;
}
