// "CONFIGINFO": one configuration entry of the unit, the normal one or the one marked "EMPTYCONFIG":
// module key, in and out areas with their sub-areas, initial values of the areas and of the
// configuration data, and the unit's connection data. The value lists and the connection data are
// held by the entry until its record takes them over at the closing keyword.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

constexpr uint32_t kMaxWordValues = 32768;
constexpr uint32_t kMaxByteValues = 65536;

// A value list or connection-data element that the entry holds until its record takes it.
template <class T> class HeldElem {
public:
    HeldElem() = default;
    HeldElem(const HeldElem&) = delete;
    HeldElem& operator=(const HeldElem&) = delete;
    ~HeldElem() { Release(); }
    T*& Slot() { return m_elem; }
    T* Take() {
        T* elem = m_elem;
        m_elem = nullptr;
        return elem;
    }

private:
    void Release();
    T* m_elem = nullptr;
};

template <> void HeldElem<void>::Release() {
    DisposeElem(&m_elem);
}

void ReleaseConnData(HWCIGIOConnData*& data) {
    if (data == nullptr)
        return;
    for (int i = 0; i < data->NrOfPackages; ++i)
        DisposeElem(&data->Packages[i]);
    DisposeElem(&data);
}

template <> void HeldElem<HWCIGIOConnData>::Release() {
    ReleaseConnData(m_elem);
}

// "<size keyword> <size> [BYTE | WORD] [SUBAREAOFFSET <offset> SUBAREASIZE <size>]"; a sub-area that
// reaches past the area is the error given.
void Area(HWDParser& parser, const char* outside, int32_t& type, uint16_t& size, uint16_t& subOffset,
          uint16_t& subSize) {
    parser.Advance();
    size = hwd::RequiredUShort(parser);
    if (parser.InSet(parser.Symbol(), kSetValueKinds)) {
        type = parser.Symbol() == WORDSym ? kWordArea : kByteArea;
        parser.Advance();
    }
    if (parser.Symbol() != SUBAREAOFFSETSym)
        return;
    parser.Advance();
    subOffset = hwd::RequiredUShort(parser);
    parser.Expect(SUBAREASIZESym, "SubAreaSize");
    const bool given = parser.Symbol() == IntSym;
    subSize = hwd::RequiredUShort(parser);
    if (given && parser.Running() && uint32_t{subOffset} + subSize > size)
        parser.SemErr(outside);
}

// Zero or more "WORD <value> <offset>" entries, the first 32768 kept; while the parse runs the slot
// takes the new list (also an empty one).
void WordValueList(HWDParser& parser, void*& slot, int32_t areaType) {
    if (parser.Running() && areaType != kWordArea)
        parser.ErrOrWarn("WORD in a non Word area");
    std::vector<HWWordEntry> entries;
    bool warned = false;
    while (parser.Symbol() == WORDSym) {
        parser.Advance();
        HWWordEntry entry{};
        entry.InitialValue = hwd::RequiredUShort(parser);
        entry.WordOffset = hwd::RequiredUShort(parser);
        if (!parser.Running())
            continue;
        if (entries.size() < kMaxWordValues) {
            entries.push_back(entry);
        } else if (!warned) {
            warned = true;
            parser.ErrOrWarn("Too many words");
        }
    }
    if (!parser.Running())
        return;
    DisposeElem(&slot);
    slot = NewHWWord(static_cast<uint32_t>(entries.size()), entries.data());
}

// Zero or more "BYTE <value> <offset>" entries, the first 65536 kept.
void ByteValueList(HWDParser& parser, void*& slot, int32_t areaType) {
    if (parser.Running() && areaType != kByteArea)
        parser.ErrOrWarn("BYTE in a non Byte area");
    std::vector<HWByteEntry> entries;
    bool warned = false;
    while (parser.Symbol() == BYTESym) {
        parser.Advance();
        HWByteEntry entry{};
        entry.InitialValue = hwd::RequiredUChar(parser);
        entry.ByteOffset = hwd::RequiredUShort(parser);
        if (!parser.Running())
            continue;
        if (entries.size() < kMaxByteValues) {
            entries.push_back(entry);
        } else if (!warned) {
            warned = true;
            parser.ErrOrWarn("Too many bytes");
        }
    }
    if (!parser.Running())
        return;
    DisposeElem(&slot);
    slot = NewHWByte(static_cast<uint32_t>(entries.size()), entries.data());
}

