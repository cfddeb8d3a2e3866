#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

namespace {

CString TextOf(int32_t index, std::initializer_list<const char*> texts) {
    if (index < 0 || index >= static_cast<int32_t>(texts.size()))
        return CString();
    return CString(texts.begin()[index]);
}

} // namespace

void FirstDescriptionPart(const void* description, CountedString* text) {
    ClearString(text);
    if (description == nullptr)
        return;
    SuperStrIter iter;
    InitSuperStrIter(&iter);
    SuperStrPartToString(description, text, &iter);
}

CString SILLevelToText(int32_t level) {
    return TextOf(level, {"NonSIL", "SIL2", "SIL3", "same"});
}

CString CommunicationSpeedText(int32_t speed) {
    return TextOf(speed, {"very slow", "slow", "normal", "fast", "very fast"});
}

CString CommunicationPriorityText(int32_t priority) {
    return TextOf(priority, {"normal", "high"});
}

void PrependPathPart(CString& path, const CString& part, int32_t maximum) {
    if (part.IsEmpty())
        return;
    const int32_t partLength = part.GetLength();
    const int32_t pathLength = path.GetLength();
    const bool dotFirst = pathLength > 0 && path.GetString()[0] == '.';
    if (partLength + 1 + pathLength <= maximum && !dotFirst) {
        path = part + "." + path;
        return;
    }
    if (partLength + 4 + pathLength > maximum) {
        const int32_t mustGo = partLength + 4 + pathLength - maximum;
        const int32_t dot = path.Find('.', mustGo > 0 ? mustGo - 1 : 0);
        path = dot >= 0 ? path.Mid(dot + 1) : CString();
    } else if (dotFirst) {
        path = path.Mid(1);
    }
    path = "..." + part + "." + path;
}

void EncloseInParentheses(CString& text, int32_t maximum) {
    if ((text.GetLength() > 0 && text.GetString()[0] == '(') || text.GetLength() + 2 > maximum)
        return;
    text = "(" + text + ")";
}

int32_t GetDeclarationCategory(const ObjInst* instance) {
    if (instance == nullptr || !instance->IsDataInst())
        return 0;
    const uint32_t attributes = static_cast<const DataInst*>(instance)->GetAttributes();
    if ((attributes & kAttrDoubleSize) != 0)
        return 2;
    if ((attributes & kAttrConstant) != 0)
        return 4;
    if (instance->IsParameter())
        return 3;
    if (instance->IsVariable() || instance->IsStructComponent() || instance->IsArrayComponent() ||
        instance->IsAliasComponent() || instance->IsCommunicationVariable())
        return 1;
    return 0;
}
