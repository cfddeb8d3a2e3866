#include "runtime/system/serial/modem_channel.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/serial/serial_channel.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr uint32_t kChannelType = vModemChannel;
constexpr uint32_t kCommandType = vModemChannelDrvOperation;
constexpr uint32_t kRequestType = vModemChannelStatus;

constexpr uint32_t kEscapeTimeoutMs = 1500;
constexpr uint32_t kHangUpTimeoutMs = 4000;
constexpr uint32_t kInitTimeoutMs = 2000;
constexpr uint32_t kAttentionTimeoutMs = 2000;
constexpr uint32_t kHangUpPauseMs = 2000;
constexpr uint32_t kReinitialiseAfterMs = 60000;
constexpr uint32_t kAnswerWaitMs = 2000;
constexpr uint32_t kAnswerGraceMs = 500;
constexpr uint32_t kAnswerReadSize = 261;
constexpr int32_t kOutputKind = 5;

struct Answer {
    const char* text;
    bool success;
    int32_t result;
    uint16_t length; // with the terminating zero
};

constexpr Answer kAnswers[kModemAnswerCount] = {
    {"OK", true, kModemSuccess, 3},   {"CONNECT", true, kModemSuccess, 8},
    {"RING", true, kModemSuccess, 5}, {"NO CARRIER", true, kModemSuccess, 11},
    {"ERROR", false, kModemError, 6}, {"NO DIAL TONE", false, kModemNoDialTone, 13},
    {"BUSY", false, kModemBusy, 5},   {"NO ANSWER", false, kModemNoAnswer, 10},
    {"0", true, kModemSuccess, 2},    {"1", true, kModemSuccess, 2},
    {"2", true, kModemSuccess, 2},    {"3", true, kModemSuccess, 2},
    {"4", false, kModemError, 2},     {"6", false, kModemNoDialTone, 2},
    {"7", false, kModemBusy, 2},      {"8", false, kModemNoAnswer, 2},
};
constexpr uint32_t kConnectAnswer = 1;
constexpr uint32_t kConnectDigitAnswer = 9;

void* g_modemChannels = nullptr;
ModemRequestHost g_host;

// Completing a request: the code goes to a waiting object; a final completion ends the request.
void CompleteRequest(ModemRequest* request, int32_t code, bool final) {
    if (request == nullptr)
        return;
    if (request->active != 0 && g_host.isWaiting != nullptr && g_host.isWaiting(request->object) &&
        g_host.setOutput != nullptr)
        g_host.setOutput(request->object, kOutputKind, code);
    if (final) {
        if (g_host.deregister != nullptr)
            g_host.deregister(request->object, request);
        FreeElem(&request);
    }
}

bool StartsWithAT(const CountedString* s) {
    return s != nullptr && StringLength(s) >= 2 && strncasecmp(StringTextPtr(s), "AT", 2) == 0;
}

uint32_t InitCommandLength(const CountedString* init) {
    const uint32_t length = init != nullptr ? StringLength(init) : 0;
    return (StartsWithAT(init) ? length : length + 2) + 1;
}

uint32_t DialCommandLength(const CountedString* number) {
    return number != nullptr && StringLength(number) > 0 ? 4 + StringLength(number) + 1 : 0;
}

void StartAnswerTimer(ModemChannel* m, uint32_t ms) {
    m->answerTimerRunning = 1;
    SetTimeStamp(m->answerTimerStart);
    m->answerTimeout = ms;
}

void ClearCounters(ModemChannel* m) {
    std::memset(m->matchCounters, 0, sizeof m->matchCounters);
}

void ClearQueue(ModemChannel* m) {
    ClearList(m->commandQueue);
}

