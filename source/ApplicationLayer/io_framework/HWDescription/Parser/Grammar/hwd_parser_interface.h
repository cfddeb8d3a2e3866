#pragma once
// The front end through which the rest of the system loads hardware definition files. Callers open a
// parsing group, hand it HWD files one by one with the hardware library they belong to, and close the
// group. Each file is read as CRC-guarded unit blocks; each block is parsed twice (the second time
// silently), both parses must give the same unit CRC, and the result is registered as a hardware type
// of the library, new, replacing or updating one. Blocks go from the last in the file to the first,
// and the first that fails ends the file.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CHWTypeInfo;
class HWDParser;
class HWLibraryUnit;
class HWTypeInfoHandler;
class MessageBucket;
struct HWUnitInfo;

// Parse modes.
inline constexpr uint8_t kHWDLoad = 0;    // a type already registered in the library is a conflict
inline constexpr uint8_t kHWDReplace = 1; // the new type replaces the registered one
inline constexpr uint8_t kHWDUpdate = 2;  // strict; an unchanged stored text is left alone, else stored

class IHWDParser {
public:
    virtual ~IHWDParser() = default;

    // The last result: negative when a unit of the file was not accepted (the blocks before it in the
    // file were not tried).
    virtual HRESULT ParseHWDFile(const CString& fileName, HWLibraryUnit* library, uint8_t mode) = 0;
    // Update mode, with the messages also in the bucket.
    virtual HRESULT ParseAndUpdateHWDFile(const CString& fileName, HWLibraryUnit* library,
                                          MessageBucket* messageBucket) = 0;
    // A silent group shows no message boxes.
    virtual void Notify_HWDGroupParsingStart(bool silent) = 0;
    virtual void Notify_HWDGroupParsingStart() = 0;
    // Resolves the auto-attach relations of the group's new types.
    virtual void Notify_HWDGroupParsingEnd() = 0;
};

class HWDParserInterface : public IHWDParser {
public:
    static HWDParserInterface* GetInstance();

    HRESULT ParseHWDFile(const CString& fileName, HWLibraryUnit* library, uint8_t mode) override;
    HRESULT ParseAndUpdateHWDFile(const CString& fileName, HWLibraryUnit* library,
                                  MessageBucket* messageBucket) override;
    void Notify_HWDGroupParsingStart(bool silent) override;
    void Notify_HWDGroupParsingStart() override;
    void Notify_HWDGroupParsingEnd() override;

    // Both passes must agree on the declared and the computed CRC.
    bool CompareHWUnitInfoCRCs(const HWUnitInfo* record1, const HWUnitInfo* record2);
    // Logged; shown in a box unless the group is silent.
    void ShowError(const char* caption, const char* text);
    // Whether the stored HWD file holds exactly this unit text, byte for byte.
    bool IsStoredUnitTextUnchanged(const CString& path, const std::string& unitText);
    // Registers the record as a type of the library; the type takes the record over, and the pointer
    // becomes null when a failed store in update mode took the type back.
    HRESULT RegisterHWUnitInfo(HWUnitInfo*& record, const std::string& unitText, HWLibraryUnit* library,
                               uint8_t mode);
    // Writes the unit text as the type's own HWD file.
    HRESULT StoreUnitText(CHWTypeInfo* newType, const std::string& unitText);
    // The unit's status severities into the alarm-and-event listing of the group, when it is open.
    void PrintAlarmsAndEvents(const HWUnitInfo* record);

    int32_t LoadedUnitCount() const { return m_NrOfLoadedUnits; }
    int32_t ListedUnitCount() const { return m_NrOfListedUnits; }

private:
    HWDParserInterface();
    ~HWDParserInterface();
    HWDParserInterface(const HWDParserInterface&) = delete;
    HWDParserInterface& operator=(const HWDParserInterface&) = delete;

    // Parses and registers one unit.
    HRESULT ParseHWUnitInfo(const std::string& unitText, HWLibraryUnit* library, uint8_t mode);
    void CloseAlarmList();

    int32_t m_NrOfLoadedUnits;
    MessageBucket* m_pMessageBucket;
    std::unique_ptr<HWDParser> m_pParser;
    HWTypeInfoHandler* m_pHWTypeInfoHandler;
    std::FILE* m_pAlarmListFile;
    int32_t m_NrOfListedUnits;
    bool m_bGroupParsing;
    bool m_bSilent;
};
