#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"

#include "runtime/base/session_log.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace {

std::vector<std::unique_ptr<AccessVariableData>>& AllData() {
    static std::vector<std::unique_ptr<AccessVariableData>> data;
    return data;
}

} // namespace

uint32_t AccessNameBucket(const CString& name) {
    uint32_t hash = 0;
    for (const char c : name.str())
        hash = hash * 33 + static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
    return hash % kAccessNameBuckets;
}

void AccessVariableData::CollectOfKind(int32_t kind, AccessVariableList& entries) const {
    for (const AccessVariableEntryRef& entry : m_entries)
        if (entry->kind == kind)
            entries.push_back(entry);
}

bool AccessVariableData::Contains(const AccessVariableEntry* entry) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [entry](const AccessVariableEntryRef& own) { return own.get() == entry; });
}

void AccessVariableData::InstallList(int32_t kind, const AccessVariableList& list) {
    std::erase_if(m_entries, [kind](const AccessVariableEntryRef& entry) { return entry->kind == kind; });
    for (const AccessVariableEntryRef& entry : list) {
        entry->kind = kind;
        m_entries.push_back(entry);
    }
    RebuildNameHash();
}

void AccessVariableData::RebuildNameHash() {
    for (auto& bucket : m_nameHash)
        bucket.clear();
    for (const AccessVariableEntryRef& entry : m_entries)
        if (entry->bound)
            m_nameHash[AccessNameBucket(entry->accessName)].push_back(entry.get());
}

AccessVariableEntry* AccessVariableData::FindByAccessName(const CString& name) const {
    // A binding cleared since the last install leaves the entry in its bucket.
    for (AccessVariableEntry* entry : m_nameHash[AccessNameBucket(name)])
        if (entry->bound && entry->accessName.CompareNoCase(name) == 0)
            return entry;
    return nullptr;
}

void AccessVariableData::AddIOConnection(const CString& application) {
    for (const IOConnection& connection : m_ioConnections)
        if (connection.application.CompareNoCase(application) == 0)
            return;
    m_ioConnections.push_back({application, {0, 0}});
}

bool AccessVariableData::GetVarConnChangeTime(const CString& application,
                                              ChangeStamp::ChangeTime& time) const {
    for (const IOConnection& connection : m_ioConnections)
        if (connection.application.CompareNoCase(application) == 0) {
            time = connection.changeTime;
            return true;
        }
    mPrint(1, "GetVAVarConnChangedTime, %s not found in %s", application.GetString(),
           m_controller.GetString());
    time = {0, 0};
    return false;
}

bool AccessVariableData::SetVarConnChangeTime(const CString& application,
                                              const ChangeStamp::ChangeTime& time) {
    for (IOConnection& connection : m_ioConnections)
        if (connection.application.CompareNoCase(application) == 0) {
            connection.changeTime = time;
            return true;
        }
    return false;
}

AccessVariableData* FindAccessVariableData(const CString& controllerName) {
    for (const auto& data : AllData())
        if (data->GetControllerName().CompareNoCase(controllerName) == 0)
            return data.get();
    return nullptr;
}

AccessVariableData& ProvideAccessVariableData(const CString& controllerName) {
    if (AccessVariableData* data = FindAccessVariableData(controllerName))
        return *data;
    AllData().push_back(std::make_unique<AccessVariableData>(controllerName));
    return *AllData().back();
}

void FreeAccessVariableData(const CString& controllerName) {
    std::erase_if(AllData(), [&](const std::unique_ptr<AccessVariableData>& data) {
        return data->GetControllerName().CompareNoCase(controllerName) == 0;
    });
}

AccessVariableData* CreateAccessVariableData(const CString& controllerName, int32_t& status) {
    if (FindAccessVariableData(controllerName) != nullptr) {
        status = kAccessElementExists;
        return nullptr;
    }
    status = 0;
    AllData().push_back(std::make_unique<AccessVariableData>(controllerName));
    return AllData().back().get();
}

void FreeAccessVariableData(AccessVariableData* data) {
    std::erase_if(AllData(),
                  [data](const std::unique_ptr<AccessVariableData>& own) { return own.get() == data; });
}

void ClearAccessVariableBinding(AccessVariableEntry& entry) {
    entry.application.Empty();
    entry.variablePath.Empty();
    entry.bound = false;
}

void SetVAVarConnChangeTime(const CString& controllerName, const CString& application,
                            const ChangeStamp::ChangeTime& time) {
    AccessVariableData* data = FindAccessVariableData(controllerName);
    if (data == nullptr || !data->SetVarConnChangeTime(application, time))
        mPrint(1, "SetVAVarConnChangeTime, %s not found in %s", application.GetString(),
               controllerName.GetString());
}

namespace {

std::string UpperText(const CString& text) {
    std::string upper = text.str();
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace

bool ListAccessVariableReferences(const CString& application, const CString& filter, bool matchAtStart,
                                  bool all, uint32_t size, char* buffer) {
    if (size == 0 || buffer == nullptr)
        return false;
    const std::string wanted = UpperText(filter);
    std::string answer;
    for (const auto& data : AllData()) {
        AccessVariableList entries;
        for (int32_t kind : {kAccessKindNamed, kAccessKindFieldbus, kAccessKindAddressed})
            data->CollectOfKind(kind, entries);
        const bool refers = std::any_of(entries.begin(), entries.end(), [&](const AccessVariableEntryRef& e) {
            if (!e->bound || e->application.CompareNoCase(application) != 0)
                return false;
            const size_t at = UpperText(e->variablePath).find(wanted);
            return all || (matchAtStart ? at == 0 : at != std::string::npos && at > 0);
        });
        if (refers)
            answer += data->GetControllerName().str() + '\xA3';
    }
    if (answer.size() >= size)
        return false;
    std::copy(answer.begin(), answer.end(), buffer);
    buffer[answer.size()] = '\0';
    return true;
}

int32_t RenameLinkReferences(const CString& unitName, const CString& oldPrefix, const CString& newPrefix) {
    if (oldPrefix.IsEmpty())
        return 0;
    const std::string prefix = UpperText(oldPrefix);
    int32_t renamed = 0;
    for (const auto& data : AllData()) {
        AccessVariableList entries;
        for (int32_t kind : {kAccessKindNamed, kAccessKindFieldbus, kAccessKindAddressed})
            data->CollectOfKind(kind, entries);
        for (const AccessVariableEntryRef& entry : entries) {
            if (!entry->bound || entry->application.CompareNoCase(unitName) != 0 ||
                UpperText(entry->variablePath).compare(0, prefix.size(), prefix) != 0)
                continue;
            entry->variablePath = newPrefix + entry->variablePath.Mid(oldPrefix.GetLength());
            ++renamed;
        }
    }
    return renamed;
}
