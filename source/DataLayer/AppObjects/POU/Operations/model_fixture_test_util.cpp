#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"

#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <cstring>

namespace model_fixture {

namespace {

void PictureHandler(void** ref, int32_t code, uint32_t* result, void*) {
    auto* picture = static_cast<PictureRecord*>(*ref);
    PictureLog().push_back(std::to_string(picture->tag) + ":" + std::to_string(code));
    if (code == 21) {
        FreeElem(ref);
        return;
    }
    if (code == 27) {
        *result = heap_detail::ToLink(NewPicture(picture->tag + 100));
        return;
    }
    if (picture->answer != 0 && result != nullptr)
        *result = picture->answer;
}

} // namespace

void* NewPicture(int32_t tag, uint32_t answer) {
    auto* picture = static_cast<PictureRecord*>(NewModelObject(sizeof(PictureRecord), vPicture));
    picture->tag = tag;
    picture->answer = answer;
    return picture;
}

std::vector<std::string>& PictureLog() {
    static std::vector<std::string> log;
    return log;
}

void RegisterPictureHandler() {
    SetObjectOperationHandler(vPicture, PictureHandler);
}

void RecordingPictureEditor::SecondPicturePass(void* picture, int32_t code, void*, uint32_t*) {
    PictureLog().push_back("second " + std::to_string(static_cast<PictureRecord*>(picture)->tag) + ":" +
                           std::to_string(code));
}

void RecordingPictureEditor::TypePictureOperation(CMType& type, int32_t code, void* argument,
                                                  uint32_t* result) {
    PictureLog().push_back("type " + type.GetName().str() + ":" + std::to_string(code));
    void* picture = type.GetPicture();
    if (picture != nullptr)
        ObjectOperation(&picture, code, result, argument);
}

SmallApplication::SmallApplication(FakeUnitContext& context) {
    rootType = new RootModType(pou_test::Id("App"));
    rootType->SetOwningUnit(unit.AsUnit());
    root = new CMInst(pou_test::Id("App"));
    root->SetSingleType(rootType);
    context.roots[unit.AsUnit()] = root;
    context.byName["App"] = unit.AsUnit();
}

SmallApplication::~SmallApplication() {
    delete root;
}

CMInst* SmallApplication::AddModule(ObjType* holder, const char* name) {
    auto* instance = new CMInst(pou_test::Id(name));
    instance->SetSingleType(new SingleModType(pou_test::Id("x")));
    static_cast<POUType*>(holder)->AppendCMInst(instance);
    return instance;
}

} // namespace model_fixture
