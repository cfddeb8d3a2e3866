#pragma once
// What a change of a control-module type's members needs of the control-module diagram editor: its
// picture marked for rebuilding (under the picture lock) and rebuilt. The editor registers it; without
// one a type has no picture to rebuild.

class ObjType;

class IPictureRebuildServices {
public:
    virtual ~IPictureRebuildServices() = default;
    virtual void MarkPictureForRebuild(ObjType* type) = 0;
    virtual void RebuildPicture(ObjType* type) = 0;
};
void SetPictureRebuildServices(IPictureRebuildServices* services);
IPictureRebuildServices* PictureRebuildServices();
