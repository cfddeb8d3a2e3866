#pragma once
// The objects that stand for the types and files of a hardware library: the hardware definition text
// of each type, its firmware and protocol-handler binaries with their index files, update images, help
// files, icons and the files of the device-import wizard. A file object knows its name, extension,
// version and time stamp, its owner (a type, an import file or the library itself), its folder and
// path, and writes itself as one element of the library's documents. The storage's visitors read and
// write them.
//
// The objects are typed-heap elements, each with the element type of its class; the type, an import
// file or the library owns them.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class DIWConfigFile;
class DIWImportFile;
class FWFile;
class FWIdxFile;
class HWDFile;
class HWFileObject;
class HWHelpFile;
class HWIconFile;
class HWLibraryUnit;
class HWType;
class PHControllerFile;
class PHIdxFile;
class PHTavrinFile;
class UpdateFile;
class XMLTextWriter;

// The storage's visitors of library objects: one operation per kind.
class IHWObjectVisitor {
public:
    virtual ~IHWObjectVisitor() = default;
    virtual void VisitHWType(HWType* type) = 0;
    virtual void VisitPHTavrinFile(PHTavrinFile* file) = 0;
    virtual void VisitPHControllerFile(PHControllerFile* file) = 0;
    virtual void VisitFWFile(FWFile* file) = 0;
    virtual void VisitUpdateFile(UpdateFile* file) = 0;
    virtual void VisitFWIdxFile(FWIdxFile* file) = 0;
    virtual void VisitPHIdxFile(PHIdxFile* file) = 0;
    virtual void VisitHWDFile(HWDFile* file) = 0;
    virtual void VisitHWHelpFile(HWHelpFile* file) = 0;
    virtual void VisitDIWImportFile(DIWImportFile* file) = 0;
    virtual void VisitDIWConfigFile(DIWConfigFile* file) = 0;
    virtual void VisitHWIconFile(HWIconFile* file) = 0;
};

class HWObject : public HeapObj {
public:
    TYPED_HEAP_ALLOCATION(vHWObject)
    explicit HWObject(const CString& name) : m_Name(name) {}
    HWObject(const HWObject&) = delete;
    HWObject& operator=(const HWObject&) = delete;
    ~HWObject() override = default;

    // A new object of the same class with the same name, time stamp, version and extension; no owner,
    // no library, new.
    virtual HWObject* Clone() const = 0;
    virtual bool IsHWType() const { return false; }
    virtual bool IsHWFileObject() const { return false; }
    virtual bool IsPHTavrinFile() const { return false; }
    virtual bool IsPHControllerFile() const { return false; }
    virtual bool IsFWFile() const { return false; }
    virtual bool IsUpdateFile() const { return false; }
    virtual bool IsFWIdxFile() const { return false; }
    virtual bool IsPHIdxFile() const { return false; }
    virtual bool IsHWDFile() const { return false; }
    virtual bool IsHWLibraryFile() const { return false; }
    virtual bool IsHWHelpFile() const { return false; }
    virtual bool IsDIWImportFile() const { return false; }
    virtual bool IsDIWConfigFile() const { return false; }
    virtual bool IsHWIconFile() const { return false; }
    virtual CString GetName() const = 0;
    virtual CString GetFileName() const = 0;
    virtual void SetHWLibrary(HWLibraryUnit* library) = 0;
    virtual HWLibraryUnit* GetHWLibrary() const = 0;
    // Relative to the configured roots ("HWLibraries:" ...).
    virtual CString GetFolder() const = 0;
    // The absolute folder.
    virtual CString GetFolderPath() const = 0;
    virtual void Accept(IHWObjectVisitor& visitor) = 0;
    // The GUID under which the central storage keeps the object's files: a type's own GUID.
    virtual GUID GetObjectGuid() const { return GUID_NULL; }
    // A file that this object holds is being destroyed: a type clears the member that holds it.
    virtual void ForgetFile(HWFileObject*) {}
    // The stored spelling of a name read back.
    void SetName(const CString& name) { m_Name = name; }
    // The name as given, before a kind makes it fit for a file name.
    const CString& GetStoredName() const { return m_Name; }

protected:
    CString m_Name;
};

class HWFileObject : public HWObject {
public:
    TYPED_HEAP_ALLOCATION(vHWFileObject)
    // New, unowned, without version and extension, stamped now.
    explicit HWFileObject(const CString& name);

