#include "platform/os/tty.h"

#include "platform/os/tty_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

using testing::PtyPair;

// A rule whose COM ports are the pseudo-terminals: "COM<n>" is /dev/pts/<n-1>.
PortNameRule PtsRule() {
    PortNameRule rule;
    rule.comPrefix = "/dev/pts/";
    rule.lptPrefix = "/dev/pts/";
    return rule;
}

TEST(PortNames, WindowsNamesMapThroughTheRule) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const std::string n = std::to_string(pty.Number() + 1);
    for (const std::string& name : {"COM" + n, "com" + n, "\\\\.\\COM" + n, "LPT" + n, pty.SlavePath()}) {
        std::string path;
        WinError error = kErrorSuccess;
        EXPECT_TRUE(PortDevicePath(name.c_str(), PtsRule(), path, error)) << name;
        EXPECT_EQ(path, pty.SlavePath()) << name;
    }
    std::string path;
    WinError error = kErrorSuccess;
    ASSERT_TRUE(PortDevicePath("null", PortNameRule{}, path, error));
    EXPECT_EQ(path, "/dev/null");
}

TEST(PortNames, NothingOutsideTheRuleAndOutsideDevIsOpened) {
    char link[] = "/tmp/tavrin_tty_XXXXXX";
    ASSERT_NE(mkdtemp(link), nullptr);
    const std::string outside = std::string(link) + "/port";
    ASSERT_EQ(symlink("/dev/null", outside.c_str()), 0);
    const std::string file = std::string(link) + "/file";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string viaFd = "/dev/fd/" + std::to_string(fileno(f));
    struct Case {
        std::string name;
        WinError error;
    };
    const std::vector<Case> cases = {
        {"/etc/passwd", kErrorInvalidName},
        {"../../etc/passwd", kErrorInvalidName},
        {"C:\\serial", kErrorInvalidName},
        {".hidden", kErrorInvalidName},
        {outside, kErrorInvalidName},
        {"COM0", kErrorInvalidName},
        {"", kErrorInvalidName},
        {"/dev/../etc/passwd", kErrorAccessDenied},
        {viaFd, kErrorAccessDenied},
        {"/dev/shm", kErrorAccessDenied},
        {"tavrin_no_such_port", kErrorFileNotFound},
        {"COM1000", kErrorInvalidName},
    };
    for (const Case& c : cases) {
        std::string path = "unchanged";
        WinError error = kErrorSuccess;
        EXPECT_FALSE(PortDevicePath(c.name.c_str(), PortNameRule{}, path, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(path, "unchanged") << c.name;
    }
    // A prefix that leads out of /dev is refused like any other path.
    PortNameRule rule;
    rule.comPrefix = "/tmp/../proc/self/fd/";
    std::string path;
    WinError error = kErrorSuccess;
    EXPECT_FALSE(PortDevicePath(("COM" + std::to_string(fileno(f) + 1)).c_str(), rule, path, error));
    EXPECT_EQ(error, kErrorAccessDenied);
    std::fclose(f);
    unlink(file.c_str());
    unlink(outside.c_str());
    rmdir(link);
}

class TtyPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        WinError error = kErrorSuccess;
        port_ = TtyPort::Open(pty_.SlavePath(), true, error);
        ASSERT_NE(port_, nullptr);
        ASSERT_TRUE(port_->SetReadReturnsAtOnce(error));
    }
    void TearDown() override { SetModemLineSource(nullptr); }
    PtyPair pty_;
    std::unique_ptr<TtyPort> port_;
};

TEST_F(TtyPortTest, APortHasOneOpenerAtATime) {
    WinError error = kErrorSuccess;
    EXPECT_EQ(TtyPort::Open(pty_.SlavePath(), true, error), nullptr);
    EXPECT_EQ(error, kErrorAccessDenied);
    port_.reset();
    auto again = TtyPort::Open(pty_.SlavePath(), false, error);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->FileType(), kFileTypeChar);
}

