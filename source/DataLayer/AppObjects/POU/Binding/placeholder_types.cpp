#include "source/DataLayer/AppObjects/POU/Binding/placeholder_types.h"

#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/system/text/small_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include <initializer_list>

namespace {

std::string JoinClauses(std::initializer_list<const char*> clauses, size_t blanks) {
    std::string text;
    for (const char* clause : clauses) {
        if (!text.empty())
            text.append(blanks, ' ');
        text += clause;
    }
    return text;
}

// The caption line of a configuration section; empty when the file or the section has none.
std::string ModuleCaption(const char* section) {
    ConfigFileReader* reader = GetConfigFileReader();
    if (reader == nullptr || !reader->FindConfigSection(section))
        return {};
    pString line = reader->ReadConfigTextAlloc();
    std::string caption = line != nullptr ? std::string(StringTextPtr(line), StringLength(line)) : "";
    DeleteString(&line);
    return caption;
}

void AttachDrawing(CMType* type, const std::string& definition) {
    void* picture = ModuleEditorServices().ParseModuleDrawing(definition.c_str());
    if (picture == nullptr)
        return;
    void* earlier = type->GetPicture();
    if (earlier != nullptr && earlier != picture)
        DeleteHeapObject(earlier);
    type->SetPicture(picture);
    ModelPictureServices().AttachPicture(picture, type);
}

// One placeholder per id class 0 to 4, in id-class order; function types have none.
void CreateSet(const char* text, ObjType* set[5]) {
    char name[kIdentLength];
    TextToIdent(name, text);
    set[kIdClassData] = new SimpleType(name);
    set[kIdClassCM] = new ReusableModType(name);
    set[kIdClassDiagram] = new ReusableDiagramType(name);
    set[kIdClassFB] = new FBType(name);
    set[kIdClassProgram] = new ReusableProgType(name);
}

} // namespace

std::string UndefinedModuleDrawing(const std::string& caption) {
    constexpr size_t kRun = 24;
    return JoinClauses({"ModuleDef", "ClippingBounds := ( -1.0 , -1.0 ) ( 1.0 , 1.0 )", "GraphObjects_ :",
                        "RectangleObject_ ( -1.0 , -1.0 ) ( 1.0 , 1.0 )", "OutlineColour_ : Colour0_ := -3",
                        "FillColour_ : Colour0_ := 12", "TextObject_ ( -1.0 , -0.9 ) ( 1.0 , -0.4 ) '"},
                       kRun) +
           caption +
           JoinClauses({"' FillColour_ : Colour0_ := 9", "TextObject_ ( 0.0 , -0.4 ) ( 0.0 , 1.0 )", "'?'",
                        "OutlineColour_ : Colour0_ := -3"},
                       kRun);
}

std::string RecursiveModuleDrawing(const std::string& caption) {
    constexpr size_t kRun = 17;
    return JoinClauses({"ModuleDef", "ClippingBounds := ( -1.0 , -1.0 ) ( 1.0 , 1.0 )", "Grid := 0.005",
                        "GraphObjects_ :", "RectangleObject_ ( -1.0 , -1.0 ) ( 1.0 , 1.0 )",
                        "OutlineColour_ : Colour0_ := -3", "FillColour_ : Colour0_ := 12",
                        "TextObject_ ( -1.0 , -0.9 ) ( 1.0 , -0.4 ) '"},
                       kRun) +
           caption +
           JoinClauses(
               {"' FillColour_ : Colour0_ := 9", "RectangleObject_ ( -0.64 , 0.9 ) ( 0.64 , -0.38 )",
                "OutlineColour_ : Colour0_ := -3", "RectangleObject_ ( -0.41 , 0.835 ) ( 0.41 , 0.015 )",
                "OutlineColour_ : Colour0_ := -3", "RectangleObject_ ( -0.26 , 0.795 ) ( 0.26 , 0.275 )",
                "OutlineColour_ : Colour0_ := -3", "RectangleObject_ ( -0.17 , 0.77 ) ( 0.17 , 0.43 )",
                "OutlineColour_ : Colour0_ := -3"},
               kRun);
}

void CreatePlaceholderTypes() {
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        SetPlaceholderTypes(idClass, nullptr, nullptr);
    ObjType* undefined[5];
    ObjType* recursive[5];
    CreateSet("<Undefined>", undefined);
    AttachDrawing(static_cast<CMType*>(undefined[kIdClassCM]),
                  UndefinedModuleDrawing(ModuleCaption("UNDEFMODTYPE")));
    CreateSet("<Recursive>", recursive);
    AttachDrawing(static_cast<CMType*>(recursive[kIdClassCM]),
                  RecursiveModuleDrawing(ModuleCaption("RECURMODTYPE")));
    for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass) {
        undefined[idClass]->SetEditPermitted(true);
        recursive[idClass]->SetEditPermitted(true);
        SetPlaceholderTypes(idClass, undefined[idClass], recursive[idClass]);
    }
}

bool ObjType::IsUndefinedType() const {
    return IsUndefinedPlaceholder(this);
}

bool ObjType::IsRecursiveType() const {
    return IsRecursivePlaceholder(this);
}
