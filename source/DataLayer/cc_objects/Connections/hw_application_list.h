#pragma once
// The applications known to the hardware configurations, each with the variable table of its
// connections (keyed by variable name). One list for the process, made on first use, never destroyed.
// Connections and the controllers' entries point at an element's name, so an element renamed carries
// them along.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/Connections/ihw_application_list.h"

#include <list>
#include <string>

namespace CC_Objects {

class CCO_HWApplElement : public IUnknown {
public:
    CCO_HWApplElement() = default;
    CCO_HWApplElement(const CCO_HWApplElement&) = delete;
    CCO_HWApplElement& operator=(const CCO_HWApplElement&) = delete;
    // The table is not the element's to delete.
    ~CCO_HWApplElement() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name);
    ConnectionTable* GetTable() const { return m_pTable; }
    void SetTable(ConnectionTable* table) { m_pTable = table; }

private:
    std::string m_Name;
    ConnectionTable* m_pTable = nullptr;
};

class CCO_HWApplicationList : public IHWApplicationList {
public:
    static CCO_HWApplicationList* Instance() { return static_cast<CCO_HWApplicationList*>(getInstance()); }

    IHWVarConnection* GetVarConnection(const std::string& applicationName, const std::string& variableName,
                                       int32_t& status) override;
    bool ExistsApplication(const std::string& applicationName) override;
    int32_t CheckApplication(const std::string& applicationName) override;
    void Reserved() override {}
    void RenameApplication(const std::string& oldName, const std::string& newName) override;
    void RemoveApplication(const std::string& applicationName) override;
    bool GetConnectedChannels(const std::string& applicationName, const std::string& filter,
                              bool matchAtStart, bool all, uint32_t bufferSize, char* buffer) override;
    void RenameVariablePrefix(const std::string& applicationName, const std::string& oldPrefix,
                              const std::string& newPrefix) override;

    // The element of the application (letter case ignored), moved to the front of the list; null when the
    // application is not listed.
    CCO_HWApplElement* FindApplElement(const std::string& applicationName);
    // Null when the application is not listed.
    void GetApplicationTable(const std::string& applicationName, ConnectionTable*& table);
    ConnectionTable* GetApplicationTable(const std::string& applicationName);
    // The element, made at the front with an empty variable table when the application is not listed.
    CCO_HWApplElement* FindOrAddApplication(const std::string& applicationName);

    // The listed elements, most recently looked up first.
    const std::list<CCO_HWApplElement*>& GetElements() const { return m_Elements; }

private:
    friend class IHWApplicationList;
    CCO_HWApplicationList() = default;

    // Moves one connection of the old table over to the application of the new one.
    void MoveConnection(HashElement* element, ConnectionTable* from, ConnectionTable* to,
                        const std::string& newName);

    std::list<CCO_HWApplElement*> m_Elements;
};

} // namespace CC_Objects
