#pragma once
// One hardware type of a hardware library as the project stores it: its name, identity and presentation
// settings, and the files that make it up. It owns those file objects and, once its definition file is
// parsed, holds the parsed type information and answers questions about the type through it. Its files
// lie in one folder per type, named by the type's GUID, inside the library's folder.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"

#include <cstdint>
#include <list>

namespace CC_Objects {
class IHWConfiguration;
}

// Where a type's tree shows its sub-units.
enum HWTreeDisplayMode : int32_t {
    kTreeDisplayNone = 0,
    kTreeDisplayUpperLower = 1,
    kTreeDisplayAB = 2,
};

class HWType : public HWObject {
public:
    TYPED_HEAP_ALLOCATION(vHWType)
    HWType(const CString& name, const CString& typeIdentifier);
    // A different type: a new GUID, no type information, no library, copies of every file.
    HWType(const HWType& other);
    HWType& operator=(const HWType&) = delete;
    // Destroys the files and hands the type information to the handler for deletion.
    ~HWType() override;

    HWObject* Clone() const override;
    bool IsHWType() const override { return true; }
    // The name with \ / : * ? & " < > | replaced by "-".
    CString GetName() const override;
    CString GetFileName() const override { return GetName() + ".hwt"; }
    void SetHWLibrary(HWLibraryUnit* library) override { m_pHWLibrary = library; }
    HWLibraryUnit* GetHWLibrary() const override { return m_pHWLibrary; }
    // The library's folder, a backslash and the type's GUID in upper case.
    CString GetFolder() const override;
    CString GetFolderPath() const override { return AbsoluteHWFolder(GetFolder()); }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitHWType(this); }
    GUID GetObjectGuid() const override { return m_Guid; }
    void ForgetFile(HWFileObject* file) override;

    // ---- Files ----
    // Each expects its member to be empty.
    HWDFile* CreateHWDFile(const CString& name);
    FWFile* CreateFWFile(const CString& name);
    UpdateFile* CreateUpdateFile(const CString& name);
    PHTavrinFile* CreatePHTavrinFile(const CString& name);
    HWHelpFile* CreateHWHelpFile(const CString& name);
    // The file of that name (letter case ignored), or a new one at the end of the list.
    FWIdxFile* AddFWIdxFile(const CString& name);
    PHControllerFile* AddPHControllerFile(const CString& name);
    PHIdxFile* AddPHIdxFile(const CString& name);
    FWIdxFile* FindFWIdxFile(const CString& name) const;
    PHControllerFile* FindPHControllerFile(const CString& name) const;
    PHIdxFile* FindPHIdxFile(const CString& name) const;
    // Each removes the file from the central storage before it destroys it.
    void DeleteHWHelpFile();
    void DeletePHTavrinFile();
    void DeleteFWFile();
    void DeleteUpdateFile();
    template <class File> void DeleteFileObject(File*& member) {
        HWFileObject* file = member;
        DeleteFile(file);
        member = nullptr;
    }
    // The file object a stored element names: the member takes the name (a list member its spelling),
    // or a new one is made; null for an unknown element.
    HWFileObject* GetOrCreateFileObject(const CString& elementName, const CString& name);
    // The first of the type's files in their fixed order; HWFileObject::GetNextFileObject goes on.
    HWFileObject* GetFirstFileObject() const;
    HWFileObject* GetFileAfter(const HWFileObject* file) const;
    void ClearNewFlags();
    // A new definition file named as the type; the stored one goes when its name differs.
    void RenewHWDFile();
    void GetHWDFileLocation(CString& folder, CString& name, CString& extension) const;

    HWDFile* GetHWDFile() const { return m_pHWDFile; }
    FWFile* GetFWFile() const { return m_pFWFile; }
    UpdateFile* GetUpdateFile() const { return m_pUpdateFile; }
    PHTavrinFile* GetPHTavrinFile() const { return m_pPHTavrinFile; }
    HWHelpFile* GetHWHelpFile() const { return m_pHWHelpFile; }
    // Heap lists of the file objects.
    void* GetFWIdxFiles() const { return m_pFWIdxFiles; }
    void* GetPHControllerFiles() const { return m_pPHControllerFiles; }
    void* GetPHIdxFiles() const { return m_pPHIdxFiles; }

    // ---- Identity and presentation ----
    CString GetGUID() const;
    const GUID& GetGuidValue() const { return m_Guid; }
    void SetGuidValue(const GUID& guid) { m_Guid = guid; }
    void SetSaveDateNow();
    const TimeValue& GetSaveDate() const { return m_SaveDate; }
    void SetSaveDate(const TimeValue& date) { m_SaveDate = date; }
    void SetReplaced() { m_Replaced = 1; }
    // Changed since its document was last stored: a save of the changed types only writes it.
    bool IsChanged() const { return m_Changed != 0; }
    void SetChanged(bool on) { m_Changed = on ? 1 : 0; }
    bool IsReplaced() const { return m_Replaced != 0; }
    const CString& GetTypeIdentifier() const { return m_TypeIdentifier; }
    void SetTypeIdentifier(const CString& text) { m_TypeIdentifier = text; }
    int32_t GetStorageState() const { return m_StorageState; }
    void SetStorageState(int32_t state) { m_StorageState = state; }
    const CString& GetIcon() const { return m_Icon; }
    void SetIcon(const CString& icon) { m_Icon = icon; }
    const CString& GetRedundantIcon() const { return m_RedundantIcon; }
    void SetRedundantIcon(const CString& icon) { m_RedundantIcon = icon; }
    int32_t GetTreeDisplayMode() const { return m_TreeDisplayMode; }
    void SetTreeDisplayMode(int32_t mode) { m_TreeDisplayMode = mode; }
    // "Upper_Lower", "A_B", "Position"; empty for none (the attribute is not written).
    CString GetTreeDisplayModeText() const;
    bool IsUnitAsEntity() const { return m_UnitAsEntity != 0; }
    void SetUnitAsEntity(bool on) { m_UnitAsEntity = on ? 1 : 0; }
    bool IsRestrictInstantiation() const { return m_RestrictInstantiation != 0; }
    void SetRestrictInstantiation(bool on) { m_RestrictInstantiation = on ? 1 : 0; }
    // The replacement applied to any text.
    static CString MakeFileSystemName(const CString& text);

    // ---- Through the type information ----
    // A simulation copy is an internal error.
    void SetHWTypeInfo(IHWTypeInfo* info);
    IHWTypeInfo* GetHWTypeInfo() const { return m_pHWTypeInfo; }
    CString GetDescription() const;
    bool RedundancySupported() const;
    uint16_t GetMaxNrOfSubUnits() const;
    // The storage shows the sub-units of such a type as upper and lower row.
    bool HasUpperLowerLayout() const;
    bool IsUnitFlagByteClear() const;
    bool IsUsed() const;
    bool IsUsedIn(CC_Objects::IHWConfiguration* configuration) const;
    // Replaces the list's content; unchanged without type information.
    void GetHWUnits(HWUnitReferenceList& units) const;
    void GetReplaceCandidates(HWTypeInfoList& candidates) const;
    void GetInsertCandidates(HWTypeInfoList& candidates, uint16_t position) const;

