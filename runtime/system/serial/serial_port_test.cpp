#include "runtime/system/serial/serial_port.h"

#include "platform/os/tty.h"
#include "platform/os/tty_test_util.h"
#include "runtime/system/serial/serial_channel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::os::testing::PtyPair;

// The port of each test is a pseudo-terminal; the COM and LPT names map onto /dev/pts.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        ASSERT_LT(pty_.Number(), 99) << "COM channels are numbered below 100";
        channel_ = static_cast<uint32_t>(pty_.Number() + 1);
        Set("COMDevicePrefix", "/dev/pts/");
        Set("LPTDevicePrefix", "/dev/pts/");
    }
    void TearDown() override {
        CloseSerialPort(&handle_, &data_, &status_);
        for (const std::string& name : set_)
            unsetenv(name.c_str());
        platform::os::SetModemLineSource(nullptr);
    }
    void Set(const std::string& name, const std::string& value) {
        setenv(name.c_str(), value.c_str(), 1);
        set_.push_back(name);
    }
    bool Open(uint32_t channel, int32_t overlapped = 1, uint32_t sendBuffer = 256) {
        return OpenSerialPort(channel, overlapped, sendBuffer, &handle_, &data_, &status_);
    }
    // Bytes written on the port arrive at the master side.
    void ExpectArrives(const std::string& text) {
        uint32_t count = static_cast<uint32_t>(text.size());
        ASSERT_EQ(SerialWrite(handle_, reinterpret_cast<const uint8_t*>(text.data()), 1, &count, data_),
                  kSerialDone);
        EXPECT_EQ(count, text.size());
        EXPECT_EQ(pty_.Receive(), text);
    }

    PtyPair pty_;
    uint32_t channel_ = 0;
    std::vector<std::string> set_;
    SerialHandle handle_ = nullptr;
    SerialDataRecord* data_ = nullptr;
    COMMStatusOverlapped* status_ = nullptr;
};

TEST(SerialPortName, ChannelNumbersNameComAndLptPorts) {
    struct Case {
        uint32_t channel;
        const char* name;
        bool serial;
    };
    for (const Case& c : {Case{3, "COM3", true}, Case{4, "COM4", true}, Case{5, "\\\\.\\COM5", true},
                          Case{12, "\\\\.\\COM12", true}, Case{99, "\\\\.\\COM99", true},
                          Case{100, "LPT0", false}, Case{101, "LPT1", false}}) {
        char name[kSerialPortNameSize];
        bool serial = false;
        ASSERT_TRUE(SerialPortName(c.channel, name, sizeof name, &serial));
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(serial, c.serial) << c.channel;
    }
    setenv("kwchannel7", "ttyUSB0", 1);
    char name[kSerialPortNameSize];
    bool serial = false;
    ASSERT_TRUE(SerialPortName(7, name, sizeof name, &serial));
    EXPECT_STREQ(name, "ttyUSB0");
    EXPECT_TRUE(serial);
    setenv("kwchannel7", "/dev/serial/by-id/usb-x", 1); // 23 characters: would be cut to another name
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SerialPortName(7, name, sizeof name, &serial));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("kwchannel7"), std::string::npos);
    unsetenv("kwchannel7");
}

TEST_F(SerialPortTest, AComChannelOpensItsPortWithBothRecords) {
    struct termios cooked {};
    ASSERT_EQ(tcgetattr(pty_.Master(), &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(pty_.Master(), TCSANOW, &cooked), 0);
    ASSERT_TRUE(Open(channel_, 1, 64));
    struct termios raw {};
    ASSERT_EQ(tcgetattr(handle_->Fd(), &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u) << "serial ports pass bytes raw";
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    ASSERT_NE(handle_, nullptr);
    EXPECT_EQ(handle_->Path(), pty_.SlavePath());
    ASSERT_NE(data_, nullptr);
    EXPECT_EQ(data_->sendBufferSize, 64u);
    EXPECT_EQ(data_->outstandingWrite, 0u);
    EXPECT_EQ(data_->writeEvent.signalled, 1);
    ASSERT_NE(status_, nullptr);
    EXPECT_EQ(status_->event.signalled, 1);
    ExpectArrives("ATZ\r");

    // A second opener of the same port is refused.
    SerialHandle second = nullptr;
    SerialDataRecord* secondData = nullptr;
    COMMStatusOverlapped* secondStatus = nullptr;
    EXPECT_FALSE(OpenSerialPort(channel_, 1, 64, &second, &secondData, &secondStatus));
    EXPECT_EQ(second, nullptr);
}

TEST_F(SerialPortTest, AChannelSettingNamesTheDeviceInsteadOfTheComPort) {
    PtyPair other;
    ASSERT_TRUE(other.Ok());
    Set("kwchannel7", other.SlavePath());
    ASSERT_TRUE(Open(7, 0));
    EXPECT_EQ(handle_->Path(), other.SlavePath());
    EXPECT_EQ(data_, nullptr) << "overlapped size 0 opens for plain I/O";
    uint32_t count = 2;
    ASSERT_EQ(SerialWrite(handle_, reinterpret_cast<const uint8_t*>("xAT"), 2, &count, nullptr), kSerialDone);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(other.Receive(), "AT");
}

TEST_F(SerialPortTest, SettingsThatLeadOutOfDevOpenNothing) {
    Set("bl_serie_debug", "Y");
    for (const char* device : {"/etc/passwd", "../../etc/passwd", "/dev/../etc/hosts", "C:\\COM1"}) {
        Set("kwchannel8", device);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Open(8)) << device;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Open channel Invalid handle =ffffffff"),
                  std::string::npos);
        EXPECT_EQ(handle_, nullptr);
        EXPECT_EQ(data_, nullptr);
        EXPECT_EQ(status_, nullptr);
    }
    Set("bl_serie_debug", "no");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Open(8));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Invalid handle"), std::string::npos);
    EXPECT_FALSE(SerialDebugTraces());
}

