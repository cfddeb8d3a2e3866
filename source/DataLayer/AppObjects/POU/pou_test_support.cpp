#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"

namespace pou_test {

void ModelDeleter::operator()(ObjType* type) const {
    delete type;
}

void ModelDeleter::operator()(ObjInst* instance) const {
    delete instance;
}

void ModelDeleter::operator()(Signal* signal) const {
    delete signal;
}

std::vector<std::string> NameStackNames() {
    std::vector<std::string> names;
    for (const char* e = FirstStackName(); e != nullptr; e = static_cast<const char*>(SuccElem(e))) {
        CString name;
        IdentToCString(e, name);
        names.push_back(name.str());
    }
    return names;
}

SingleModType* AddSubModule(POUType* holder, const char* name) {
    auto* instance = new CMInst(Id(name));
    auto* single = new SingleModType(Id("x"));
    instance->SetSingleType(single);
    holder->AppendCMInst(instance);
    return single;
}

} // namespace pou_test

namespace {

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new pou_test::ModelEnvironment);

} // namespace
