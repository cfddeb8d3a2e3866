#pragma once
// An entry of a connection index: it points at one variable connection and is keyed by a name the
// connection gives (its channel address, variable name or signal name, by kind). Entries with equal keys
// sit in one chain of their table, newest first; walking them is how two connections of one variable or
// of one signal are found and counted.

#include "source/DataLayer/cc_objects/Connections/hash_table.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace CC_Objects {

class IHWVarConnection;
class HashElement;

using ConnectionTable = CHashTable<const std::string, HashElement>;

class HashElement {
public:
    explicit HashElement(IHWVarConnection* connection) : m_pConnection(connection) {}
    HashElement(const HashElement&) = delete;
    HashElement& operator=(const HashElement&) = delete;
    virtual ~HashElement();

    // Another entry of the table with this entry's key: the next one after this entry in the chain, else
    // the first one before it; null when there is none or the table cannot be found.
    virtual HashElement* GetNextDuplicate();
    virtual std::string GetKey() = 0;
    // The first entry of the found table's chain with this entry's key.
    virtual HashElement* GetFirstWithKey();
    // Looks the entry's table up again (a table made later is found) and keeps it; false without one.
    virtual bool FindTable() = 0;

    // Remembered for the chain walks; the table asks for it whenever the entry is entered.
    uint32_t GetHash() { return m_Hash = NameHash(GetKey()); }
    uint32_t KnownHash() const { return m_Hash; }
    bool HasKey(const std::string& key) { return NamesEqualNoCase(GetKey(), key); }
    // The next entry in the chain with this entry's key, without wrapping round.
    HashElement* GetNextWithSameKey();
    // The number of the table's other entries with this entry's key; 0 without a table.
    int32_t GetNrOfDuplicates();

    // The connection as the dumps show it, or "NIL" and the dash line without one.
    void Dump(std::FILE* file);

    IHWVarConnection* GetConnection() const { return m_pConnection; }
    HashElement* GetNext() const { return m_pNext; }
    void SetNext(HashElement* next) { m_pNext = next; }
    ConnectionTable* GetTable() const { return m_pTable; }

protected:
    void SetTable(ConnectionTable* table) { m_pTable = table; }

private:
    // From after this entry round to it again: the entries of the chain with its key, in that order;
    // visit returns true to stop. Needs the table.
    template <class Visit> HashElement* WalkEqualKeys(Visit visit);

    IHWVarConnection* m_pConnection = nullptr;
    HashElement* m_pNext = nullptr;
    ConnectionTable* m_pTable = nullptr;
    uint32_t m_Hash = 0;
};

} // namespace CC_Objects
