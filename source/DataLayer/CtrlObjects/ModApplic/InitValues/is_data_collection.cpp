#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <vector>

namespace {

constexpr int32_t kPathStatusRefused2 = 2;
constexpr int32_t kPathStatusRefused4 = 4;

bool IsRefusedStatus(int32_t status) {
    return status == kPathStatusRefused2 || status == kPathStatusRefused4;
}

CString Upper(const CString& text) {
    CString upper(text);
    upper.MakeUpper();
    return upper;
}

// The path is the prefix itself or continues it with ".".
bool IsAtOrBelow(const CString& path, const CString& upperPrefix) {
    const CString upper = Upper(path);
    if (upper == upperPrefix)
        return true;
    return upper.GetLength() > upperPrefix.GetLength() && upper[upperPrefix.GetLength()] == '.' &&
           upper.Left(upperPrefix.GetLength()) == upperPrefix;
}

} // namespace

bool ISDataPOUPathLess::operator()(const ISDataPOU* a, const ISDataPOU* b) const {
    return Upper(a->GetPath()).Compare(Upper(b->GetPath())) < 0;
}

ISDataCollection::ISDataCollection(POUType* owner) : owner_(owner) {}

ISDataCollection::ISDataCollection(POUType* owner, const ISDataCollection& source) : owner_(owner) {
    for (const ISDataPOU* record : source.records_)
        records_.insert(new ISDataPOU(*record));
}

ISDataCollection::~ISDataCollection() {
    if (ownsRecords_)
        for (ISDataPOU* record : records_)
            delete record;
    records_.clear();
}

void ISDataCollection::ReportChanged() {
    if (modified_ && owner_ != nullptr)
        owner_->ReportChange(true);
}

void ISDataCollection::DeleteRecord(ISDataPOU* record) {
    if (ownsRecords_)
        delete record;
}

bool ISDataCollection::Insert(ISDataPOU* record) {
    if (!InsertQuiet(record))
        return false;
    ReportChanged();
    return true;
}

bool ISDataCollection::InsertQuiet(ISDataPOU* record) {
    if (record == nullptr || IsRefusedStatus(record->GetStatus()))
        return false;
    ISDataPOU key(record->GetPath());
    auto [first, last] = records_.equal_range(&key);
    for (auto it = first; it != last;) {
        ISDataPOU* old = *it;
        it = records_.erase(it);
        if (old != record)
            DeleteRecord(old);
    }
    records_.insert(record);
    return true;
}

ISDataPOU* ISDataCollection::Find(const CString& path) const {
    ISDataPOU key(path);
    auto it = records_.find(&key);
    return it != records_.end() ? *it : nullptr;
}

void ISDataCollection::Clear(bool& notify) {
    const bool any = !records_.empty();
    for (ISDataPOU* record : records_)
        DeleteRecord(record);
    records_.clear();
    if (any) {
        notify = true;
        SetModified(true);
    }
}

void ISDataCollection::RemoveByPrefix(const CString& path, bool& removed) {
    const CString prefix = Upper(path);
    removed = false;
    for (auto it = records_.begin(); it != records_.end();) {
        if (IsAtOrBelow((*it)->GetPath(), prefix)) {
            DeleteRecord(*it);
            it = records_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        ReportChanged();
}

void ISDataCollection::RemoveByName(const CString& path) {
    ISDataPOU key(path);
    auto [first, last] = records_.equal_range(&key);
    if (first == last)
        return;
    for (auto it = first; it != last; ++it)
        DeleteRecord(*it);
    records_.erase(first, last);
    ReportChanged();
}

void ISDataCollection::RenamePrefix(const CString& oldPath, const CString& newPath, bool& changed) {
    const CString prefix = Upper(oldPath);
    changed = false;
    std::vector<ISDataPOU*> moved;
    for (auto it = records_.begin(); it != records_.end();) {
        ISDataPOU* record = *it;
        if (!IsRefusedStatus(record->GetStatus()) && IsAtOrBelow(record->GetPath(), prefix)) {
            it = records_.erase(it);
            record->SetPath(newPath + record->GetPath().Mid(prefix.GetLength()));
            moved.push_back(record);
        } else {
            ++it;
        }
    }
    for (ISDataPOU* record : moved)
        records_.insert(record);
    changed = !moved.empty();
    if (changed)
        ReportChanged();
}

bool ISDataCollection::RemoveRecord(ISDataPOU* record) {
    for (auto it = records_.begin(); it != records_.end(); ++it)
        if (*it == record) {
            records_.erase(it);
            return true;
        }
    return false;
}

void ISDataCollection::SetModified(bool notify) {
    modified_ = true;
    if (notify)
        ReportChanged();
}

void ISDataCollection::Accept(ISDataCollectionVisitor& visitor) {
    visitor.Begin(*this);
    for (ISDataPOU* record : records_)
        visitor.Visit(*record);
    visitor.End(*this);
}

void ISDataCollection::WriteInitValuesXML(XMLTextWriter& writer) const {
    writer.StartElement("InitValues");
    for (const ISDataPOU* record : records_)
        for (const ISInitVal& value : record->GetValues()) {
            writer.StartElement("InitValue");
            writer.AddAttribute("POUPath", record->GetPath().str());
            writer.AddAttribute("Name", value.name.str());
            writer.AddAttribute("Value", value.value.str());
            writer.EndElement("InitValue");
        }
    writer.EndElement("InitValues");
}

ISDataCollectionCopy::ISDataCollectionCopy(ISDataCollection& source, bool takeAll)
    : ISDataCollection(source.GetOwner(), false), source_(source) {
    if (takeAll)
        for (ISDataPOU* record : source.GetRecords())
            InsertShared(record);
}

ISDataCollectionCopyWithBadPaths::ISDataCollectionCopyWithBadPaths(ISDataCollection& source)
    : ISDataCollectionCopy(source, false) {
    for (ISDataPOU* record : source.GetRecords())
        if (record->GetStatus() >= 1 && record->GetStatus() <= 4)
            InsertQuiet(record);
}