TEST_F(SerialPortTest, AParallelChannelOpensPlainWithoutSerialSetUp) {
    struct termios cooked {};
    ASSERT_EQ(tcgetattr(pty_.Master(), &cooked), 0);
    cooked.c_lflag |= ICANON;
    ASSERT_EQ(tcsetattr(pty_.Master(), TCSANOW, &cooked), 0);
    ASSERT_TRUE(Open(100 + channel_, 1));
    EXPECT_EQ(handle_->Path(), pty_.SlavePath());
    EXPECT_EQ(data_, nullptr) << "parallel ports always work plainly";
    struct termios after {};
    ASSERT_EQ(tcgetattr(handle_->Fd(), &after), 0);
    EXPECT_NE(after.c_lflag & ICANON, 0u) << "no raw set-up on a parallel port";
}

TEST_F(SerialPortTest, ConfigurationMapsParityStopBitsAndFlowControl) {
    using platform::os::DtrControl;
    using platform::os::PortControl;
    using platform::os::RtsControl;
    ASSERT_TRUE(Open(channel_));
    platform::os::WinError error = 0;
    PortControl c;

    ASSERT_TRUE(ConfigureSerialPort(handle_, 19200, 8, 2, 0, 6));
    ASSERT_TRUE(handle_->GetControl(c, error));
    EXPECT_EQ(c.baudRate, 19200u);
    EXPECT_EQ(c.stopBits, platform::os::StopBits::Two);
    EXPECT_TRUE(c.ctsOutFlow);
    EXPECT_EQ(c.dtrControl, DtrControl::Enable);
    EXPECT_EQ(c.rtsControl, RtsControl::Toggle);
    EXPECT_EQ(c.xonChar, 17);
    EXPECT_EQ(c.xoffChar, 19);
    EXPECT_EQ(c.xonLimit, 200);
    EXPECT_EQ(c.xoffLimit, 500);

    // Flow control 9 and stop bits 3 leave the port as it was; baud rate 0 changes nothing at all.
    ASSERT_TRUE(ConfigureSerialPort(handle_, 9600, 8, 3, 0, 9));
    ASSERT_TRUE(handle_->GetControl(c, error));
    EXPECT_EQ(c.baudRate, 9600u);
    EXPECT_EQ(c.stopBits, platform::os::StopBits::Two);
    EXPECT_EQ(c.rtsControl, RtsControl::Toggle);
    EXPECT_TRUE(c.ctsOutFlow);
    EXPECT_TRUE(ConfigureSerialPort(handle_, 0, 5, 1, 1, 0));
    ASSERT_TRUE(handle_->GetControl(c, error));
    EXPECT_EQ(c.baudRate, 9600u);
    EXPECT_TRUE(c.ctsOutFlow);

    struct Flow {
        uint32_t code;
        bool outX, inX;
    };
    for (const Flow& f : {Flow{0, false, false}, Flow{1, true, true}, Flow{2, true, false},
                          Flow{3, false, true}, Flow{4, true, true}, Flow{5, true, true}}) {
        ASSERT_TRUE(ConfigureSerialPort(handle_, 4800, 8, 1, 0, f.code));
        ASSERT_TRUE(handle_->GetControl(c, error));
        EXPECT_EQ(c.outX, f.outX) << f.code;
        EXPECT_EQ(c.inX, f.inX) << f.code;
        EXPECT_FALSE(c.ctsOutFlow) << f.code;
        EXPECT_EQ(c.dtrControl, DtrControl::Disable) << f.code;
        EXPECT_EQ(c.rtsControl, RtsControl::Disable) << f.code;
        EXPECT_FALSE(c.parityCheck) << f.code;
        EXPECT_EQ(c.stopBits, platform::os::StopBits::One);
    }
    // Even and odd parity switch the parity check on (a pseudo-terminal keeps only the check bit).
    ASSERT_TRUE(ConfigureSerialPort(handle_, 2400, 8, 1, 1, 7));
    ASSERT_TRUE(handle_->GetControl(c, error));
    EXPECT_EQ(c.rtsControl, RtsControl::Enable);
    EXPECT_TRUE(c.parityCheck);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(ConfigureSerialPort(handle_, 12345, 8, 1, 0, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(" Could not SetCommState err=87"),
              std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ConfigureSerialPort(nullptr, 9600, 8, 1, 0, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not GetCommState"), std::string::npos);
}

TEST_F(SerialPortTest, ReadsReturnWhatHasArrivedAtTheStartPosition) {
    ASSERT_TRUE(Open(channel_));
    uint8_t buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    uint32_t count = 5;
    EXPECT_EQ(SerialRead(handle_, buffer, 1, &count, data_), kSerialDone);
    EXPECT_EQ(count, 0u) << "nothing has arrived";
    ASSERT_TRUE(pty_.Send("OK\r"));
    ASSERT_TRUE(platform::os::testing::WaitReadable(handle_->Fd()));
    count = 5;
    EXPECT_EQ(SerialRead(handle_, buffer, 3, &count, data_), kSerialDone);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "--OK\r---");
    EXPECT_EQ(data_->receiveEvent.signalled, 1);
}

TEST_F(SerialPortTest, AHungUpPortReportsAnAbortedRead) {
    ASSERT_TRUE(Open(channel_));
    Set("bl_serie_debug", "y");
    pty_.CloseMaster();
    uint8_t buffer[4];
    uint32_t count = 4;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SerialRead(handle_, buffer, 1, &count, data_), kSerialAborted);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count, 0u);
    EXPECT_NE(log.find("Operation aborted, trying to re-open serialchannel"), std::string::npos);
    EXPECT_EQ(log.find("ReadFile Error"), std::string::npos) << "traces follow the setting read at opening";
    count = 4;
    EXPECT_EQ(SerialRead(handle_, buffer, 1, &count, nullptr), kSerialFailed) << "plain reads know no abort";
}