private:
    // Removes the file from the central storage and destroys it (the member clears itself).
    void DeleteFile(HWFileObject* file);
    template <class File> File* Own(File* file);
    template <class File> File* AddToList(void*& list, const CString& name);
    template <class File> static File* FindInList(void* list, const CString& name);
    template <class File> void CloneList(void* source, void*& destination);

    HWHelpFile* m_pHWHelpFile = nullptr;
    PHTavrinFile* m_pPHTavrinFile = nullptr;
    void* m_pPHControllerFiles = nullptr;
    FWFile* m_pFWFile = nullptr;
    UpdateFile* m_pUpdateFile = nullptr;
    void* m_pFWIdxFiles = nullptr;
    void* m_pPHIdxFiles = nullptr;
    HWDFile* m_pHWDFile = nullptr;
    uint8_t m_Replaced = 0;
    uint8_t m_Changed = 0;
    CString m_TypeIdentifier;
    TimeValue m_SaveDate;
    int32_t m_StorageState = 0;
    IHWTypeInfo* m_pHWTypeInfo = nullptr;
    HWLibraryUnit* m_pHWLibrary = nullptr;
    GUID m_Guid{};
    CString m_Icon;
    CString m_RedundantIcon;
    int32_t m_TreeDisplayMode = kTreeDisplayNone;
    uint8_t m_UnitAsEntity = 0;
    uint8_t m_RestrictInstantiation = 0;
    uint32_t m_Last = 0;
};
