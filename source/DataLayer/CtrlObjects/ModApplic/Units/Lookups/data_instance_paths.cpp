#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/data_instance_paths.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cctype>

namespace {

// The end of the name that starts at from: a quoted name to its closing apostrophe, else the run of
// letters, digits and underscores.
int32_t NameEnd(const CString& text, int32_t from) {
    const char* s = text.GetString();
    const int32_t length = text.GetLength();
    if (from < length && s[from] == '\'') {
        for (int32_t i = from + 1; i < length; ++i)
            if (s[i] == '\'')
                return i + 1;
        return length;
    }
    int32_t i = from;
    while (i < length && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        ++i;
    return i;
}

ObjInst* FindIn(void* first, const char* ident, int32_t* position) {
    int32_t n = 0;
    for (void* e = first; e != nullptr; e = SuccElem(e)) {
        ++n;
        if (IdentEqual(static_cast<ObjInst*>(e)->OwnIdent(), ident)) {
            *position = n;
            return static_cast<ObjInst*>(e);
        }
    }
    return nullptr;
}

} // namespace

DataInst* ResolveDataInstancePath(const CString& path, int32_t* status, int32_t* failedAt) {
    const int32_t end = NameEnd(path, 0);
    CString name = path.Left(end);
    ApplicationUnit* application = CurrentProject != nullptr ? CurrentProject->GetApplication(name) : nullptr;
    if (application == nullptr) {
        *status = kPathNoApplication;
        return nullptr;
    }
    const int32_t rest = end < path.GetLength() ? end + 1 : end;
    DataInst* result = ResolveDataInstancePath(application, path.Mid(rest), status, failedAt);
    if (failedAt != nullptr && *status >= kPathNoMember)
        *failedAt += rest;
    return result;
}

DataInst* ResolveDataInstancePath(ApplicationUnit* application, const CString& members, int32_t* status,
                                  int32_t* failedAt) {
    CMInst* root = application->GetRootModule();
    if (root == nullptr) {
        *status = kPathNoRootInstance;
        return nullptr;
    }
    ObjInst* current = root;
    DataInst* result = nullptr;
    int32_t at = 0;
    const int32_t length = members.GetLength();
    while (at < length) {
        const int32_t end = NameEnd(members, at);
        auto fail = [&](int32_t code) {
            *status = code;
            if (failedAt != nullptr)
                *failedAt = at;
            return nullptr;
        };
        if (end == at)
            return fail(kPathEmptyPart);
        char ident[kIdentLength];
        CStringToIdent(members.Mid(at, end - at), ident);
        ObjType* type = current != nullptr ? current->GetType() : nullptr;
        ObjInst* member = type != nullptr ? type->FindMember(ident) : nullptr;
        if (member == nullptr)
            return fail(kPathNoMember);
        if (member->IsPOUInst()) {
            current = member;
        } else if (member->IsDataInst()) {
            if (!member->NeedsStorage())
                return fail(kPathNoData);
            result = static_cast<DataInst*>(member);
            current = member;
        } else {
            Assertion(false, "Wrong class");
        }
        at = end < length ? end + 1 : end;
    }
    *status = kPathFound;
    return result;
}

bool FindVariablePosition(const CString& applicationName, const CString& path, CString& typeName,
                          int32_t* position) {
    ApplicationUnit* application =
        CurrentProject != nullptr ? CurrentProject->GetApplication(applicationName) : nullptr;
    RootModType* root = application != nullptr ? application->GetRootModType() : nullptr;
    if (root == nullptr)
        return false;
    const int32_t dot = path.Find('.');
    char ident[kIdentLength];
    if (dot < 0) {
        CStringToIdent(path, ident);
        if (FindIn(root->FirstGlobalVariable(), ident, position) != nullptr ||
            FindIn(root->FirstVariable(), ident, position) != nullptr) {
            typeName = root->GetName();
            return true;
        }
        return false;
    }
    CStringToIdent(path.Left(dot), ident);
    ProgInst* program = application->FindProgram(ident);
    ObjType* type = program != nullptr ? program->GetType() : nullptr;
    if (type == nullptr || !type->IsPOUType())
        return false;
    CStringToIdent(path.Mid(dot + 1), ident);
    if (FindIn(CastToPOUType(type)->FirstVariable(), ident, position) == nullptr)
        return false;
    typeName = type->GetName();
    return true;
}