TEST_F(SerialPortTest, AWriteWhileTheLastOneRunsStartsNothing) {
    constexpr uint32_t kBig = 1u << 18; // more than the terminal buffers take at once
    ASSERT_TRUE(Open(channel_, 1, kBig));
    std::vector<uint8_t> bytes(kBig, 'x');
    uint32_t count = kBig;
    ASSERT_EQ(SerialWrite(handle_, bytes.data(), 1, &count, data_), kSerialDone);
    EXPECT_EQ(count, kBig);
    ASSERT_EQ(data_->outstandingWrite, 1u);
    ASSERT_EQ(data_->completedAtOnce, 0u);
    ASSERT_GT(data_->pendingLength, 0u);

    uint32_t second = 2;
    EXPECT_EQ(SerialWrite(handle_, reinterpret_cast<const uint8_t*>("AT"), 1, &second, data_), kSerialDone);
    EXPECT_EQ(second, 0u) << "the running write keeps the port";

    // Once the device took everything the next write starts.
    std::string received;
    uint32_t again = 0;
    for (int i = 0; i < 2000 && again != 2; ++i) {
        received += pty_.Receive(20);
        again = 2;
        ASSERT_EQ(SerialWrite(handle_, reinterpret_cast<const uint8_t*>("AT"), 1, &again, data_),
                  kSerialDone);
    }
    ASSERT_EQ(again, 2u);
    // What the device did not take at once follows whenever the driver tests the running write.
    for (int i = 0; i < 200 && received.size() < kBig + 2; ++i) {
        uint32_t none = 0;
        SerialWrite(handle_, reinterpret_cast<const uint8_t*>("AT"), 1, &none, data_);
        received += pty_.Receive(20);
    }
    ASSERT_EQ(received.size(), kBig + 2);
    EXPECT_EQ(received.substr(kBig), "AT");
}

TEST_F(SerialPortTest, AWriteLargerThanTheSendBufferIsCutToIt) {
    ASSERT_TRUE(Open(channel_, 1, 4));
    uint32_t count = 6;
    ASSERT_EQ(SerialWrite(handle_, reinterpret_cast<const uint8_t*>("ATDT12"), 1, &count, data_),
              kSerialDone);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(pty_.Receive(), "ATDT");
}

std::string g_linePath;
uint32_t g_lines = 0;
bool TestLines(const char* path, uint32_t* status) {
    if (g_linePath != path)
        return false;
    *status = g_lines;
    return true;
}