// "CIGIOCONNDATA": byte packages, the first 255 kept, and the flag that asks for synchronised data
// exchange.
void CIGIOConnData(HWDParser& parser, HWCIGIOConnData*& slot) {
    std::vector<HWByteData*> packages;
    bool warned = false;
    uint8_t synchronize = 0;
    parser.Expect(CIGIOCONNDATASym, "CIGIOConnData");
    while (parser.Symbol() == CIGIODATASym) {
        parser.Advance();
        HWByteData* package = nullptr;
        hwd::ByteData(parser, package);
        if (parser.Running() && packages.size() < static_cast<size_t>(kMaxCIGIOPackages)) {
            packages.push_back(package);
            continue;
        }
        if (parser.Running() && !warned) {
            warned = true;
            parser.ErrOrWarn("CIGIOData: Too many packages");
        }
        DisposeElem(&package);
    }
    if (parser.InSet(parser.Symbol(), kSetSynchronize)) {
        synchronize = 1;
        parser.Advance();
    }
    parser.Expect(ENDSym, "End");
    parser.Expect(CIGIOCONNDATASym, "CIGIOConnData");
    if (!parser.Running()) {
        for (HWByteData*& package : packages)
            DisposeElem(&package);
        return;
    }
    ReleaseConnData(slot);
    slot = NewHWCIGIOConnData(synchronize, packages.data(), static_cast<uint32_t>(packages.size()));
}

// The value list after one of the keywords of a set: words after the first of the two, bytes after the
// second.
void ValueList(HWDParser& parser, int32_t wordKeyword, void*& slot, int32_t areaType) {
    const bool words = parser.Symbol() == wordKeyword;
    parser.Advance();
    if (words)
        WordValueList(parser, slot, areaType);
    else
        ByteValueList(parser, slot, areaType);
}

} // namespace

void HWDParser::ConfigInfo() {
    HWConfigAreas areas;
    areas.InAreaType = kWordArea;
    areas.OutAreaType = kWordArea;
    uint8_t emptyConfig = 0;
    HeldElem<void> inValues;
    HeldElem<void> outValues;
    HeldElem<void> confValues;
    HeldElem<HWCIGIOConnData> connData;

    Expect(CONFIGINFOSym, "ConfigInfo");
    if (m_sym == EMPTYCONFIGSym) {
        emptyConfig = 1;
        Advance();
    }
    Expect(MODULEKEYSym, "ModuleKey");
    areas.ModuleKey = hwd::RequiredUShort(*this);
    if (m_sym == INAREASIZESym)
        Area(*this, "Sub-area must zid within in area.", areas.InAreaType, areas.InAreaSize,
             areas.InSubAreaOffset, areas.InSubAreaSize);
    if (m_sym == OUTAREASIZESym)
        Area(*this, "Sub-area must zid within out area.", areas.OutAreaType, areas.OutAreaSize,
             areas.OutSubAreaOffset, areas.OutSubAreaSize);
    if (InSet(m_sym, kSetInValues))
        ValueList(*this, INWORDSym, inValues.Slot(), areas.InAreaType);
    if (InSet(m_sym, kSetOutValues))
        ValueList(*this, OUTWORDSym, outValues.Slot(), areas.OutAreaType);
    // The configuration data follows the out area's organisation.
    if (InSet(m_sym, kSetConfValues))
        ValueList(*this, CONFWORDSym, confValues.Slot(), areas.OutAreaType);
    if (m_sym == DPCONNDATASym)
        hwd::DPConnData(*this);
    else if (InSet(m_sym, kSetOldConnData))
        hwd::BasicIOConnData(*this);
    else if (m_sym == CIGIOCONNDATASym)
        CIGIOConnData(*this, connData.Slot());
    Expect(ENDSym, "End");
    Expect(CONFIGINFOSym, "ConfigInfo");
    if (m_bRunning)
        SetHWConfigInfo(m_pUnit, areas, inValues.Take(), outValues.Take(), confValues.Take(), connData.Take(),
                        emptyConfig);
}
