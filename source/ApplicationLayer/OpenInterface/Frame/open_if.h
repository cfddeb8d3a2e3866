#pragma once
// The scope of one automation call, or of one pass of the storage through the object XML
// translation: the switches that steer readers, writers and checks, the nesting of operations with
// the storage transaction of the outermost one, the objects the operation works on, and the text of
// the last failure. Automation objects keep one scope for their lifetime; the storage makes one on
// the stack for each pass.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class FileOrganizationUnit;
class ObjType;
class HWType;
class CCO_HWUnit;

class OpenIF {
public:
    // internal: the six mode switches (GUIDs, protection override, version information, unit-state
    // override, source-code form, generated variables) all on, as the storage wants them, or all off,
    // as an automation client starts.
    explicit OpenIF(bool internal);
    // Ends every open operation in one step and undoes the user-interface disabling.
    virtual ~OpenIF();
    OpenIF(const OpenIF&) = delete;
    OpenIF& operator=(const OpenIF&) = delete;

    // An operation: the outermost begin checks the storage environment, tells the storage that an
    // automation client works and, when asked, starts a storage transaction; the outermost end
    // commits it. Nested operations only count.
    HRESULT BeginOperation(bool transaction);
    HRESULT EndOperation();
    int32_t GetNestingLevel() const { return m_nesting; }
    bool HasTransaction() const { return m_transaction; }

    // Disables every window of the program while at least one scope asks for it.
    void SetUIDisabled(bool on);
    bool IsUIDisabled() const { return m_uiDisabled; }

    // The text of the last failure; a success leaves it.
    const CString& GetMessage() const { return m_message; }
    void SetMessage(const CString& message) { m_message = message; }

    // The objects the operation works in and on; the automation shell writes them afterwards.
    FileOrganizationUnit* GetUnitInWork() const { return m_unitInWork; }
    void SetUnitInWork(FileOrganizationUnit* unit) { m_unitInWork = unit; }
    ObjType* GetObjectInWork() const { return m_objectInWork; }
    void SetObjectInWork(ObjType* type) { m_objectInWork = type; }
    HWType* GetHWTypeInWork() const { return m_hwTypeInWork; }
    void SetHWTypeInWork(HWType* type) { m_hwTypeInWork = type; }
    CCO_HWUnit* GetHWUnitInWork() const { return m_hwUnitInWork; }
    void SetHWUnitInWork(CCO_HWUnit* unit) { m_hwUnitInWork = unit; }

    // The single control-module types that the last commit of control-module content added and
    // removed.
    std::vector<GUID>& GetAddedSingleTypes() { return m_addedTypes; }
    std::vector<GUID>& GetRemovedSingleTypes() { return m_removedTypes; }

    // ---- Switches of the settings commands ----
    bool IsReducedCheck() const { return m_reducedCheck; }
    void SetReducedCheck(bool on) { m_reducedCheck = on; }
    // A writer of a standalone object starts a document of its own (header and namespace); off, the
    // element goes into the caller's text.
    bool IsDocumentMode() const { return m_documentMode; }
    void SetDocumentMode(bool on) { m_documentMode = on; }
    // Set by the storage's readers: created instances are not type-checked; instances are not rebound
    // to their owner; diagrams are not redrawn.
    bool IsNoCheck() const { return m_noCheck; }
    void SetNoCheck(bool on) { m_noCheck = on; }
    bool IsSkipRebinding() const { return m_skipRebinding; }
    void SetSkipRebinding(bool on) { m_skipRebinding = on; }
    bool IsSkipDiagramUpdate() const { return m_skipDiagramUpdate; }
    void SetSkipDiagramUpdate(bool on) { m_skipDiagramUpdate = on; }
    // "Use Vorl Copy": writers add what otherwise only the source-code form carries.
    bool IsCopyMode() const { return m_copyMode; }
    void SetCopyMode(bool on) { m_copyMode = on; }
    bool IsOptimizeRefresh() const { return m_optimizeRefresh; }
    void SetOptimizeRefresh(bool on) { m_optimizeRefresh = on; }
    bool IsHWTypeFileUpdateAllowed() const { return m_hwTypeFileUpdate; }
    void SetHWTypeFileUpdateAllowed(bool on) { m_hwTypeFileUpdate = on; }
    bool IsIEC61850Conf() const { return m_iec61850Conf; }
    void SetIEC61850Conf(bool on) { m_iec61850Conf = on; }

