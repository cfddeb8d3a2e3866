// The named values of a value set: "ENUM" entries, "ENUMRANGE" entries with their measuring ranges,
// and "ENUMCONTROL" entries with their safe-state settings. A list keeps at most 256 entries; the
// rest are read and dropped.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstdint>

namespace {

constexpr size_t kMaxEntries = 256;

// What every entry begins with: its name, its value and, after its own items, its compatible names.
// Whether the entry is kept is decided at its name.
class EntryHead {
public:
    // At the entry's name; the warning of the first entry past the limit is given once per list.
    EntryHead(HWDParser& parser, size_t kept, bool& warned, const char* tooMany) : m_parser(parser) {
        m_keep = kept < kMaxEntries;
        if (parser.Running()) {
            if (!m_keep && !warned) {
                warned = true;
                parser.ErrOrWarn(tooMany);
            }
            parser.GetString(m_name);
        }
        parser.Advance();
        if (parser.Check(IntSym, "Int")) {
            if (parser.Running())
                m_value = parser.hw_GetULong();
            parser.Advance();
        }
    }
    bool Keep() const { return m_keep && m_parser.Running(); }
    uint32_t Value() const { return m_value; }
    // The optional compatible names; the entry's text and names when it is kept, else nothing.
    template <class Entry> void Finish(std::vector<Entry>& entries, Entry entry) {
        hwd::StringListOwner names;
        if (m_parser.Symbol() == COMPATIBLESTRINGSSym)
            m_parser.CompatibleStrings(names.List(), false, false);
        if (!Keep())
            return;
        entry.Text = __CreateString(0, m_name);
        entry.Value = m_value;
        entry.lCompatibleStrings = names.Release();
        entries.push_back(entry);
    }

private:
    HWDParser& m_parser;
    bool m_keep;
    char m_name[kHWDMaxTokenLength + 1] = "";
    uint32_t m_value = 0;
};

template <class Entry> void ReleaseEntryList(std::vector<Entry>& entries) {
    for (Entry& entry : entries)
        ReleaseNameAndStrings(&entry.Text, &entry.lCompatibleStrings);
    entries.clear();
}

// One number of a measuring range as written: its value and the base it was written in.
struct RangeNumber {
    int32_t value = 0;
    int32_t base = 10;

    void Read(HWDParser& parser) {
        if (!parser.Check(IntSym, "Int"))
            return;
        if (parser.Running()) {
            value = parser.hw_GetLong();
            base = parser.GetIntBase();
        }
        parser.Advance();
    }
};

// What a range entry leaves to the next: the six numbers and whether the two optional pairs were
// ever given.
struct RangeState {
    RangeNumber rangeMax;
    RangeNumber rangeMin;
    RangeNumber overFlowBound;
    RangeNumber underFlowBound;
    RangeNumber malfunctionHigh;
    RangeNumber malfunctionLow;
    bool boundsGiven = false;
    bool malfunctionGiven = false;
};

// The checks of one kept range entry, made once the item after its numbers has been read.
void CheckRange(HWDParser& parser, RangeState& s, bool bipolar) {
    constexpr RangeNumber kNotUsedBipolar{0x8000, 16};
    if (bipolar) {
        if (!s.boundsGiven)
            s.overFlowBound = s.underFlowBound = kNotUsedBipolar;
        if (!s.malfunctionGiven)
            s.malfunctionHigh = s.malfunctionLow = kNotUsedBipolar;
        if ((s.overFlowBound.value == 0 && s.underFlowBound.value == 0) ||
            (s.malfunctionHigh.value == 0 && s.malfunctionLow.value == 0))
            parser.Info("0 0 does not mean not used for Bipolar EnumRanges.", false);
    }
    for (const RangeNumber* number : {&s.rangeMax, &s.rangeMin, &s.overFlowBound, &s.underFlowBound,
                                      &s.malfunctionHigh, &s.malfunctionLow}) {
        // Signed decimal numbers only on bipolar entries; everything else is a 16-bit pattern.
        const bool signedNumber = bipolar && number->base == 10;
        const int32_t low = signedNumber ? -32768 : 0;
        const int32_t high = signedNumber ? 32767 : 65535;
        if (number->value > high)
            parser.ErrOrWarn("EnumRange: Overflow (previous line)");
        else if (number->value < low)
            parser.ErrOrWarn("EnumRange: Underflow (previous line)");
    }
    auto less = [bipolar](const RangeNumber& a, const RangeNumber& b) {
        return bipolar ? static_cast<int16_t>(a.value) < static_cast<int16_t>(b.value)
                       : static_cast<uint16_t>(a.value) < static_cast<uint16_t>(b.value);
    };
    if (less(s.rangeMax, s.rangeMin))
        parser.ErrOrWarn("EnumRange: Min > Max");
    if (!s.malfunctionGiven)
        return;
    // On unipolar entries 0 means that the limit is not used.
    const bool testHigh = bipolar || static_cast<uint16_t>(s.malfunctionHigh.value) != 0;
    const bool testLow = bipolar || static_cast<uint16_t>(s.malfunctionLow.value) != 0;
    if (testHigh && less(s.malfunctionHigh, s.rangeMax))
        parser.ErrOrWarn("EnumRange: MalfunctionHigh < RangeMax");
    if (testLow && less(s.rangeMin, s.malfunctionLow))
        parser.ErrOrWarn("EnumRange: MalfunctionLow > RangeMin");
}

uint16_t Low16(const RangeNumber& number) {
    return static_cast<uint16_t>(number.value);
}

} // namespace

