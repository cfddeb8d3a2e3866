#pragma once
// The init-value collection of a single program, control-module or diagram type: records of init
// values by instance path, ordered by path without regard to case. While the modified flag is set,
// every change is reported to the owner type as a structural change. The two copy forms share the
// records of their source for the dialogs that repair init values after the instance structure
// changed.

#include "source/DataLayer/AppObjects/POU/InitValues/is_data_pou.h"

#include <set>

class POUType;
class XMLTextWriter;

// Orders records by path, compared upper-cased.
struct ISDataPOUPathLess {
    bool operator()(const ISDataPOU* a, const ISDataPOU* b) const;
};

class ISDataCollection;

class ISDataCollectionVisitor {
public:
    virtual ~ISDataCollectionVisitor() = default;
    virtual void Begin(ISDataCollection& collection) = 0;
    virtual void Visit(ISDataPOU& record) = 0;
    virtual void End(ISDataCollection& collection) = 0;
};

class ISDataCollection {
public:
    explicit ISDataCollection(POUType* owner);
    // A deep copy of the source's records.
    ISDataCollection(POUType* owner, const ISDataCollection& source);
    ISDataCollection(const ISDataCollection&) = delete;
    ISDataCollection& operator=(const ISDataCollection&) = delete;
    // Deletes the records (the copy forms only drop them).
    virtual ~ISDataCollection();

    POUType* GetOwner() const { return owner_; }
    using Records = std::multiset<ISDataPOU*, ISDataPOUPathLess>;
    const Records& GetRecords() const { return records_; }
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }

    // Takes the record over, replacing (and deleting) records of the same path; records of status 2
    // or 4 are refused (and stay the caller's). True when it was inserted.
    bool Insert(ISDataPOU* record);
    // The record of that path (case-insensitive), or null.
    ISDataPOU* Find(const CString& path) const;
    // Deletes every record; notify is set when something was deleted.
    void Clear(bool& notify);
    // Removes the records at the path or below it ("path." followed by more).
    void RemoveByPrefix(const CString& path, bool& removed);
    // Removes the records of exactly that path (case-insensitive).
    void RemoveByName(const CString& path);
    // Gives the records at or below the old path the new path in place of the old prefix; records of
    // status 2 or 4 are left alone.
    void RenamePrefix(const CString& oldPath, const CString& newPath, bool& changed);
    // Takes this record out (not deleted); true when it was there.
    bool RemoveRecord(ISDataPOU* record);
    void SetModified(bool notify);
    // Changes are no longer reported until SetModified (a reader builds a collection this way).
    void ClearModified() { modified_ = false; }
    bool IsModified() const { return modified_; }

    void Accept(ISDataCollectionVisitor& visitor);
    // The "InitValues" element with one "InitValue" per value, in path order.
    void WriteInitValuesXML(XMLTextWriter& writer) const;

protected:
    // A collection that holds its source's records without owning them.
    ISDataCollection(POUType* owner, bool ownsRecords) : owner_(owner), ownsRecords_(ownsRecords) {}
    void InsertShared(ISDataPOU* record) { records_.insert(record); }
    // Insert without the change report.
    bool InsertQuiet(ISDataPOU* record);
    void ReportChanged();
    void DeleteRecord(ISDataPOU* record);

private:
    POUType* owner_;
    Records records_;
    bool modified_ = true;
    bool ownsRecords_ = true;
};

// The source's records, shared.
class ISDataCollectionCopy : public ISDataCollection {
public:
    explicit ISDataCollectionCopy(ISDataCollection& source) : ISDataCollectionCopy(source, true) {}
    ISDataCollection& GetSource() const { return source_; }

protected:
    // With takeAll false the set starts empty.
    ISDataCollectionCopy(ISDataCollection& source, bool takeAll);

private:
    ISDataCollection& source_;
};

// The source's records whose path status is 1 or 3 (a path that needs repair). Making the copy
// reports no change.
class ISDataCollectionCopyWithBadPaths final : public ISDataCollectionCopy {
public:
    explicit ISDataCollectionCopyWithBadPaths(ISDataCollection& source);
};