    // ---- The six mode switches ----
    bool IsUseGuids() const { return m_useGuids; }
    void SetUseGuids(bool on) { m_useGuids = on; }
    // Protected types are read and changed as if they were not protected.
    bool IsProtectionOverride() const { return m_protectionOverride; }
    void SetProtectionOverride(bool on) { m_protectionOverride = on; }
    // Writers add build version, save date, code page and time stamps; readers take the save dates.
    bool IsVersionInfo() const { return m_versionInfo; }
    void SetVersionInfo(bool on) { m_versionInfo = on; }
    // The open, closed or released state of a unit is not checked.
    bool IsUnitStateOverride() const { return m_unitStateOverride; }
    void SetUnitStateOverride(bool on) { m_unitStateOverride = on; }
    // Documents in the storage's namespace; permission, protection and reservation checks skipped.
    bool IsSourceCodeForm() const { return m_sourceCodeForm; }
    void SetSourceCodeForm(bool on) { m_sourceCodeForm = on; }
    // Writers include the variables the compiler generates.
    bool IsGeneratedVariables() const { return m_generatedVariables; }
    void SetGeneratedVariables(bool on) { m_generatedVariables = on; }

    // ---- Further switches ----
    bool GetWriterOption(int index) const { return m_writerOptions[index & 1]; }
    void SetWriterOption(int index, bool on) { m_writerOptions[index & 1] = on; }
    // Writers leave out optional attributes and empty instance lists (the storage's application
    // reader sets it).
    bool IsCompactForm() const { return m_compactForm; }
    void SetCompactForm(bool on) { m_compactForm = on; }
    bool IsIgnoreNameLength() const { return m_ignoreNameLength; }
    void SetIgnoreNameLength(bool on) { m_ignoreNameLength = on; }
    bool IsHiddenHWUnitParameters() const { return m_hiddenHWUnitParameters; }
    void SetHiddenHWUnitParameters(bool on) { m_hiddenHWUnitParameters = on; }
    bool GetHWReaderOption() const { return m_hwReaderOption; }
    void SetHWReaderOption(bool on) { m_hwReaderOption = on; }

    // When "Download Allowed" was switched on (a UTC day number and the millisecond of that day);
    // zero while it is off.
    void GetDownloadAllowedTime(uint32_t& day, uint32_t& millisecond) const {
        day = m_downloadDay;
        millisecond = m_downloadMillisecond;
    }
    void SetDownloadAllowedTime(uint32_t day, uint32_t millisecond) {
        m_downloadDay = day;
        m_downloadMillisecond = millisecond;
    }

private:
    void EndOutermost();

    CString m_message;
    FileOrganizationUnit* m_unitInWork = nullptr;
    ObjType* m_objectInWork = nullptr;
    HWType* m_hwTypeInWork = nullptr;
    CCO_HWUnit* m_hwUnitInWork = nullptr;
    std::vector<GUID> m_addedTypes;
    std::vector<GUID> m_removedTypes;
    bool m_uiDisabled = false;
    bool m_reducedCheck = false;
    bool m_documentMode = true;
    bool m_noCheck = false;
    bool m_skipRebinding = false;
    bool m_skipDiagramUpdate = false;
    bool m_copyMode = false;
    bool m_optimizeRefresh = false;
    bool m_hwTypeFileUpdate = false;
    bool m_iec61850Conf = false;
    bool m_useGuids;
    bool m_protectionOverride;
    bool m_versionInfo;
    bool m_unitStateOverride;
    bool m_sourceCodeForm;
    bool m_generatedVariables;
    int32_t m_nesting = 0;
    bool m_transaction = false;
    bool m_writerOptions[2] = {false, false};
    bool m_compactForm = false;
    bool m_ignoreNameLength = false;
    bool m_hiddenHWUnitParameters = false;
    bool m_hwReaderOption = false;
    uint32_t m_downloadDay = 0;
    uint32_t m_downloadMillisecond = 0;
};

// How many scopes have disabled the user interface.
int32_t GetUIDisabledCount();

// The user interface's part of the disabling: the legacy toolkit's modeless dialog boxes and the
// framework's windows (disabled as for a modal dialog, enabled again when that state ends). The
// user-interface layer registers them; unset, nothing is disabled.
struct OIUserInterfaceHooks {
    void (*enableModelessDialogBoxes)(bool enable) = nullptr;
    void (*beginModalDialogState)() = nullptr;
    void (*endModalDialogState)() = nullptr;
};
void SetOIUserInterfaceHooks(const OIUserInterfaceHooks& hooks);

// The identity of the object the current automation call inserts (the null GUID when none); an
// inserted type may carry a password text that does not match its unit.
void SetInsertedObjectGuid(const GUID& guid);
const GUID& GetInsertedObjectGuid();
// The identity of the hardware unit the current insert call creates.
void SetInsertedHWUnitGuid(const GUID& guid);
const GUID& GetInsertedHWUnitGuid();
