#include "runtime/system/serial/modem_channel.h"

#include "platform/os/tty.h"
#include "platform/os/tty_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/serial/serial_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::os::testing::PtyPair;

// A Hayes modem on the master side of a pseudo-terminal, played by a thread: it records every command,
// answers in verbose form ("\r\nOK\r\n") and raises or drops the carrier as a modem would. It works
// when the test syncs with it after a poll: it takes every byte the poll wrote and answers, so each
// poll sees exactly the answers to what was sent before it.
class ScriptedModem {
public:
    explicit ScriptedModem(int master) : master_(master), thread_([this] { Run(); }) {}
    ~ScriptedModem() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stop_ = true;
        }
        work_.notify_all();
        thread_.join();
    }

    // What the modem answers to a dial command (nothing when empty) and whether the carrier comes up.
    void OnDial(const std::string& answer, bool carrier) {
        std::lock_guard<std::mutex> guard(lock_);
        dialAnswer_ = answer;
        dialCarrier_ = carrier;
    }
    void OnAttention(const std::string& answer) {
        std::lock_guard<std::mutex> guard(lock_);
        attentionAnswer_ = answer;
    }
    void Send(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Lets the modem take bytes until it has received `expected` in all, and answer them. Returns
    // whether it answered anything.
    bool Sync(uint64_t expected) {
        std::unique_lock<std::mutex> guard(lock_);
        const uint64_t target = ++requested_;
        expected_ = expected;
        answered_ = false;
        work_.notify_all();
        EXPECT_TRUE(synced_.wait_for(guard, std::chrono::seconds(10), [&] { return served_ >= target; }))
            << "the scripted modem did not answer in time";
        return answered_;
    }
    std::vector<std::string> Commands() {
        std::lock_guard<std::mutex> guard(lock_);
        return commands_;
    }
    size_t CountOf(const std::string& command) {
        size_t n = 0;
        for (const std::string& c : Commands())
            n += c == command;
        return n;
    }

    std::atomic<bool> carrier{false};

private:
    void Run() {
        for (;;) {
            uint64_t target = 0;
            uint64_t expected = 0;
            {
                std::unique_lock<std::mutex> guard(lock_);
                work_.wait(guard, [&] { return stop_ || requested_ > served_; });
                if (stop_)
                    return;
                target = requested_;
                expected = expected_;
            }
            // Bytes reach the master side a moment after the driver wrote them: wait for all of them.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (;;) {
                struct pollfd p {
                    master_, POLLIN, 0
                };
                const bool more = received_ < expected;
                if (::poll(&p, 1, more ? 10 : 0) > 0 && (p.revents & POLLIN) != 0) {
                    char buffer[512];
                    const ssize_t n = ::read(master_, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    received_ += static_cast<uint64_t>(n);
                    for (ssize_t k = 0; k < n; ++k)
                        Take(buffer[k]);
                } else if (!more || std::chrono::steady_clock::now() > deadline) {
                    break;
                }
            }
            {
                std::lock_guard<std::mutex> guard(lock_);
                served_ = target;
            }
            synced_.notify_all();
        }
    }
    void Take(char c) {
        if (c != '\r') {
            line_ += c;
            if (line_ == "+++")
                Command("+++"); // the escape has no line end
            return;
        }
        Command(line_);
    }
    void Command(std::string command) {
        line_.clear();
        std::string answer;
        {
            std::lock_guard<std::mutex> guard(lock_);
            commands_.push_back(command);
            if (command == "+++")
                return;
            if (command.rfind("ATDT", 0) == 0) {
                answer = dialAnswer_;
                if (dialCarrier_)
                    carrier = true;
            } else if (command.empty()) {
                answer = attentionAnswer_;
            } else {
                if (command == "ATH")
                    carrier = false;
                answer = "OK";
            }
            answered_ = answered_ || !answer.empty();
        }
        if (!answer.empty())
            Send("\r\n" + answer + "\r\n");
    }

    int master_;
    std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable synced_;
    uint64_t requested_ = 0;
    uint64_t served_ = 0;
    uint64_t expected_ = 0;
    uint64_t received_ = 0; // modem thread only
    bool answered_ = false;
    std::vector<std::string> commands_;
    std::string line_;
    std::string dialAnswer_ = "CONNECT 9600";
    bool dialCarrier_ = true;
    std::string attentionAnswer_ = "OK";
    bool stop_ = false;
    std::thread thread_;
};