ModemCommand* QueueCommand(ModemChannel* m, uint32_t code, uint32_t timeout, bool expectsAnswer, bool isDial,
                           uint32_t lineStateAfter) {
    ModemCommand* c = nullptr;
    NewElemOfTypeQuiet(0, &c, kCommandType);
    if (c == nullptr)
        return nullptr;
    c->lineStateAfter = lineStateAfter;
    c->code = code;
    c->timeout = timeout;
    c->expectsAnswer = expectsAnswer ? 1 : 0;
    c->isDial = isDial ? 1 : 0;
    c->flag3 = 0;
    c->textLength = 0;
    c->sent = 0;
    Into(c, m->commandQueue);
    return c;
}

void AppendText(ModemCommand* c, const CountedString* s) {
    if (s != nullptr)
        ChannelAppendOutput(c, StringTextPtr(s), StringLength(s));
}

bool QueueEscape(ModemChannel* m, uint32_t lineStateAfter) {
    ModemCommand* c = QueueCommand(m, kModemEscape, kEscapeTimeoutMs, false, false, lineStateAfter);
    if (c != nullptr)
        ChannelAppendOutput(c, "+++", 3);
    return c != nullptr;
}

bool QueueHangUp(ModemChannel* m, uint32_t lineStateAfter) {
    ModemCommand* c = QueueCommand(m, kModemHangUp, kHangUpTimeoutMs, true, false, lineStateAfter);
    if (c != nullptr)
        ChannelAppendOutput(c, "ATH\r", 4);
    return c != nullptr;
}

bool QueueInitialise(ModemChannel* m, uint32_t lineStateAfter) {
    ModemCommand* c = QueueCommand(m, kModemInitialise, kInitTimeoutMs, true, false, lineStateAfter);
    if (c == nullptr)
        return false;
    if (!StartsWithAT(m->initString))
        ChannelAppendOutput(c, "AT", 2);
    AppendText(c, m->initString);
    ChannelAppendOutput(c, "\r", 1);
    return true;
}

bool QueuePause(ModemChannel* m, uint32_t ms, uint32_t lineStateAfter) {
    return QueueCommand(m, kModemPause, ms, false, false, lineStateAfter) != nullptr;
}

bool QueueAttention(ModemChannel* m) {
    ModemCommand* c = QueueCommand(m, kModemAttention, kAttentionTimeoutMs, true, false, kLineIdle);
    if (c != nullptr)
        ChannelAppendOutput(c, "\r", 1);
    return c != nullptr;
}

bool LowMemory(ModemChannel* m) {
    mPrint(2, "Modem operation could not complete due to low memory");
    ClearQueue(m);
    return false;
}

// The dial sequence; a redial keeps the pending request and the stored number.
bool DialSequence(ModemChannel* m, bool redial, ModemRequest* request, const CountedString* number) {
    const CountedString* dial = nullptr;
    if (number != nullptr)
        dial = StringLength(number) > 0 ? number : m->defaultNumber;
    else
        dial = m->requestedNumber != nullptr ? m->requestedNumber : m->defaultNumber;
    // A cut dial command would dial another number once the next carriage return reaches the modem.
    if (DialCommandLength(dial) > kModemCommandTextSize) {
        mPrint(2, "Modem number too long for the dial command");
        ClearQueue(m);
        return false;
    }
    if (redial) {
        if (m->redialsLeft == 0) {
            ClearQueue(m);
            return false;
        }
        --m->redialsLeft;
        if (!QueuePause(m, m->pauseBeforeRedial, kLineDialling))
            return LowMemory(m);
    } else {
        m->redialsLeft = m->redialLimit;
    }
    if (!QueueEscape(m, kLineDialling) || !QueueHangUp(m, kLineDialling) ||
        !QueueInitialise(m, kLineDialling))
        return LowMemory(m);
    ModemCommand* c = QueueCommand(m, kModemDial, m->dialTimeout, true, true, kLineConnected);
    if (c == nullptr)
        return LowMemory(m);
    if (dial != nullptr && StringLength(dial) > 0) {
        ChannelAppendOutput(c, "ATDT", 4);
        AppendText(c, dial);
        ChannelAppendOutput(c, "\r", 1);
    }
    if (!redial) {
        if (dial != m->requestedNumber) {
            DeleteString(&m->requestedNumber);
            if (dial != nullptr)
                m->requestedNumber = DuplicateString(0, dial);
        }
        m->pendingRequest = request;
    }
    m->lineState = kLineDialling;
    m->lineWanted = 1;
    return true;
}

