#pragma once
// The clock as a host service for protocol-handler plug-ins (ISysClockCallback to ISysClockCallback3),
// and the clock services' module initialisation. Every slot returns S_OK or E_FAIL and writes its outputs
// in both cases; on failure the times are the no-time value (1979-12-31 00:00:00 UTC) with zero
// nanoseconds. The slot order is the binary contract with plug-ins built apart from the system.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstddef>
#include <cstdint>

class ISysClockCallback : public ICallback {
public:
    // The current time; the flags 1, 0 or -1 (unknown); accuracy the class in the quality word.
    virtual HRESULT GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31, int32_t* flag4,
                                   int32_t* accuracy) = 0;
    virtual HRESULT GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds, int32_t* deviation) = 0;
    // The time before the last clock set and the correction applied (nanoseconds signed).
    virtual HRESULT GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds, uint32_t* correctionSeconds,
                                    int32_t* correctionNanoseconds) = 0;
    virtual HRESULT ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                                  uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour,
                                  uint16_t* minute, uint16_t* second, uint32_t* nanosecondsOut,
                                  uint8_t* dayOfWeek, uint8_t* week, int32_t* flag31Out,
                                  int32_t* flag4Out) = 0;
    // The day of the week and the week are not used.
    virtual HRESULT StructToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                                  uint16_t second, uint32_t nanoseconds, uint8_t dayOfWeek, uint8_t week,
                                  int32_t flag31, int32_t flag4, uint32_t* seconds, uint32_t* nanosecondsOut,
                                  int32_t* flag31Out, int32_t* flag4Out) = 0;
};

// As ISysClockCallback, with the sign of the last correction (1 when negative; untouched on failure).
class ISysClockCallback1 : public ICallback {
public:
    virtual HRESULT GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31, int32_t* flag4,
                                   int32_t* accuracy) = 0;
    virtual HRESULT GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds, int32_t* deviation) = 0;
    virtual HRESULT GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds, uint32_t* correctionSeconds,
                                    int32_t* correctionNanoseconds, uint8_t* negative) = 0;
    virtual HRESULT ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                                  uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour,
                                  uint16_t* minute, uint16_t* second, uint32_t* nanosecondsOut,
                                  uint8_t* dayOfWeek, uint8_t* week, int32_t* flag31Out,
                                  int32_t* flag4Out) = 0;
    virtual HRESULT StructToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                                  uint16_t second, uint32_t nanoseconds, uint8_t dayOfWeek, uint8_t week,
                                  int32_t flag31, int32_t flag4, uint32_t* seconds, uint32_t* nanosecondsOut,
                                  int32_t* flag31Out, int32_t* flag4Out) = 0;
};

class ISysClockCallback2 : public ISysClockCallback1 {
public:
    virtual HRESULT Reserved6() = 0;
};

class ISysClockCallback3 : public ISysClockCallback2 {
public:
    virtual HRESULT Reserved7() = 0;
};

// The facades: stateless heap elements of their own types holding only the table pointer.
class CSysClock_CallbackFacade final : public ISysClockCallback {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* facade);

    HRESULT GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31, int32_t* flag4,
                           int32_t* accuracy) override;
    HRESULT GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds, int32_t* deviation) override;
    HRESULT GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds, uint32_t* correctionSeconds,
                            int32_t* correctionNanoseconds) override;
    HRESULT ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                          uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                          uint16_t* second, uint32_t* nanosecondsOut, uint8_t* dayOfWeek, uint8_t* week,
                          int32_t* flag31Out, int32_t* flag4Out) override;
    HRESULT StructToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second, uint32_t nanoseconds, uint8_t dayOfWeek, uint8_t week,
                          int32_t flag31, int32_t flag4, uint32_t* seconds, uint32_t* nanosecondsOut,
                          int32_t* flag31Out, int32_t* flag4Out) override;
};

// The later facades share one implementation; each version is its own element type.
template <class Interface, uint32_t ElementType> class CSysClock_CallbackFacadeN final : public Interface {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* facade);

    HRESULT GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31, int32_t* flag4,
                           int32_t* accuracy) override;
    HRESULT GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds, int32_t* deviation) override;
    HRESULT GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds, uint32_t* correctionSeconds,
                            int32_t* correctionNanoseconds, uint8_t* negative) override;
    HRESULT ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                          uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                          uint16_t* second, uint32_t* nanosecondsOut, uint8_t* dayOfWeek, uint8_t* week,
                          int32_t* flag31Out, int32_t* flag4Out) override;
    HRESULT StructToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second, uint32_t nanoseconds, uint8_t dayOfWeek, uint8_t week,
                          int32_t flag31, int32_t flag4, uint32_t* seconds, uint32_t* nanosecondsOut,
                          int32_t* flag31Out, int32_t* flag4Out) override;
    HRESULT Reserved6() { return S_OK; }
    HRESULT Reserved7() { return S_OK; }
};

using CSysClock_CallbackFacade1 = CSysClock_CallbackFacadeN<ISysClockCallback1, 677>;
using CSysClock_CallbackFacade2 = CSysClock_CallbackFacadeN<ISysClockCallback2, 678>;
using CSysClock_CallbackFacade3 = CSysClock_CallbackFacadeN<ISysClockCallback3, 679>;

// Creates the four facades and registers each under its identity with the process-wide registry.
void RegisterClockFacades();

// Module initialisation: the shared time texts, the setting EnableOSTimeChange (true), then the facades.
// Shut-down phases 0 and 1 register the facades again; the exit phase 3 does nothing.
void InitClock();
void ShutdownClock(int32_t phase);
