#pragma once
// Modem channels: a serial channel run over a Hayes-compatible modem. Requests of the runtime
// emulation's modem functions queue command sequences (dial, hang up); the subsystem poll sends them
// through the serial-port driver, parses the modem's answers, watches the carrier, hangs up an idle
// line and redials a lost one. The channel list starts empty and this system adds no channel; the
// communication stack adds one with AddModemChannel.

#include "runtime/base/clock_values.h"
#include "runtime/base/pstring.h"

#include <cstdint>

struct SerialChannel;

// Line states.
inline constexpr uint32_t kLineIdle = 0;
inline constexpr uint32_t kLineDialling = 1;
inline constexpr uint32_t kLineConnected = 2;
inline constexpr uint32_t kLineHangingUp = 3;
inline constexpr uint32_t kLineUndetermined = 4;

// Command codes.
inline constexpr uint32_t kModemEscape = 0;
inline constexpr uint32_t kModemInitialise = 1;
inline constexpr uint32_t kModemDial = 2;
inline constexpr uint32_t kModemHangUp = 3;
inline constexpr uint32_t kModemAttention = 4;
inline constexpr uint32_t kModemPause = 5;

// Command states.
inline constexpr uint32_t kCommandNone = 0;
inline constexpr uint32_t kCommandWaiting = 1;
inline constexpr uint32_t kAnswerComplete = 2;
inline constexpr uint32_t kCommandDone = 3;
inline constexpr uint32_t kCommandTimeOut = 4;

// Result codes given to the runtime emulation, and the status reports.
inline constexpr int32_t kModemStarted = 0;
inline constexpr int32_t kModemSuccess = 1;
inline constexpr int32_t kModemNoChannel = -2;
inline constexpr int32_t kModemBusy = -4100;
inline constexpr int32_t kModemNoAnswer = -4101;
inline constexpr int32_t kModemNoDialTone = -4102;
inline constexpr int32_t kModemError = -4103;
inline constexpr int32_t kModemChannelBusy = -4105;
inline constexpr int32_t kModemLineError = -4110;
inline constexpr int32_t kModemReportDialling = 4120;
inline constexpr int32_t kModemReportConnected = 4121;
inline constexpr int32_t kModemReportHangingUp = 4122;
inline constexpr int32_t kModemReportIdle = 4123;

inline constexpr uint32_t kModemAnswerCount = 16;
inline constexpr uint32_t kModemCommandTextSize = 40;

// A request of a waiting system function (element type vModemChannelStatus).
struct ModemRequest {
    void* object; // the system-function object that waits
    uint8_t active;
    uint16_t argument;
};

// A queued modem command (element type vModemChannelDrvOperation).
struct ModemCommand {
    uint32_t lineStateAfter; // line state after success
    uint32_t code;
    uint32_t timeout; // ms
    uint8_t expectsAnswer;
    uint8_t isDial;
    uint8_t flag3;
    char text[kModemCommandTextSize];
    uint16_t textLength;
    uint16_t sent; // bytes already sent
};

// A modem channel (element type vModemChannel), linked into the modem-channel list.
struct ModemChannel {
    uint32_t lineState;
    uint32_t activity; // bit 0: data arrived since the last poll
    SerialChannel* serial;
    pString defaultNumber;
    pString requestedNumber;
    pString initString;
    ModemRequest* pendingRequest;
    ModemRequest* statusRequest;
    uint8_t carrier;
    uint8_t carrierChangePending;
    TimeValue carrierChangeTime;
    uint32_t carrierDebounceMs;
    TimeValue idleStamp;
    uint32_t idleHangUpMs; // 0: never
    void* commandQueue;    // list of ModemCommand
    uint32_t commandState;
    uint32_t matchedAnswer; // 0..15
    uint32_t connectOnDemand;
    ModemCommand* current;
    uint8_t answerTimerRunning;
    TimeValue answerTimerStart;
    uint32_t answerTimeout; // ms
    uint8_t stopReading;
    uint16_t redialLimit;
    uint16_t redialsLeft;
    uint32_t dialTimeout;       // ms
    uint32_t pauseBeforeRedial; // ms
    uint8_t autoRedial;
    uint8_t lineWanted;
    uint8_t channelOpen;
    uint16_t matchCounters[kModemAnswerCount];
    // The last answer byte was a carriage return: a line feed right after it, even in the next read,
    // belongs to the same line end.
    uint8_t afterCarriageReturn;
};

// Module initialisation (the empty list, element sizes, the request's object operation, the poll step)
// and shut-down (nothing).
void InitModemChannels();
void ShutdownModemChannels(int32_t phase);

// The system-function side of the requests, filled by the runtime emulation at its initialisation:
// registration of a request with the waiting object, whether the object still waits, the hand-over of a
// result code as an output of the given kind, and the deregistration.
struct ModemRequestHost {
    bool (*registerWaiting)(void* object, ModemRequest* request) = nullptr;
    bool (*isWaiting)(void* object) = nullptr;
    void (*setOutput)(void* object, int32_t kind, int32_t code) = nullptr;
    void (*deregister)(void* object, ModemRequest* request) = nullptr;
};
void SetModemRequestHost(const ModemRequestHost& host);

// A request registered with the waiting object; a refused registration is fatal.
ModemRequest* MakeModemRequest(void* object, uint16_t argument);
// The object-operation handler of the request element (registered by InitModemChannels): 21, 54, 55
// and 61 detach the object, 51 activates; every operation reports status 0.
void ModemRequestOperation(void** ref, int32_t operation, uint32_t* status, void* argument);

// The runtime emulation's requests. Each answers a code (see above); a non-zero code completes the
// request at once, 0 means the answer follows from the poll. A nil number is no number given.
int32_t ModemConnect(uint32_t channel, const CountedString* number, ModemRequest* request);
int32_t ModemDisconnect(uint32_t channel, ModemRequest* request);
void ModemStatus(uint32_t channel, ModemRequest* request);

bool IsModemConnected(const ModemChannel* modem);
void ConnectOnDemand(ModemChannel* modem);
ModemChannel* FindModemChannel(uint32_t channel);

// Poll step 6 of the subsystem poll; the result carries nothing.
bool ModemPoll();

// Helpers on the records: restart dialling when the line is wanted and auto-redial is on (the dial
// result, false otherwise); append to a command's text (cut at 40 bytes); complete the pending request.
bool ChannelTrySend(ModemChannel* modem);
void ChannelAppendOutput(ModemCommand* command, const char* bytes, uint32_t count);
void ChannelCompleteRequest(ModemChannel* modem, int32_t code);

// What the communication stack gives a new modem channel. Texts are copied.
struct ModemChannelSettings {
    const char* defaultNumber = "";
    const char* initString = "";
    uint32_t carrierDebounceMs = 1000;
    uint32_t idleHangUpMs = 0;
    bool connectOnDemand = false;
    uint16_t redialLimit = 0;
    uint32_t dialTimeoutMs = 60000;
    uint32_t pauseBeforeRedialMs = 5000;
    bool autoRedial = false;
};
// Links a channel for the open serial channel; nil when a text does not fit its command. A removed
// channel's pending requests are completed with -2.
ModemChannel* AddModemChannel(SerialChannel* serial, const ModemChannelSettings& settings);
void RemoveModemChannel(ModemChannel** modem);