bool HangUpSequence(ModemChannel* m, ModemRequest* request) {
    if (!QueuePause(m, kHangUpPauseMs, kLineHangingUp) || !QueueEscape(m, kLineHangingUp) ||
        !QueueHangUp(m, kLineIdle))
        return LowMemory(m);
    if (request != nullptr)
        m->pendingRequest = request;
    m->lineState = kLineHangingUp;
    return true;
}

bool Busy(const ModemChannel* m) {
    return m->commandState != kCommandNone || m->current != nullptr || m->carrierChangePending != 0 ||
           !Empty(m->commandQueue);
}

// After a failed or timed-out command.
void DecideLineState(ModemChannel* m) {
    const bool redialWanted = m->autoRedial != 0 && m->lineWanted != 0;
    switch (m->lineState) {
    case kLineIdle:
    case kLineHangingUp:
        m->lineState = kLineIdle;
        break;
    case kLineDialling:
    case kLineConnected:
        if (redialWanted && (m->lineState == kLineConnected || m->redialsLeft > 0)) {
            if (!DialSequence(m, true, nullptr, nullptr))
                m->lineState = kLineIdle;
        } else {
            m->lineState = kLineIdle;
        }
        break;
    default:
        m->lineState = kLineUndetermined;
        break;
    }
}

// The idle time of a connection counts from its start, not from the last traffic before it.
void Connected(ModemChannel* m) {
    m->lineState = kLineConnected;
    SetTimeStamp(m->idleStamp);
}

void DropCurrent(ModemChannel* m) {
    if (m->current != nullptr)
        FreeElem(&m->current);
    m->answerTimerRunning = 0;
    m->commandState = kCommandNone;
}

void FinishCommand(ModemChannel* m) {
    const ModemCommand* c = m->current;
    if (c != nullptr) {
        const Answer& answer = kAnswers[m->matchedAnswer];
        if (!answer.success && c->expectsAnswer != 0) {
            ClearQueue(m);
            DecideLineState(m);
            if (Empty(m->commandQueue))
                ChannelCompleteRequest(m, answer.result);
        } else {
            if (c->lineStateAfter == kLineConnected && m->lineState != kLineConnected)
                Connected(m);
            m->lineState = c->lineStateAfter;
            if (Empty(m->commandQueue)) {
                if (m->lineState == kLineIdle)
                    m->lineWanted = 0;
                else if (m->lineState == kLineConnected)
                    m->lineWanted = 1;
                if (c->code == kModemAttention && m->lineState == kLineIdle)
                    ChannelCompleteRequest(m, kModemNoAnswer);
                else
                    ChannelCompleteRequest(m, answer.result);
            }
        }
    }
    DropCurrent(m);
}

void TimeOutCommand(ModemChannel* m) {
    const ModemCommand* c = m->current;
    if (c != nullptr) {
        ClearQueue(m);
        const bool dialOrAttention = c->isDial != 0 || c->code == kModemAttention;
        if (c->isDial != 0 && !QueueAttention(m))
            LowMemory(m);
        DecideLineState(m);
        if (Empty(m->commandQueue))
            ChannelCompleteRequest(m, dialOrAttention ? kModemError : kModemLineError);
    }
    DropCurrent(m);
}

