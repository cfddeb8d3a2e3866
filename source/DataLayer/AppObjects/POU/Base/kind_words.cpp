#include "source/DataLayer/AppObjects/POU/Base/kind_words.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <algorithm>

namespace {

// Without its configuration text (not read yet) the name stays.
void SetText(pString text, const CString& word) {
    if (word.IsEmpty())
        return;
    ClearString(text);
    BufferToString(word.GetString(), std::min<int32_t>(word.GetLength(), StringMaxLength(text)), text);
}

} // namespace

void AppendKindWords(const ObjType& type, pString text) {
    if (type.IsRootModType()) {
        SetText(text, RootModuleKindText());
        return;
    }
    if (type.IsSingleProgType()) {
        SetText(text, SingleProgramKindText());
        return;
    }
    const int32_t subKind = type.GetSubKind();
    const bool ownWord = subKind >= 1 && subKind <= 10;
    if (type.IsSingleModType()) {
        SetText(text, ownWord && subKind != 3 && subKind != 7 ? SubKindText(subKind) : DefaultSubKindText());
        return;
    }
    if (!(type.IsModType() || type.IsDiagramType()) || !ownWord || SubKindText(subKind).IsEmpty())
        return;
    const CString name(StringTextPtr(text), StringLength(text));
    SetText(text, name + " " + SubKindText(subKind));
}