    bool IsHWFileObject() const override { return true; }
    CString GetName() const override { return m_Name; }
    // The name, a full stop and the extension.
    CString GetFileName() const override;
    void SetHWLibrary(HWLibraryUnit*) override {}
    HWLibraryUnit* GetHWLibrary() const override;
    CString GetFolder() const override;
    CString GetFolderPath() const override;

    // One element of the library documents: the kind's element with "Name", "Version", "TimeStamp" and
    // "Extension" (and what a kind adds).
    virtual void WriteXML(XMLTextWriter& writer) const;
    virtual CString GetElementName() const { return CString(); }
    // The owner type's GUID; without owner the zero GUID (a library file: its library's).
    virtual GUID GetOwnerGuid() const;
    virtual CString GetDefaultExtension() const { return CString(); }
    virtual void SetTimeStamp(const TimeValue& stamp) { m_TimeStamp = stamp; }

    // The full local path of the file.
    CString GetCompleteFileName() const;
    // The next file of the owner type after this one (definition file, firmware, update file, firmware
    // index files, protocol-handler binary, controller protocol-handler files, protocol-handler index
    // files, help file); null at the end and for the kinds a type does not hold.
    HWFileObject* GetNextFileObject() const;

    // The file in the central storage, addressed by the owner GUID and the file name. Negative on
    // failure; extracting and storing log their failures.
    HRESULT ExtractFileToFolder(const CString& folder);
    // The local copy exists and carries the object's time stamp (compared to the minute).
    HRESULT UpdateLocalFile();
    HRESULT StoreInCentralStorage();
    HRESULT RemoveFromCentralStorage();
    bool FileExists() const;

    HWObject* GetOwner() const { return m_pOwner; }
    void SetOwner(HWObject* owner) { m_pOwner = owner; }
    // The storage writes a new file into the central storage unless storing is inhibited.
    bool IsNew() const { return m_bNew != 0; }
    void SetNew(bool on) { m_bNew = on ? 1 : 0; }
    bool IsStoreInhibited() const { return m_bStoreInhibit != 0; }
    void SetStoreInhibited(bool on) { m_bStoreInhibit = on ? 1 : 0; }
    const TimeValue& GetTimeStamp() const { return m_TimeStamp; }
    const CString& GetVersion() const { return m_Version; }
    void SetVersion(const CString& version) { m_Version = version; }
    const CString& GetExtension() const { return m_Extension; }
    void SetExtension(const CString& extension) { m_Extension = extension; }

protected:
    // The copy's base: name, time stamp, version and extension; no owner, new.
    void CopyFrom(const HWFileObject& other);
    // A new file of the source's class with the copy's base.
    template <class File> static File* CopyOf(const File& source) {
        auto* copy = new File(source.GetName());
        static_cast<HWFileObject*>(copy)->CopyFrom(source);
        return copy;
    }
    // The attributes of the kind between the base ones and the end tag.
    virtual void WriteKindXML(XMLTextWriter&) const {}
    // The owner forgets the file (the kinds a type holds in a member).
    void DetachFromOwner();

    HWObject* m_pOwner = nullptr;
    uint8_t m_bNew = 1;
    uint8_t m_bStoreInhibit = 0;
    TimeValue m_TimeStamp;
    CString m_Version;
    CString m_Extension;
};

class HWLibraryFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vHWLibraryFile)
    explicit HWLibraryFile(const CString& name) : HWFileObject(name) {}

    bool IsHWLibraryFile() const override { return true; }
    void SetHWLibrary(HWLibraryUnit* library) override { m_pHWLibrary = library; }
    HWLibraryUnit* GetHWLibrary() const override;
    CString GetFolder() const override;
    CString GetFolderPath() const override;
    GUID GetOwnerGuid() const override;

protected:
    HWLibraryUnit* m_pHWLibrary = nullptr;
};

// The folder of a library's own files relative to the configured roots, and a folder made absolute.
CString HWLibraryFolder(const HWLibraryUnit* library);
CString AbsoluteHWFolder(CString folder);

// Whether an export or an import of the storage is running: a library file's folder then lies in the
// library's own directory instead of the hardware-library root. The storage registers the question.
using StorageTransferQuery = bool (*)();
void SetStorageTransferQuery(StorageTransferQuery query);

// Module initialisation of the hardware model's object operations: its records pack and unpack, and
// library objects answer the generic delete operation, through which the library unit deletes the
// files it holds.
void InitHWObjects();