// Sends what the device takes of the current command; once all is sent the answer is awaited.
void SendCurrent(ModemChannel* m) {
    ModemCommand* c = m->current;
    if (c->sent < c->textLength) {
        uint32_t count = c->textLength - c->sent;
        SerialChannel* serial = m->serial;
        const bool released = UnlockIfOwner();
        const int32_t status = SerialWrite(serial->handle, reinterpret_cast<const uint8_t*>(c->text),
                                           c->sent + 1u, &count, serial->data);
        LockIf(released);
        if (status == kSerialDone)
            c->sent = static_cast<uint16_t>(c->sent + count);
    }
    if (c->sent >= c->textLength) {
        ClearCounters(m);
        m->matchedAnswer = 0;
        StartAnswerTimer(m, c->timeout);
        m->commandState = kCommandWaiting;
    }
}

void CommandStep(ModemChannel* m) {
    switch (m->commandState) {
    case kCommandNone:
        if (m->current == nullptr) {
            void* first = First(m->commandQueue);
            if (first == nullptr)
                return;
            FlushSerialInput(m->serial->handle);
            TakeOut(first);
            m->current = static_cast<ModemCommand*>(first);
        }
        SendCurrent(m);
        break;
    case kCommandDone:
        FinishCommand(m);
        break;
    case kCommandTimeOut:
        TimeOutCommand(m);
        break;
    default:
        break;
    }
}

bool Significant(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || b == '\r' || b == '\n' || b == ' ';
}

// One line end: true when it decided the answer.
bool LineEnd(ModemChannel* m, bool loneLineFeed) {
    uint32_t best = 0;
    for (uint32_t i = 1; i < kModemAnswerCount; ++i) {
        if (m->matchCounters[i] > m->matchCounters[best])
            best = i;
    }
    const bool full = m->matchCounters[best] + 1u == kAnswers[best].length;
    if (full && (best == kConnectAnswer || best == kConnectDigitAnswer)) {
        // The connection carries data from now on; the communication stack reads it.
        m->matchedAnswer = best;
        m->commandState = kCommandDone;
        m->answerTimerRunning = 0;
        m->stopReading = 1;
        return true;
    }
    if (full || loneLineFeed) {
        m->matchedAnswer = best;
        m->commandState = kAnswerComplete;
        StartAnswerTimer(m, kAnswerGraceMs);
        return true;
    }
    return false;
}

void ParseAnswer(ModemChannel* m, const uint8_t* bytes, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t b = bytes[k];
        if (!Significant(b))
            continue;
        const bool lineFeedOfPair = b == '\n' && m->afterCarriageReturn != 0;
        m->afterCarriageReturn = b == '\r' ? 1 : 0;
        if (lineFeedOfPair)
            continue;
        if (b == '\r' || b == '\n') {
            if (LineEnd(m, b == '\n'))
                return;
            continue;
        }
        for (uint32_t i = 0; i < kModemAnswerCount; ++i) {
            uint16_t& counter = m->matchCounters[i];
            if (counter + 1u < kAnswers[i].length && static_cast<uint8_t>(kAnswers[i].text[counter]) == b)
                ++counter;
        }
    }
}

void AnswerStep(ModemChannel* m) {
    if (m->stopReading != 0)
        return;
    uint8_t buffer[kAnswerReadSize];
    uint32_t count = kAnswerReadSize;
    SerialChannel* serial = m->serial;
    const bool released = UnlockIfOwner();
    SerialChannelRead(serial, buffer, &count, true);
    LockIf(released);
    if (serial->error != 0)
        mPrint(1, "Serialdriver failed during poll");
    if (count == 0)
        return;
    m->activity |= 1;
    if (m->commandState == kCommandNone) {
        // Bytes while a command is still being sent come before its answer.
        if (m->current != nullptr)
            return;
        ClearCounters(m);
        StartAnswerTimer(m, kAnswerWaitMs);
        m->commandState = kCommandWaiting;
    }
    if (m->commandState != kCommandWaiting)
        return;
    ParseAnswer(m, buffer, count);
    if (m->commandState == kCommandWaiting)
        StartAnswerTimer(m, kAnswerWaitMs);
}