TEST_F(SerialPortTest, TheCarrierFollowsTheLineAndAFailedWaitDropsTheRecord) {
    g_linePath = pty_.SlavePath();
    g_lines = 0;
    platform::os::SetModemLineSource(&TestLines);
    SerialChannel channel;
    ASSERT_TRUE(OpenChannel(&channel, static_cast<uint8_t>(channel_), 1, 64, 9600, 8, 1, 0, 0));
    EXPECT_FALSE(ReadCarrier(&channel));
    EXPECT_EQ(channel.status->waitPending, 1) << "the wait runs until the line changes";
    g_lines = platform::os::kModemRlsdOn | platform::os::kModemDsrOn;
    EXPECT_TRUE(ReadCarrier(&channel));
    EXPECT_EQ(channel.status->waitPending, 0);
    EXPECT_EQ(channel.status->eventMask, platform::os::kEventRlsd);
    EXPECT_EQ(channel.status->modemStatus, platform::os::kModemRlsdOn | platform::os::kModemDsrOn);
    EXPECT_TRUE(ReadCarrier(&channel));
    g_lines = 0;
    EXPECT_FALSE(ReadCarrier(&channel));

    // A port without modem lines: the wait fails and the channel reads no carrier from then on.
    platform::os::SetModemLineSource(nullptr);
    EXPECT_FALSE(ReadCarrier(&channel));
    EXPECT_EQ(channel.status, nullptr);
    g_lines = platform::os::kModemRlsdOn;
    platform::os::SetModemLineSource(&TestLines);
    EXPECT_FALSE(ReadCarrier(&channel));
    CloseChannel(&channel);
}

TEST_F(SerialPortTest, AChannelReadReopensAnAbortedPort) {
    SerialChannel channel;
    Set("kwchannel9", pty_.SlavePath());
    ASSERT_TRUE(OpenChannel(&channel, 9, 1, 64, 9600, 8, 1, 0, 0));
    ASSERT_TRUE(pty_.Send("abc"));
    ASSERT_TRUE(platform::os::testing::WaitReadable(channel.handle->Fd()));
    uint8_t buffer[16];
    uint32_t count = sizeof buffer;
    SerialChannelRead(&channel, buffer, &count, false);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(channel.state, kChannelOk);

    // The device hangs up; the channel comes back on the device the setting names now.
    PtyPair replacement;
    ASSERT_TRUE(replacement.Ok());
    Set("kwchannel9", replacement.SlavePath());
    pty_.CloseMaster();
    testing::internal::CaptureStdout();
    count = sizeof buffer;
    SerialChannelRead(&channel, buffer, &count, false);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Serialchannel successfully re-opened"), std::string::npos) << log;
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(channel.state, kChannelOk);
    EXPECT_EQ(channel.error, 0);
    ASSERT_TRUE(replacement.Send("z"));
    ASSERT_TRUE(platform::os::testing::WaitReadable(channel.handle->Fd()));
    count = sizeof buffer;
    SerialChannelRead(&channel, buffer, &count, false);
    EXPECT_EQ(count, 1u);

    // Hung up again with nothing to reopen: the read fails.
    replacement.CloseMaster();
    Set("kwchannel9", "tavrin_no_such_port");
    testing::internal::CaptureStdout();
    count = sizeof buffer;
    SerialChannelRead(&channel, buffer, &count, false);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Re-open serialchannel failed"), std::string::npos) << log;
    EXPECT_EQ(channel.error, 1);
    EXPECT_EQ(channel.state, kChannelFailed);
    count = sizeof buffer;
    SerialChannelRead(&channel, buffer, &count, false);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(channel.state, kChannelFailed) << "a channel that is not open reads nothing";
    EXPECT_EQ(channel.closed, 0);
    CloseChannel(&channel);
    channel.state = kChannelOk;
    SerialChannelRead(&channel, buffer, &count, false);
    EXPECT_EQ(channel.state, kChannelOk) << "a closed channel reads nothing and keeps its state";
}

TEST(SerialChannelList, ChannelsAreFoundByNumberOnlyWhenListed) {
    EXPECT_EQ(FindSerialChannel(3), nullptr);
    EXPECT_FALSE(SerialChannelExists(3));
    SerialChannel a, b;
    a.number = 3;
    b.number = 12;
    AddSerialChannel(&a);
    AddSerialChannel(&b);
    EXPECT_EQ(FindSerialChannel(12), &b);
    EXPECT_TRUE(SerialChannelExists(3));
    EXPECT_FALSE(SerialChannelExists(4));
    RemoveSerialChannel(&a);
    RemoveSerialChannel(&b);
    EXPECT_FALSE(SerialChannelExists(12));
}

} // namespace