ScriptedModem* g_modem = nullptr;
std::string g_modemPath;
bool ModemLines(const char* path, uint32_t* status) {
    if (g_modem == nullptr || g_modemPath != path)
        return false;
    *status = g_modem->carrier ? platform::os::kModemRlsdOn : 0;
    return true;
}

std::atomic<uint32_t> g_tick{0};
uint32_t FakeModemTick() {
    return g_tick.load();
}

// The runtime emulation's side of the requests: every code handed over, and the finished requests.
struct FakeHost {
    std::map<void*, std::vector<int32_t>> outputs;
    std::vector<void*> deregistered;
};
FakeHost* g_host = nullptr;

ModemRequestHost MakeHost() {
    ModemRequestHost host;
    host.registerWaiting = [](void*, ModemRequest*) { return true; };
    host.isWaiting = [](void* object) { return object != nullptr; };
    host.setOutput = [](void* object, int32_t kind, int32_t code) {
        EXPECT_EQ(kind, 5);
        g_host->outputs[object].push_back(code);
    };
    host.deregister = [](void* object, ModemRequest*) { g_host->deregistered.push_back(object); };
    return host;
}

constexpr uint32_t kChannel = 41;
constexpr uint32_t kStepMs = 100;

class ModemTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool once = false;
        if (!once) {
            once = true;
            InitHeap();
            InitStrings();
        }
        g_tick = 1000;
        SetClockTickSource(&FakeModemTick);
        ResetClockState();
        ASSERT_TRUE(pty_.Ok());
        setenv("kwchannel41", pty_.SlavePath().c_str(), 1);
        g_host = &host_;
        SetModemRequestHost(MakeHost());
        InitModemChannels();
        ASSERT_TRUE(OpenChannel(&serial_, kChannel, 1, 256, 9600, 8, 1, 0, 0));
        modem_ = std::make_unique<ScriptedModem>(pty_.Master());
        g_modemPath = pty_.SlavePath();
        g_modem = modem_.get();
        platform::os::SetModemLineSource(&ModemLines);
        settings_.defaultNumber = "5550000";
        settings_.initString = "Z";
        settings_.carrierDebounceMs = 1000;
        settings_.dialTimeoutMs = 5000;
        settings_.pauseBeforeRedialMs = 3000;
    }
    void TearDown() override {
        RemoveModemChannel(&m_);
        platform::os::SetModemLineSource(nullptr);
        g_modem = nullptr;
        modem_.reset();
        CloseChannel(&serial_);
        SetModemRequestHost(ModemRequestHost{});
        g_host = nullptr;
        unsetenv("kwchannel41");
        SetClockTickSource(nullptr);
        ResetClockState();
    }

    // A new channel's line is undetermined until the first poll reads the carrier.
    void AddChannel() {
        m_ = AddModemChannel(&serial_, settings_);
        ASSERT_NE(m_, nullptr);
        EXPECT_EQ(m_->lineState, kLineUndetermined);
        Poll();
    }
    // One poll, then the modem takes what the poll sent and its answer is readable before the next one.
    void Poll(int times = 1, uint32_t stepMs = kStepMs) {
        for (int i = 0; i < times; ++i) {
            const ModemCommand* before = m_ != nullptr ? m_->current : nullptr;
            const uint16_t sentBefore = before != nullptr ? before->sent : 0;
            ModemPoll();
            const ModemCommand* after = m_ != nullptr ? m_->current : nullptr;
            if (after != nullptr)
                sentToModem_ += after == before ? after->sent - sentBefore : after->sent;
            if (modem_->Sync(sentToModem_))
                ArrivesAtPort();
            g_tick += stepMs;
        }
    }
    void ArrivesAtPort() { ASSERT_TRUE(platform::os::testing::WaitReadable(serial_.handle->Fd())); }
    // Bytes from the modem that the test makes up.
    void ModemSends(const std::string& bytes) {
        modem_->Send(bytes);
        ArrivesAtPort();
    }
    void DropCarrier() {
        modem_->carrier = false;
        ModemSends("\r\nNO CARRIER\r\n");
    }
    // Polls until done holds, for at most the given virtual time.
    bool PollUntil(const std::function<bool()>& done, uint32_t maxMs = 30000, uint32_t stepMs = kStepMs) {
        for (uint32_t t = 0; t <= maxMs; t += stepMs) {
            if (done())
                return true;
            Poll(1, stepMs);
        }
        return done();
    }
    ModemRequest* Request(void* object) { return MakeModemRequest(object, 0); }
    std::vector<int32_t>& Codes(void* object) { return host_.outputs[object]; }
    bool Finished(void* object) {
        for (void* o : host_.deregistered)
            if (o == object)
                return true;
        return false;
    }
    int32_t Connect(void* object, const char* number) {
        pString text = number != nullptr ? __CreateString(0, number) : nullptr;
        const int32_t code = ModemConnect(kChannel, text, Request(object));
        DeleteString(&text);
        return code;
    }
    // Dials and waits for the connection with a settled carrier.
    void ConnectLine() {
        ASSERT_EQ(Connect(&dialer_, "5551234"), kModemStarted);
        ASSERT_TRUE(PollUntil([&] { return Finished(&dialer_); }));
        ASSERT_EQ(Codes(&dialer_).back(), kModemSuccess);
        ASSERT_TRUE(PollUntil([&] { return m_->carrier == 1 && m_->carrierChangePending == 0; }));
        ASSERT_TRUE(IsModemConnected(m_));
    }
    std::vector<std::string> DialSequence(const std::string& number) {
        return {"+++", "ATH", "ATZ", "ATDT" + number};
    }

    PtyPair pty_;
    SerialChannel serial_;
    std::unique_ptr<ScriptedModem> modem_;
    FakeHost host_;
    ModemChannelSettings settings_;
    ModemChannel* m_ = nullptr;
    int dialer_ = 0, watcher_ = 0, other_ = 0;
    uint64_t sentToModem_ = 0;
};