TEST_F(TtyPortTest, ControlBlockRoundTrips) {
    PortControl c;
    WinError error = kErrorSuccess;
    ASSERT_TRUE(port_->GetControl(c, error));
    // Pseudo-terminals keep 8 data bits without parity whatever is set; the rest they keep.
    c.baudRate = 19200;
    c.stopBits = StopBits::Two;
    c.outX = true;
    c.inX = false;
    c.ctsOutFlow = true;
    c.rtsControl = RtsControl::Toggle;
    c.dtrControl = DtrControl::Enable;
    c.xonLimit = 200;
    c.xoffLimit = 500;
    ASSERT_TRUE(port_->SetControl(c, error)) << error;
    PortControl read;
    ASSERT_TRUE(port_->GetControl(read, error));
    EXPECT_EQ(read.baudRate, 19200u);
    EXPECT_EQ(read.stopBits, StopBits::Two);
    EXPECT_TRUE(read.outX);
    EXPECT_FALSE(read.inX);
    EXPECT_EQ(read.rtsControl, RtsControl::Toggle);
    EXPECT_EQ(read.xonLimit, 200);
    EXPECT_EQ(read.xoffLimit, 500);

    c.baudRate = 12345; // no such line speed
    EXPECT_FALSE(port_->SetControl(c, error));
    EXPECT_EQ(error, kErrorInvalidParameter);
    c.baudRate = 9600;
    c.byteSize = 9;
    EXPECT_FALSE(port_->SetControl(c, error));
    ASSERT_TRUE(port_->GetControl(read, error));
    EXPECT_EQ(read.baudRate, 19200u) << "a refused control block changes nothing";
}

TEST_F(TtyPortTest, BytesPassRawBothWaysAndReadsReturnAtOnce) {
    char buffer[16];
    WinError error = kErrorSuccess;
    EXPECT_EQ(port_->Read(buffer, sizeof buffer, error), 0);
    EXPECT_EQ(error, kErrorSuccess);
    ASSERT_TRUE(pty_.Send(std::string("AT\r\n\x11\x00z", 7)));
    ASSERT_TRUE(testing::WaitReadable(port_->Fd()));
    ASSERT_EQ(port_->Read(buffer, sizeof buffer, error), 7);
    EXPECT_EQ(std::string(buffer, 7), std::string("AT\r\n\x11\x00z", 7));
    EXPECT_EQ(port_->Write("ATH\r", 4, error), 4);
    EXPECT_EQ(pty_.Receive(), "ATH\r");
    ASSERT_TRUE(pty_.Send("junk"));
    ASSERT_TRUE(testing::WaitReadable(port_->Fd()));
    EXPECT_TRUE(port_->FlushInput());
    EXPECT_EQ(port_->Read(buffer, sizeof buffer, error), 0);
}

TEST_F(TtyPortTest, AHungUpDeviceAbortsTheRead) {
    pty_.CloseMaster();
    char buffer[4];
    WinError error = kErrorSuccess;
    EXPECT_EQ(port_->Read(buffer, sizeof buffer, error), -1);
    EXPECT_EQ(error, kErrorOperationAborted);
}

uint32_t g_lines = 0;
std::string g_linePath;
bool FakeLines(const char* path, uint32_t* status) {
    if (g_linePath != path)
        return false;
    *status = g_lines;
    return true;
}

TEST_F(TtyPortTest, ModemLinesComeFromTheDeviceOrTheTestsSource) {
    uint32_t status = 0;
    WinError error = kErrorSuccess;
    EXPECT_FALSE(port_->ReadModemStatus(status, error)) << "a pseudo-terminal has no modem lines";
    g_linePath = pty_.SlavePath();
    g_lines = kModemRlsdOn | kModemCtsOn;
    SetModemLineSource(&FakeLines);
    ASSERT_TRUE(port_->ReadModemStatus(status, error));
    EXPECT_EQ(status, kModemRlsdOn | kModemCtsOn);
    g_linePath = "/dev/other";
    EXPECT_FALSE(port_->ReadModemStatus(status, error));
}

} // namespace
} // namespace platform::os