int32_t LineStateReport(uint32_t lineState) {
    switch (lineState) {
    case kLineDialling:
        return kModemReportDialling;
    case kLineConnected:
        return kModemReportConnected;
    case kLineHangingUp:
        return kModemReportHangingUp;
    default:
        return kModemReportIdle;
    }
}

void CarrierStep(ModemChannel* m) {
    if (m->carrierChangePending != 0) {
        if (ElapsedMs(m->carrierChangeTime) > static_cast<int32_t>(m->carrierDebounceMs)) {
            m->carrier = ReadCarrier(m->serial) ? 1 : 0;
            m->carrierChangePending = 0;
            if (m->lineWanted == 0) {
                FlushSerialInput(m->serial->handle);
                m->commandState = kCommandNone;
            }
        }
        return;
    }
    if (m->statusRequest != nullptr) {
        ModemRequest* request = m->statusRequest;
        m->statusRequest = nullptr;
        CompleteRequest(request, LineStateReport(m->lineState), true);
    }
    const uint8_t carrier = ReadCarrier(m->serial) ? 1 : 0;
    if (carrier != m->carrier) {
        m->carrier = carrier;
        m->carrierChangePending = 1;
        SetTimeStamp(m->carrierChangeTime);
    }
}

void LineStep(ModemChannel* m) {
    if (Busy(m))
        return;
    switch (m->lineState) {
    case kLineIdle:
        if (m->carrier != 0)
            Connected(m); // an incoming call
        break;
    case kLineConnected:
        if (m->carrier == 0) {
            if (m->autoRedial != 0 && m->lineWanted != 0) {
                if (!DialSequence(m, true, nullptr, nullptr))
                    m->lineState = kLineIdle;
            } else {
                m->lineState = kLineIdle;
            }
        }
        break;
    case kLineUndetermined:
        if (m->carrier != 0)
            Connected(m);
        else
            m->lineState = kLineIdle;
        break;
    default:
        break;
    }
}

void IdleStep(ModemChannel* m) {
    const bool activity = (m->activity & 1) != 0;
    if (m->lineState == kLineConnected && m->lineWanted != 0 && m->idleHangUpMs != 0) {
        if (activity)
            SetTimeStamp(m->idleStamp);
        else if (ElapsedMs(m->idleStamp) > static_cast<int32_t>(m->idleHangUpMs))
            HangUpSequence(m, nullptr);
    } else if (m->lineState == kLineIdle && m->commandState == kCommandNone && m->current == nullptr &&
               Empty(m->commandQueue)) {
        if (activity) {
            SetTimeStamp(m->idleStamp);
        } else if (ElapsedMs(m->idleStamp) > static_cast<int32_t>(kReinitialiseAfterMs)) {
            // Counted again from here, so that an idle modem is initialised once a minute.
            SetTimeStamp(m->idleStamp);
            if (!QueueInitialise(m, kLineIdle))
                LowMemory(m);
        }
    }
    m->activity &= ~1u;
}

void CommandAndAnswerStep(ModemChannel* m) {
    if (!(m->lineState == kLineConnected && m->carrierChangePending == 0)) {
        CommandStep(m);
        AnswerStep(m);
        if (m->answerTimerRunning != 0 &&
            ElapsedMs(m->answerTimerStart) > static_cast<int32_t>(m->answerTimeout)) {
            m->answerTimerRunning = 0;
            FlushSerialInput(m->serial->handle);
            if (m->commandState == kCommandWaiting)
                m->commandState =
                    m->current != nullptr && m->current->expectsAnswer == 0 ? kCommandDone : kCommandTimeOut;
            else if (m->commandState == kAnswerComplete)
                m->commandState = kCommandDone;
            else
                m->commandState = kCommandTimeOut;
        }
    }
    if (m->lineState == kLineConnected)
        m->stopReading = 0;
}

} // namespace