TEST_F(ModemTest, ADialSendsTheSequenceConnectsAndCarriesData) {
    AddChannel();
    ASSERT_EQ(Connect(&dialer_, "5551234"), kModemStarted);
    EXPECT_EQ(m_->lineState, kLineDialling);
    int second = 0;
    EXPECT_EQ(Connect(&second, "5559999"), kModemChannelBusy);
    EXPECT_EQ(Codes(&second), std::vector<int32_t>{kModemChannelBusy});
    EXPECT_TRUE(Finished(&second));

    ASSERT_TRUE(PollUntil([&] { return Finished(&dialer_); }));
    EXPECT_EQ(Codes(&dialer_), std::vector<int32_t>{kModemSuccess});
    EXPECT_EQ(modem_->Commands(), DialSequence("5551234"));
    EXPECT_TRUE(IsModemConnected(m_));
    EXPECT_EQ(m_->lineWanted, 1);
    ASSERT_TRUE(PollUntil([&] { return m_->carrier == 1 && m_->carrierChangePending == 0; }));

    // The connection carries data: an unforced read of the channel gets it.
    ModemSends("payload");
    Poll();
    uint8_t buffer[32];
    uint32_t count = sizeof buffer;
    SerialChannelRead(&serial_, buffer, &count, false);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "payload");
    EXPECT_EQ(m_->activity & 1, 1u);

    ModemStatus(kChannel, Request(&watcher_));
    EXPECT_EQ(Codes(&watcher_), std::vector<int32_t>{kModemStarted});
    EXPECT_FALSE(Finished(&watcher_));
    Poll();
    EXPECT_EQ(Codes(&watcher_), (std::vector<int32_t>{kModemStarted, kModemReportConnected}));
    EXPECT_TRUE(Finished(&watcher_));
    EXPECT_EQ(Connect(&other_, "1"), kModemSuccess) << "already connected";
}

TEST_F(ModemTest, TheInitialisationStringGetsATInFrontUnlessItHasIt) {
    struct Case {
        const char* init;
        const char* sent;
    };
    for (const Case& c :
         {Case{"Z", "ATZ"}, Case{"AT&F E0", "AT&F E0"}, Case{"at&f", "at&f"}, Case{"", "AT"}}) {
        settings_.initString = c.init;
        AddChannel();
        host_.outputs.clear();
        host_.deregistered.clear();
        int object = 0;
        ASSERT_EQ(Connect(&object, "42"), kModemStarted);
        ASSERT_TRUE(PollUntil([&] { return Finished(&object); }));
        const std::vector<std::string> commands = modem_->Commands();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands[commands.size() - 2], c.sent) << c.init;
        RemoveModemChannel(&m_);
        modem_->carrier = false;
    }
}

