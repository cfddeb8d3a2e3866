#include "source/DataLayer/AppObjects/POU/Commit/commit_type.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_binding.h"
#include "source/DataLayer/AppObjects/POU/Commit/commit_members.h"
#include "source/DataLayer/AppObjects/POU/Commit/picture_rebuild.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

void CommitEditedType(EditedMembers& buffer, const CommitTypeOptions& options, MessageBucket& bucket) {
    ObjType* type = buffer.type;
    if (type == nullptr)
        return;
    ActiveUnitScope unit(type);
    IPictureRebuildServices* pictures = PictureRebuildServices();
    if (type->IsCMType() && pictures != nullptr)
        pictures->MarkPictureForRebuild(type);
    CommitEditedMembers(buffer, false);
    if (!options.skipBinding) {
        PlaceTypeMembersWithName(type, "*");
        type->BuildMemberIndex();
    }
    if (type->IsCMType() && !options.keepPicture && pictures != nullptr)
        pictures->RebuildPicture(type);
    if (!options.skipCompile) {
        type->ReportChange(false);
        if (IModelCheckServices* compiler = ModelCheckServices())
            compiler->CompileForEditor(type, options.messageFlag);
        type->CollectMessages(bucket);
        if (options.messageFlag && type->IsPOUType())
            bucket.DeleteUpToLevel(0);
    }
    SuperStr description = nullptr;
    CStringToSuperString(buffer.description, &description);
    if (description != type->GetDescription())
        type->SetDescription(description);
    ReportChange(type, kChangeEdit);
    if (!options.skipBinding) {
        StartReplacePass();
        type->RunReplaceRecursiveTypesOnce();
    }
}
