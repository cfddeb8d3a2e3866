#pragma once
// What the project-constant tests share: the type-name table read from a test configuration, a root
// of their own beside the test project, and setters of library defaults and project overrides.

#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

namespace project_constants_test {

inline constexpr char kTypeNames[] =
    " bool\n word\n dword\n int\n dint\n uint\n real\n string\n task\n tObject\n"
    " ArrayObject\n QueueObject\n time\n date_and_time\n AnyType\n";

class ConstantTreeFixture : public project_test::ProjectFixture {
protected:
    ConstantTreeFixture() {
        config_.AddSection("SIMPLENAMES", kTypeNames);
        LoadSimpleNames();
    }
    ~ConstantTreeFixture() override {
        delete root;
        SetConfigFileReader(nullptr);
        LoadSimpleNames();
    }

    // The name as a 32-character identifier (valid until the next call).
    static const char* Id(const char* name) {
        static char id[kIdentLength];
        TextToIdent(id, name);
        return id;
    }
    static void Default(IProjectConstant* c, LibraryUnit* library, const char* text, const char* type,
                        const TimeValue* time = nullptr) {
        pString s = __CreateString(0, text);
        c->SetLibraryValue(library, s, Id(type));
        DeleteString(&s);
        if (time != nullptr)
            c->SetChangeTime(*time, library);
    }
    static void Override(IProjectConstant* c, const char* text, const char* type,
                         const TimeValue* time = nullptr) {
        c->SetOverrideValue(__CreateString(0, text));
        c->SetType(Id(type), nullptr);
        if (time != nullptr)
            c->SetChangeTime(*time, nullptr);
    }

    system_test::TestConfigFile config_;
    ProjectConstantRoot* root = new ProjectConstantRoot();
};

} // namespace project_constants_test