TEST_F(ModemTest, AFailureAnswerToTheDialCompletesWithItsCodeAndLeavesTheLineIdle) {
    struct Case {
        const char* answer;
        int32_t code;
    };
    for (const Case& c :
         {Case{"BUSY", kModemBusy}, Case{"7", kModemBusy}, Case{"NO DIAL TONE", kModemNoDialTone},
          Case{"6", kModemNoDialTone}, Case{"NO ANSWER", kModemNoAnswer}, Case{"ERROR", kModemError}}) {
        AddChannel();
        host_.outputs.clear();
        host_.deregistered.clear();
        modem_->OnDial(c.answer, false);
        const size_t dialsBefore = modem_->CountOf("ATDT5551234");
        int object = 0;
        ASSERT_EQ(Connect(&object, "5551234"), kModemStarted);
        ASSERT_TRUE(PollUntil([&] { return Finished(&object); })) << c.answer;
        EXPECT_EQ(Codes(&object), std::vector<int32_t>{c.code}) << c.answer;
        EXPECT_EQ(m_->lineState, kLineIdle) << c.answer;
        Poll(10);
        EXPECT_EQ(modem_->CountOf("ATDT5551234"), dialsBefore + 1) << "no redial with auto-redial off";
        RemoveModemChannel(&m_);
    }
}

TEST_F(ModemTest, AnAnswerSplitBetweenTwoReadsIsOneLine) {
    AddChannel();
    modem_->OnDial("", false);
    ASSERT_EQ(Connect(&dialer_, "5551234"), kModemStarted);
    ASSERT_TRUE(PollUntil([&] { return modem_->CountOf("ATDT5551234") == 1; }));
    ModemSends("\r");
    Poll();
    ModemSends("\nBUSY\r");
    Poll();
    ModemSends("\n");
    ASSERT_TRUE(PollUntil([&] { return Finished(&dialer_); }));
    EXPECT_EQ(Codes(&dialer_), std::vector<int32_t>{kModemBusy});
}

TEST_F(ModemTest, ADialWithoutAnswerTimesOutAndAsksTheModemsAttention) {
    struct Case {
        const char* attentionAnswer;
        int32_t code;
    };
    for (const Case& c : {Case{"OK", kModemNoAnswer}, Case{"", kModemError}}) {
        AddChannel();
        host_.outputs.clear();
        host_.deregistered.clear();
        modem_->OnDial("", false);
        modem_->OnAttention(c.attentionAnswer);
        const size_t attentionsBefore = modem_->CountOf("");
        int object = 0;
        ASSERT_EQ(Connect(&object, "5551234"), kModemStarted);
        ASSERT_TRUE(PollUntil([&] {
            return modem_->CountOf("ATDT5551234") > 0 && m_->current != nullptr && m_->current->isDial;
        }));
        const uint32_t dialSent = g_tick;
        ASSERT_TRUE(PollUntil([&] { return Finished(&object); }));
        EXPECT_GE(g_tick - dialSent, settings_.dialTimeoutMs) << "the dial waits its time-out";
        EXPECT_EQ(Codes(&object), std::vector<int32_t>{c.code}) << c.attentionAnswer;
        EXPECT_EQ(modem_->CountOf(""), attentionsBefore + 1) << "a lone carriage return after the dial";
        EXPECT_EQ(m_->lineState, kLineIdle);
        RemoveModemChannel(&m_);
    }
}

TEST_F(ModemTest, ALostCarrierIsRedialledAfterTheDebounceTime) {
    settings_.autoRedial = true;
    settings_.redialLimit = 2;
    AddChannel();
    ConnectLine();
    EXPECT_EQ(m_->redialsLeft, 2);
    const size_t commandsBefore = modem_->Commands().size();

    DropCarrier();
    ASSERT_TRUE(PollUntil([&] { return m_->carrierChangePending == 1; }, 1000));
    Poll(settings_.carrierDebounceMs / kStepMs - 1);
    EXPECT_EQ(modem_->Commands().size(), commandsBefore) << "nothing happens within the debounce time";
    EXPECT_TRUE(IsModemConnected(m_));

    ASSERT_TRUE(PollUntil([&] { return modem_->CountOf("ATDT5551234") == 2; }));
    EXPECT_EQ(m_->redialsLeft, 1);
    std::vector<std::string> expected = DialSequence("5551234");
    std::vector<std::string> commands = modem_->Commands();
    EXPECT_EQ(std::vector<std::string>(commands.begin() + static_cast<long>(commandsBefore), commands.end()),
              expected);
    ASSERT_TRUE(PollUntil([&] { return IsModemConnected(m_) && m_->carrier == 1; }));
    EXPECT_TRUE(Codes(&dialer_).size() == 1) << "the redial completes no request";
}