void InitModemChannels() {
    ElementSizeTable[kChannelType] = sizeof(ModemChannel);
    ElementSizeTable[kCommandType] = sizeof(ModemCommand);
    ElementSizeTable[kRequestType] = sizeof(ModemRequest);
    if (g_modemChannels == nullptr)
        __NewList(0, &g_modemChannels);
    SetObjectOperationHandler(kRequestType, &ModemRequestOperation);
    SetPollStep(kPollModemAndSerial, &ModemPoll);
}

void ShutdownModemChannels(int32_t /*phase*/) {}

void SetModemRequestHost(const ModemRequestHost& host) {
    NoteHookSlot("SetModemRequestHost", true);
    g_host = host;
}

ModemRequest* MakeModemRequest(void* object, uint16_t argument) {
    ModemRequest* request = nullptr;
    NewElemOfType(0, &request, kRequestType);
    request->object = object;
    request->active = 0;
    request->argument = argument;
    if (g_host.registerWaiting == nullptr || !g_host.registerWaiting(object, request))
        TrapAssert();
    request->active = 1;
    return request;
}

void ModemRequestOperation(void** ref, int32_t operation, uint32_t* status, void* /*argument*/) {
    ModemRequest* request = static_cast<ModemRequest*>(*ref);
    switch (operation) {
    case 21:
    case 54:
    case 55:
    case 61:
        request->object = nullptr;
        request->active = 0;
        break;
    case 51:
        request->active = 1;
        break;
    default:
        break;
    }
    *status = 0;
}

ModemChannel* FindModemChannel(uint32_t channel) {
    for (ListIterator it(g_modemChannels); *it != nullptr; ++it) {
        ModemChannel* m = static_cast<ModemChannel*>(*it);
        if (GetChannelNumber(m->serial) == channel)
            return m;
    }
    return nullptr;
}

int32_t ModemConnect(uint32_t channel, const CountedString* number, ModemRequest* request) {
    ModemChannel* m = FindModemChannel(channel);
    int32_t code = kModemChannelBusy;
    if (m == nullptr)
        code = kModemNoChannel;
    else if (Busy(m))
        code = kModemChannelBusy;
    else if (m->lineState == kLineIdle)
        code = DialSequence(m, false, request, number) ? kModemStarted : kModemNoChannel;
    else if (m->lineState == kLineConnected)
        code = kModemSuccess;
    if (code != kModemStarted)
        CompleteRequest(request, code, true);
    return code;
}

int32_t ModemDisconnect(uint32_t channel, ModemRequest* request) {
    ModemChannel* m = FindModemChannel(channel);
    int32_t code = kModemChannelBusy;
    if (m == nullptr)
        code = kModemNoChannel;
    else if (Busy(m))
        code = kModemChannelBusy;
    else if (m->lineState == kLineIdle)
        code = kModemSuccess;
    else if (m->lineState == kLineConnected)
        code = HangUpSequence(m, request) ? kModemStarted : kModemNoChannel;
    if (code != kModemStarted)
        CompleteRequest(request, code, true);
    return code;
}

void ModemStatus(uint32_t channel, ModemRequest* request) {
    ModemChannel* m = FindModemChannel(channel);
    if (m == nullptr) {
        CompleteRequest(request, kModemNoChannel, true);
        return;
    }
    CompleteRequest(request, kModemStarted, false);
    if (m->statusRequest == nullptr) {
        m->statusRequest = request;
    } else if (m->statusRequest->object == request->object) {
        CompleteRequest(m->statusRequest, kModemBusy, true);
        m->statusRequest = request;
    } else {
        // The pending request of the other object stays; this one would otherwise wait for ever.
        CompleteRequest(request, kModemChannelBusy, true);
    }
}

bool IsModemConnected(const ModemChannel* modem) {
    return modem != nullptr && modem->lineState == kLineConnected;
}

void ConnectOnDemand(ModemChannel* modem) {
    if (modem->connectOnDemand == 1 && modem->lineState == kLineIdle && !Busy(modem))
        DialSequence(modem, false, nullptr, modem->defaultNumber);
}