void hwd::Enum(HWDParser& parser, std::vector<EnumValue>& entries) {
    bool warned = false;
    while (parser.Symbol() == StringSym) {
        EntryHead head(parser, entries.size(), warned, "Enum: Too many values");
        head.Finish(entries, EnumValue{});
    }
}

void hwd::EnumRange(HWDParser& parser, std::vector<EnumRangeValue>& entries) {
    bool warned = false;
    // The numbers an entry leaves out it takes from the entries before it.
    RangeState s;
    while (parser.Symbol() == StringSym) {
        EntryHead head(parser, entries.size(), warned, "EnumRange: Too many ranges");
        s.rangeMax.Read(parser);
        s.rangeMin.Read(parser);
        if (parser.Symbol() == IntSym) {
            s.overFlowBound.Read(parser);
            s.underFlowBound.Read(parser);
            s.boundsGiven = true;
            if (parser.Symbol() == IntSym) {
                s.malfunctionHigh.Read(parser);
                s.malfunctionLow.Read(parser);
                s.malfunctionGiven = true;
            }
        }
        bool bipolar = false;
        if (parser.Symbol() == BIPOLARSym) {
            bipolar = true;
            parser.Advance();
        }
        EnumRangeValue entry{};
        if (head.Keep()) {
            CheckRange(parser, s, bipolar);
            entry.RangeMax = Low16(s.rangeMax);
            entry.RangeMin = Low16(s.rangeMin);
            entry.OverFlowBound = Low16(s.overFlowBound);
            entry.UnderFlowBound = Low16(s.underFlowBound);
            entry.MalfunctionHigh = Low16(s.malfunctionHigh);
            entry.MalfunctionLow = Low16(s.malfunctionLow);
            entry.Bipolar = bipolar ? 1 : 0;
        }
        head.Finish(entries, entry);
    }
}

void hwd::EnumControl(HWDParser& parser, std::vector<EnumControlValue>& entries) {
    bool warned = false;
    while (parser.Symbol() == StringSym) {
        EntryHead head(parser, entries.size(), warned, "EnumControl: Too many EnumControls");
        EnumControlValue entry{};
        int32_t control = 0;
        if (!hwd::ReadKeywordCode(parser, {{HOLDLASTVALUESym, 0}, {USESAFEVALUESym, 1}, {RESETVALUESym, 2}},
                                  55, control))
            return;
        entry.Control = static_cast<uint32_t>(control);
        head.Finish(entries, entry);
    }
}

void hwd::ReleaseEntries(std::vector<EnumValue>& entries) {
    ReleaseEntryList(entries);
}

void hwd::ReleaseEntries(std::vector<EnumRangeValue>& entries) {
    ReleaseEntryList(entries);
}

void hwd::ReleaseEntries(std::vector<EnumControlValue>& entries) {
    ReleaseEntryList(entries);
}