TEST_F(ModemTest, RedialsStopAtTheLimit) {
    settings_.autoRedial = true;
    settings_.redialLimit = 1;
    AddChannel();
    modem_->OnDial("NO CARRIER", false); // the dial ends without a line
    ASSERT_EQ(Connect(&dialer_, "5551234"), kModemStarted);
    ASSERT_TRUE(PollUntil([&] { return Finished(&dialer_); }));
    EXPECT_EQ(Codes(&dialer_), std::vector<int32_t>{kModemSuccess}) << "NO CARRIER is no failure answer";
    // Connected by the answer, but without carrier: redialled once, then left idle.
    ASSERT_TRUE(
        PollUntil([&] { return m_->lineState == kLineIdle && modem_->CountOf("ATDT5551234") == 2; }, 60000));
    Poll(100);
    EXPECT_EQ(modem_->CountOf("ATDT5551234"), 2u);
    EXPECT_EQ(m_->lineState, kLineIdle);
}

TEST_F(ModemTest, DisconnectHangsUpAndIdleLinesAnswerAtOnce) {
    m_ = AddModemChannel(&serial_, settings_);
    ASSERT_NE(m_, nullptr);
    EXPECT_EQ(ModemDisconnect(kChannel, Request(&other_)), kModemChannelBusy)
        << "undetermined before the first poll";
    Poll();
    EXPECT_EQ(ModemDisconnect(kChannel, Request(&other_)), kModemSuccess);
    ConnectLine();
    const size_t commandsBefore = modem_->Commands().size();
    int hangUp = 0;
    ASSERT_EQ(ModemDisconnect(kChannel, Request(&hangUp)), kModemStarted);
    EXPECT_EQ(m_->lineState, kLineHangingUp);
    ASSERT_TRUE(PollUntil([&] { return Finished(&hangUp); }));
    EXPECT_EQ(Codes(&hangUp), std::vector<int32_t>{kModemSuccess});
    std::vector<std::string> commands = modem_->Commands();
    EXPECT_EQ(std::vector<std::string>(commands.begin() + static_cast<long>(commandsBefore), commands.end()),
              (std::vector<std::string>{"+++", "ATH"}));
    EXPECT_EQ(m_->lineState, kLineIdle);
    EXPECT_EQ(m_->lineWanted, 0);
    Poll(30);
    EXPECT_EQ(m_->lineState, kLineIdle) << "the dropped carrier does not redial an unwanted line";
}

TEST_F(ModemTest, AnIdleConnectionIsHungUpAndTrafficKeepsItUp) {
    settings_.idleHangUpMs = 3000;
    AddChannel();
    ConnectLine();
    // Traffic read by the communication stack keeps the line.
    for (int i = 0; i < 60; ++i) {
        ModemSends("x");
        Poll();
        uint8_t buffer[8];
        uint32_t count = sizeof buffer;
        SerialChannelRead(&serial_, buffer, &count, false);
    }
    EXPECT_TRUE(IsModemConnected(m_));
    EXPECT_EQ(modem_->CountOf("ATH"), 1u);
    ASSERT_TRUE(PollUntil([&] { return m_->lineState == kLineIdle; }, 10000));
    EXPECT_EQ(modem_->CountOf("ATH"), 2u);
    EXPECT_EQ(m_->lineWanted, 0);
}

TEST_F(ModemTest, AnIncomingCallConnectsAndAnIdleModemIsInitialisedEachMinute) {
    AddChannel();
    Poll();
    EXPECT_EQ(m_->lineState, kLineIdle);
    ASSERT_TRUE(PollUntil([&] { return modem_->CountOf("ATZ") == 1; }, 62000, 1000));
    ASSERT_TRUE(PollUntil([&] { return m_->commandState == kCommandNone && m_->current == nullptr; }));
    Poll(50, 1000);
    EXPECT_EQ(modem_->CountOf("ATZ"), 1u) << "once a minute, not at every poll";

    modem_->carrier = true; // the modem answered a call
    ASSERT_TRUE(PollUntil([&] { return IsModemConnected(m_); }, 3000));
    EXPECT_EQ(m_->lineWanted, 0);
}

TEST_F(ModemTest, ConnectOnDemandDialsTheDefaultNumber) {
    settings_.connectOnDemand = true;
    AddChannel();
    Poll();
    ConnectOnDemand(m_);
    EXPECT_EQ(m_->lineState, kLineDialling);
    ASSERT_TRUE(PollUntil([&] { return IsModemConnected(m_); }));
    EXPECT_EQ(modem_->CountOf("ATDT5550000"), 1u);
    ConnectOnDemand(m_);
    Poll(30);
    EXPECT_EQ(modem_->CountOf("ATDT5550000"), 1u);
}