bool ModemPoll() {
    void* e = First(g_modemChannels);
    while (e != nullptr) {
        ModemChannel* m = static_cast<ModemChannel*>(e);
        if (m->channelOpen != 0) {
            CarrierStep(m);
            SchedulingPoint();
            LineStep(m);
            SchedulingPoint();
            IdleStep(m);
            SchedulingPoint();
            CommandAndAnswerStep(m);
        }
        e = SuccElem(e);
        SchedulingPoint();
    }
    return false;
}

bool ChannelTrySend(ModemChannel* modem) {
    if (modem->autoRedial != 0 && modem->lineWanted != 0)
        return DialSequence(modem, true, nullptr, nullptr);
    return false;
}

void ChannelAppendOutput(ModemCommand* command, const char* bytes, uint32_t count) {
    if (command->textLength >= kModemCommandTextSize)
        return;
    const uint32_t room = kModemCommandTextSize - command->textLength;
    const uint32_t n = count < room ? count : room;
    std::memcpy(command->text + command->textLength, bytes, n);
    command->textLength = static_cast<uint16_t>(command->textLength + n);
}

void ChannelCompleteRequest(ModemChannel* modem, int32_t code) {
    if (modem->pendingRequest == nullptr)
        return;
    ModemRequest* request = modem->pendingRequest;
    modem->pendingRequest = nullptr;
    CompleteRequest(request, code, true);
}

ModemChannel* AddModemChannel(SerialChannel* serial, const ModemChannelSettings& settings) {
    if (g_modemChannels == nullptr || serial == nullptr ||
        FindModemChannel(GetChannelNumber(serial)) != nullptr)
        return nullptr;
    pString defaultNumber =
        __CreateString(0, settings.defaultNumber != nullptr ? settings.defaultNumber : "");
    pString initString = __CreateString(0, settings.initString != nullptr ? settings.initString : "");
    // Texts that would be cut in their commands are refused here.
    if (DialCommandLength(defaultNumber) > kModemCommandTextSize ||
        InitCommandLength(initString) > kModemCommandTextSize) {
        DeleteString(&defaultNumber);
        DeleteString(&initString);
        return nullptr;
    }
    ModemChannel* m = nullptr;
    NewElemOfType(0, &m, kChannelType);
    *m = ModemChannel{};
    m->lineState = kLineUndetermined;
    m->serial = serial;
    m->defaultNumber = defaultNumber;
    m->initString = initString;
    m->carrierDebounceMs = settings.carrierDebounceMs;
    SetTimeStamp(m->idleStamp);
    m->idleHangUpMs = settings.idleHangUpMs;
    __NewList(0, &m->commandQueue);
    m->connectOnDemand = settings.connectOnDemand ? 1 : 0;
    m->redialLimit = settings.redialLimit;
    m->redialsLeft = settings.redialLimit;
    m->dialTimeout = settings.dialTimeoutMs;
    m->pauseBeforeRedial = settings.pauseBeforeRedialMs;
    m->autoRedial = settings.autoRedial ? 1 : 0;
    m->channelOpen = serial->open;
    Into(m, g_modemChannels);
    serial->modem = m;
    serial->modemChannel = 1;
    return m;
}

void RemoveModemChannel(ModemChannel** modem) {
    ModemChannel* m = *modem;
    if (m == nullptr)
        return;
    ChannelCompleteRequest(m, kModemNoChannel);
    if (m->statusRequest != nullptr) {
        ModemRequest* request = m->statusRequest;
        m->statusRequest = nullptr;
        CompleteRequest(request, kModemNoChannel, true);
    }
    if (m->current != nullptr)
        FreeElem(&m->current);
    DisposeList(&m->commandQueue);
    DeleteString(&m->defaultNumber);
    DeleteString(&m->requestedNumber);
    DeleteString(&m->initString);
    if (m->serial != nullptr) {
        m->serial->modem = nullptr;
        m->serial->modemChannel = 0;
    }
    FreeElem(modem);
}
