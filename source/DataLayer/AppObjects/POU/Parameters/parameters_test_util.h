#pragma once
// What the tests of parameters and commits share: a recorder of change codes and a type look-up for
// placement.

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace parameters_test {

class ChangeCodes : public IChangeReportListener {
public:
    void TypeChanged(SourceCodeUnit*, ObjType* type, int32_t code) override {
        codes.push_back(code);
        types.push_back(type);
    }
    std::vector<int32_t> codes;
    std::vector<ObjType*> types;
};

// Types found by placement by name and id class, for the life of the object.
class TypeLookup {
public:
    TypeLookup() {
        Types().clear();
        SetInstanceTypeLookup(&Find);
    }
    ~TypeLookup() {
        SetInstanceTypeLookup(nullptr);
        Types().clear();
    }
    void Offer(ObjType* type) {
        CString name;
        IdentToCString(type->OwnIdent(), name);
        Types()[{name.str(), type->GetIdClass()}] = type;
    }

private:
    static std::map<std::pair<std::string, int32_t>, ObjType*>& Types() {
        static std::map<std::pair<std::string, int32_t>, ObjType*> types;
        return types;
    }
    static ObjType* Find(SourceCodeUnit*, const char* name, const char*, int32_t idClass) {
        CString text;
        IdentToCString(name, text);
        auto it = Types().find({text.str(), idClass});
        return it != Types().end() ? it->second : nullptr;
    }
};

} // namespace parameters_test