TEST_F(ModemTest, AnUnconnectedModemChannelReadsOnlyWhenForced) {
    AddChannel();
    Poll();
    ModemSends("RING");
    uint8_t buffer[16];
    uint32_t count = sizeof buffer;
    SerialChannelRead(&serial_, buffer, &count, false);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(serial_.state, kChannelFailed);
    count = sizeof buffer;
    SerialChannelRead(&serial_, buffer, &count, true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "RING");
    EXPECT_EQ(serial_.state, kChannelOk);
}

TEST_F(ModemTest, RequestsForMissingChannelsAndStatusRequestsOfTwoObjects) {
    EXPECT_EQ(Connect(&dialer_, "1"), kModemNoChannel);
    EXPECT_EQ(Codes(&dialer_), std::vector<int32_t>{kModemNoChannel});
    EXPECT_TRUE(Finished(&dialer_));
    EXPECT_EQ(ModemDisconnect(kChannel, Request(&other_)), kModemNoChannel);
    ModemStatus(kChannel, Request(&watcher_));
    EXPECT_EQ(Codes(&watcher_), std::vector<int32_t>{kModemNoChannel});

    AddChannel();
    host_.outputs.clear();
    host_.deregistered.clear();
    Poll();
    int first = 0;
    ModemStatus(kChannel, Request(&first));
    ModemStatus(kChannel, Request(&first)); // the same object asks again: the older request is answered busy
    EXPECT_EQ(Codes(&first), (std::vector<int32_t>{kModemStarted, kModemStarted, kModemBusy}));
    ModemStatus(kChannel, Request(&other_)); // another object while one is pending
    EXPECT_EQ(Codes(&other_), (std::vector<int32_t>{kModemStarted, kModemChannelBusy}));
    EXPECT_TRUE(Finished(&other_));
    Poll();
    EXPECT_EQ(Codes(&first).back(), kModemReportIdle);
    EXPECT_EQ(host_.deregistered.size(), 3u);
}

TEST_F(ModemTest, CommandTextsNeverGetCut) {
    settings_.initString =
        "&F E0 V1 Q0 X4 S0=0 S7=60 &C1 &D2 &K3 &"; // 39 characters, "AT" in front: too long
    EXPECT_EQ(AddModemChannel(&serial_, settings_), nullptr);
    settings_.initString = "Z";
    settings_.defaultNumber = "0123456789012345678901234567890123456"; // 37 digits: no room for ATDT and CR
    EXPECT_EQ(AddModemChannel(&serial_, settings_), nullptr);
    settings_.defaultNumber = "5550000";
    AddChannel();
    Poll();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Connect(&dialer_, "0123456789012345678901234567890123456"), kModemNoChannel);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Codes(&dialer_), std::vector<int32_t>{kModemNoChannel});
    EXPECT_TRUE(Empty(m_->commandQueue));
    EXPECT_EQ(m_->lineState, kLineIdle);

    ModemCommand command{};
    ChannelAppendOutput(&command, "ATDT0123456789012345678901234567890", 35);
    ChannelAppendOutput(&command, "12345", 5);
    EXPECT_EQ(command.textLength, 40);
    ChannelAppendOutput(&command, "\r", 1);
    EXPECT_EQ(command.textLength, 40);
    EXPECT_EQ(std::string(command.text, 40), "ATDT012345678901234567890123456789012345");
}

TEST_F(ModemTest, RequestsHandOverOnlyWhileTheirObjectIsAttached) {
    AddChannel();
    Poll();
    ModemRequest* request = Request(&watcher_);
    uint32_t status = 1;
    void* ref = request;
    ObjectOperation(&ref, 21, &status, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(request->object, nullptr);
    EXPECT_EQ(request->active, 0);
    status = 1;
    ObjectOperation(&ref, 51, &status, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(request->active, 1);
    ModemStatus(kChannel, request);
    Poll();
    EXPECT_TRUE(Codes(&watcher_).empty()) << "a detached object gets nothing";
}

TEST(ModemRequests, ARefusedRegistrationIsFatal) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InitHeap();
            InitModemChannels();
            ModemRequestHost host;
            host.registerWaiting = [](void*, ModemRequest*) { return false; };
            SetModemRequestHost(host);
            int object = 0;
            MakeModemRequest(&object, 0);
        },
        "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
