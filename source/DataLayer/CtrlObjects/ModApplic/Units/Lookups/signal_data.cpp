#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_data.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string KeyOf(const CString& name) {
    std::string key = name.str();
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void HandOverInstances(const ObjInst* first, const SignalDataSink& sink, bool singleOnly) {
    for (const ObjInst* i = first; i != nullptr; i = static_cast<const ObjInst*>(SuccElem(i))) {
        ObjType* type = i->GetType();
        if (type == nullptr || (singleOnly && (i->GetSingleType() == nullptr || type->IsReusable())))
            continue;
        sink(*type, i->GetFullInstanceName());
    }
}

} // namespace

void GetSignalDataInAnApplication(const ApplicationUnit& application, const SignalDataSink& sink) {
    RootModType* root = application.GetRootModType();
    if (root == nullptr)
        return;
    sink(*root, application.GetName());
    HandOverInstances(application.FirstSubModule(), sink, true);
    HandOverInstances(application.FirstDiagram(), sink, false);
    HandOverInstances(application.FirstProgram(), sink, false);
}

void GetSignalDataInAllApplications(const Project& project, const SignalDataSink& sink) {
    for (const ApplicationUnit* a = project.FirstApplication(); a != nullptr;
         a = static_cast<const ApplicationUnit*>(SuccElem(a)))
        GetSignalDataInAnApplication(*a, sink);
}

void SignalPathMap::Add(const CString& name, const CString& path, const CString& number) {
    const int32_t value =
        number.CompareNoCase("auto") == 0 ? -1 : static_cast<int32_t>(std::strtol(number, nullptr, 10));
    entries_[KeyOf(name)].push_back(Entry{path, value});
}

void SignalPathMap::Get(const CString& name, std::vector<Entry>& out) const {
    out.clear();
    if (auto it = entries_.find(KeyOf(name)); it != entries_.end())
        out = it->second;
}
