#pragma once
// What binding and placing control-module instances need of the control-module diagram editor, which
// registers it at its set-up. Without a registration there are no pictures to parse, refresh or hide.

#include "runtime/base/cstring.h"

class CMInst;

class IModuleEditorServices {
public:
    virtual ~IModuleEditorServices() = default;
    // A picture parsed from a module's graphic definition; null when the text does not parse.
    virtual void* ParseModuleDrawing(const char* definition) = 0;
    // Forgets what the editor keeps of the instance while it draws it.
    virtual void ReleaseDrawingState(CMInst* instance) = 0;
    // Draws the picture again from its owner.
    virtual void RefreshPicture(void* picture) = 0;
    virtual void SetPictureHidden(void* picture, bool hidden) = 0;
    // Around placing the members of a type the editor shows again.
    virtual void BeginTypeReplacement(const CString& typeName) = 0;
    virtual void EndTypeReplacement(const CString& typeName) = 0;
    // A new, empty control-module picture for a type read from storage; null without an editor.
    virtual void* NewControlModulePicture() { return nullptr; }
};
void SetModuleEditorServices(IModuleEditorServices* services);
IModuleEditorServices& ModuleEditorServices();
