#pragma once
// The access variables of the controllers: per controller one table of entries, each publishing a
// variable of an application under an access name for one protocol kind (1 named access "MMS", 3 named
// access on the legacy fieldbus, 4 addressed access), and the change times of the applications' I/O
// connections on the controller. An entry is shared by the table and the lists that readers and
// editors build from it; one whose binding is cleared stays in the table and refers to no variable.

#include "runtime/base/cstring.h"
#include "runtime/system/objects/change_stamp.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int32_t kAccessKindNamed = 1;
inline constexpr int32_t kAccessKindFieldbus = 3;
inline constexpr int32_t kAccessKindAddressed = 4;

struct AccessVariableEntry {
    CString accessName;
    CString application;
    CString variablePath;
    CString controller;
    int32_t kind = 0;
    bool readOnly = false;
    int32_t row = 0;
    // False once the binding is cleared: the entry then refers to no variable.
    bool bound = false;
};
using AccessVariableEntryRef = std::shared_ptr<AccessVariableEntry>;
using AccessVariableList = std::vector<AccessVariableEntryRef>;

inline constexpr uint32_t kAccessNameBuckets = 997;
// An element of that controller name exists already.
inline constexpr int32_t kAccessElementExists = 5007;

// The bucket of an access name: h = h x 33 + character, letters folded to one case, modulo the bucket
// count.
uint32_t AccessNameBucket(const CString& name);

class AccessVariableData {
public:
    explicit AccessVariableData(const CString& controller)
        : m_controller(controller), m_nameHash(kAccessNameBuckets) {}

    const CString& GetControllerName() const { return m_controller; }
    void SetControllerName(const CString& name) { m_controller = name; }

    // Appends the table's entries of the kind, in table order.
    void CollectOfKind(int32_t kind, AccessVariableList& entries) const;
    bool Contains(const AccessVariableEntry* entry) const;
    // The list becomes the table's entries of its kind, in list order, after the other kinds.
    void InstallList(int32_t kind, const AccessVariableList& list);
    // The first bound entry of that access name (without regard to case), through the name hash; null
    // when there is none.
    AccessVariableEntry* FindByAccessName(const CString& name) const;

    // The I/O connections of the applications on the controller, in the order they were made known.
    struct IOConnection {
        CString application;
        ChangeStamp::ChangeTime changeTime{0, 0};
    };
    const std::vector<IOConnection>& GetIOConnections() const { return m_ioConnections; }
    void AddIOConnection(const CString& application);
    // False (and the time 0) when the application has no I/O connection here; logged.
    bool GetVarConnChangeTime(const CString& application, ChangeStamp::ChangeTime& time) const;
    bool SetVarConnChangeTime(const CString& application, const ChangeStamp::ChangeTime& time);

    uint64_t GetSaveDate() const { return m_saveDate; }
    void SetSaveDate(uint64_t date) { m_saveDate = date; }
    ChangeStamp& GetChangeStamp() { return m_changeStamp; }

private:
    void RebuildNameHash();

    CString m_controller;
    AccessVariableList m_entries;
    // Bound entries by access name; rebuilt whenever a list is installed.
    std::vector<std::vector<AccessVariableEntry*>> m_nameHash;
    std::vector<IOConnection> m_ioConnections;
    uint64_t m_saveDate = 0;
    ChangeStamp m_changeStamp;
};

// The controller's data by name (without regard to case), or null; Provide makes it when missing.
AccessVariableData* FindAccessVariableData(const CString& controllerName);
AccessVariableData& ProvideAccessVariableData(const CString& controllerName);
void FreeAccessVariableData(const CString& controllerName);
// A new controller's element, put into the process-wide list; null with status kAccessElementExists
// when the list holds one of that name, else status 0.
AccessVariableData* CreateAccessVariableData(const CString& controllerName, int32_t& status);
// Takes the element out of the list and deletes it; nothing for null or an element not in the list.
void FreeAccessVariableData(AccessVariableData* data);

// The entry refers to no variable any more.
void ClearAccessVariableBinding(AccessVariableEntry& entry);

// The variable-connection change time of an application on a controller; an unknown one is logged
// ("SetVAVarConnChangeTime, %s not found in %s") and changes nothing.
void SetVAVarConnChangeTime(const CString& controllerName, const CString& application,
                            const ChangeStamp::ChangeTime& time);

// Where the link tables refer to an application's variables: the names of the controllers with an entry
// of the application whose variable path holds the filter (at its start with matchAtStart, else after
// it; every entry with all), each once and ended by the byte 0xA3, then a NUL. False when the buffer of
// size bytes is too small.
bool ListAccessVariableReferences(const CString& application, const CString& filter, bool matchAtStart,
                                  bool all, uint32_t size, char* buffer);
// The link tables' entries of the unit whose variable path begins with the old prefix (letter case
// ignored) take the new prefix instead; the number of entries renamed.
int32_t RenameLinkReferences(const CString& unitName, const CString& oldPrefix, const CString& newPrefix);
