// Serial ports against pseudo-terminal pairs: the master end plays the device.
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "common/real_waits.h"
#include "platform/event_loop.h"
#include "common/test_dir.h"
#include "sim/pty_pair.h"

using namespace plat;

// Each of these names means "no port": it resolves to an empty path, and the open fails with
// NoPort before any device is touched, which keeps it apart from the NotFound of a name that
// merely points nowhere.
TEST(SerialPortNames, NoPortNamesOpenNothing) {
    for (const char* name : {"", "0", "COM0", "com0", "NONE", "none"}) {
        EXPECT_TRUE(IsNoPortName(name)) << name;
        EXPECT_EQ(ResolvePortName(name), "") << name;
        PortError err = PortError::None;
        EXPECT_EQ(SerialOpen(name, SerialConfig{}, &err), kInvalidPort);
        EXPECT_EQ(err, PortError::NoPort) << name;
    }
}

TEST(SerialPortNames, ComNamesFallBackToTtyS) {
    TestDir dir;
    // COMn maps to /dev/ttyS(n-1), so COM1 gives /dev/ttyS0 and COM12 gives /dev/ttyS11, while a
    // full device path passes through unchanged.
    EXPECT_EQ(ResolvePortName("COM1"), "/dev/ttyS0");
    EXPECT_EQ(ResolvePortName("COM12"), "/dev/ttyS11");
    EXPECT_EQ(ResolvePortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
    // Names that are no port of ours are not opened as relative files.
    EXPECT_EQ(ResolvePortName("COMX"), "");
    EXPECT_EQ(ResolvePortName("qarv.ini"), "");
    PortError err = PortError::None;
    std::string text;
    // A plain file name resolves to nothing, yet the open reports NotFound with the text "does not
    // exist", not the NoPort of the names in the test above.
    EXPECT_EQ(SerialOpen("qarv.ini", SerialConfig{}, &err, &text), kInvalidPort);
    EXPECT_EQ(err, PortError::NotFound);
    EXPECT_EQ(text, "does not exist");
}

TEST(SerialPort, OpensByDevicePathAndRoundTrips) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialConfig cfg;
    cfg.baud = 9600;
    // The slave end is the port under test; the pair's master end reads what the port writes and
    // feeds what the port reads.
    PortHandle h = SerialOpen(pty.slavePath(), cfg);
    ASSERT_NE(h, kInvalidPort);
    EXPECT_EQ(pty.slaveBaud(), 9600);
    const std::vector<std::uint8_t> frame = {0xFE, 0xFE, 0x94, 0xE0, 0x03, 0xFD};
    EXPECT_EQ(SerialWrite(h, frame.data(), int(frame.size())), int(frame.size()));
    EXPECT_EQ(pty.read(frame.size()), frame);
    pty.write({0x01, 0x02, 0x03});
    EXPECT_EQ(ReadPort(h, 3), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(SerialSetBaud(h, 57600));
    EXPECT_EQ(pty.slaveBaud(), 57600);
    // 12345 is not a rate the port accepts, so the call returns false.
    EXPECT_FALSE(SerialSetBaud(h, 12345));
    SerialClose(h);
    // SerialClose takes the handle by reference and resets it to kInvalidPort, so a closed handle
    // cannot be used again by mistake.
    EXPECT_EQ(h, kInvalidPort);
}

TEST(SerialPort, OpensThroughComLinkAndReopens) {
    TestDir dir;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(pty.link("ports/com3"));
    // A ports/comN link is preferred over the ttyS fallback, and the path comes back relative, as
    // the link was made.
    EXPECT_EQ(ResolvePortName("COM3"), "ports/com3");
    PortHandle h = SerialOpen("COM3", SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    // A default SerialConfig opens the port at 19200 baud.
    EXPECT_EQ(pty.slaveBaud(), 19200);
    SerialClose(h);
    // Exclusive mode must not outlive the close, or the reopen is refused.
    h = SerialOpen("com3", SerialConfig{});
    EXPECT_NE(h, kInvalidPort);
    SerialClose(h);
}

TEST(SerialPort, DanglingComLinkIsMissing) {
    TestDir dir;
    PtyPair pty;
    ASSERT_TRUE(pty.link("ports/com4"));
    unlink("ports/com4");
    // The link now exists but its target does not, so the open fails as NotFound rather than as an
    // unknown name.
    ASSERT_EQ(symlink("/dev/no-such-port-here", "ports/com4"), 0);
    PortError err = PortError::None;
    EXPECT_EQ(SerialOpen("COM4", SerialConfig{}, &err), kInvalidPort);
    EXPECT_EQ(err, PortError::NotFound);
    int code = 0;
    // SerialLastError repeats the failure category of the last open and gives a nonzero system
    // code beside it.
    EXPECT_EQ(SerialLastError(&code), PortError::NotFound);
    EXPECT_NE(code, 0);
}

TEST(SerialPort, SecondOpenIsInUse) {
    PtyPair pty;
    PortHandle a = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(a, kInvalidPort);
    PortError err = PortError::None;
    std::string text;
    // The first handle still holds the device, so the second open is refused as InUse with a fixed
    // text.
    EXPECT_EQ(SerialOpen(pty.slavePath(), SerialConfig{}, &err, &text), kInvalidPort);
    EXPECT_EQ(err, PortError::InUse);
    EXPECT_EQ(text, "already in use");
    EXPECT_EQ(SerialLastError(), PortError::InUse);
    SerialClose(a);
}

TEST(SerialPort, UnsupportedBaudIsRefused) {
    PtyPair pty;
    SerialConfig cfg;
    cfg.baud = 12345;
    PortError err = PortError::None;
    // An unsupported rate at open time is reported as Other, not as a missing or busy port.
    EXPECT_EQ(SerialOpen(pty.slavePath(), cfg, &err), kInvalidPort);
    EXPECT_EQ(err, PortError::Other);
    // A refused open leaves the port free for the next try.
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    // This open succeeds, so the refused open must have released the device.
    EXPECT_NE(h, kInvalidPort);
    SerialClose(h);
}

TEST(SerialPort, NonTerminalDeviceIsRefused) {
    PortError err = PortError::None;
    // /dev/null opens but is not a terminal, so it is refused as Other.
    EXPECT_EQ(SerialOpen("/dev/null", SerialConfig{}, &err), kInvalidPort);
    EXPECT_EQ(err, PortError::Other);
}

TEST(SerialPort, ReadNeverWaits) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    std::uint8_t buf[64];
    auto start = std::chrono::steady_clock::now();
    // With nothing waiting, each read returns 0 at once; 100 reads must finish well within 500 ms.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(SerialRead(h, buf, sizeof buf), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(SerialPending(h), 0);
    SerialClose(h);
}

TEST(SerialPort, PurgeDiscardsBufferedInput) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    pty.write({1, 2, 3, 4});
    // Bytes written at the master do not reach the slave at once, so the test polls until all 4
    // are pending before purging.
    realwait::Wait([&] { return SerialPending(h) >= 4; });
    EXPECT_EQ(SerialPending(h), 4);
    SerialPurge(h);
    std::uint8_t buf[8];
    EXPECT_EQ(SerialRead(h, buf, sizeof buf), 0);
    SerialClose(h);
}

TEST(SerialPort, VanishedDeviceReadsMinusOne) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    pty.closeMaster();
    std::uint8_t buf[8];
    // Once the master is closed, read and write return -1, which tells a vanished device apart
    // from a read that merely found nothing (0).
    EXPECT_EQ(SerialRead(h, buf, sizeof buf), -1);
    EXPECT_EQ(SerialWrite(h, buf, 4), -1);
    SerialClose(h);
}

TEST(SerialPort, WriteGivesUpWhenNobodyReads) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    // Nobody drains the master: the terminal's buffer fills and the write
    // must come back short within its time-out rather than hang.
    std::vector<std::uint8_t> big(30, 0x55);
    int total = 0;
    auto start = std::chrono::steady_clock::now();
    // The loop stops at the first short write; the 100000 cap keeps it from running forever if
    // writes never come back short.
    for (int i = 0; i < 100000; ++i) {
        int n = SerialWrite(h, big.data(), int(big.size()));
        // A full buffer must give a short count, never an error.
        ASSERT_GE(n, 0);
        total += n;
        if (n < int(big.size())) break;
    }
    EXPECT_GT(total, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    SerialClose(h);
}

// The transmit-off armed for a fault, written at an ending, is traffic of
// the port like any write: a harness that waits until the far end has taken
// in everything written would otherwise judge before it arrives.
TEST(SerialPort, AReleaseOfWhatWasArmedCountsAsWritten) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    const std::vector<std::uint8_t> off = {0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x00, 0x00, 0xFD};
    // The count is kept per device path, so only the growth since this point is compared.
    const std::uint64_t before = SerialTraffic(pty.slavePath()).written;
    // Arming stores the frame against the handle; ReleaseArmed then writes it and disarms it.
    fatal_release::Arm(fatal_release::kRadioFrame, h, off.data(), int(off.size()));
    std::string why;
    EXPECT_TRUE(fatal_release::ReleaseArmed(why)) << why;
    EXPECT_FALSE(fatal_release::Armed(fatal_release::kRadioFrame));
    EXPECT_EQ(SerialTraffic(pty.slavePath()).written - before, off.size());
    EXPECT_EQ(pty.read(off.size()), off);
    SerialClose(h);
}

TEST(SerialPort, ModemLinesOnPtySucceedQuietly) {
    PtyPair pty;
    PortHandle h = SerialOpen(pty.slavePath(), SerialConfig{});
    ASSERT_NE(h, kInvalidPort);
    int code = -1;
    // On a pseudo-terminal the line calls succeed and report code 0.
    EXPECT_TRUE(SerialSetDTR(h, true, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(SerialSetRTS(h, false, &code));
    EXPECT_EQ(code, 0);
    bool cts = true;
    EXPECT_TRUE(SerialGetCTS(h, &cts));
    // No CTS line is raised on a pseudo-terminal, so it reads false.
    EXPECT_FALSE(cts);
    // The port still works after the line calls.
    std::uint8_t b = 0x42;
    EXPECT_EQ(SerialWrite(h, &b, 1), 1);
    EXPECT_EQ(pty.read(1), std::vector<std::uint8_t>{0x42});
    SerialClose(h);
}

TEST(SerialPort, ClosedHandleFailsEveryCall) {
    PortHandle h = kInvalidPort;
    std::uint8_t b = 0;
    EXPECT_FALSE(SerialIsOpen(h));
    EXPECT_EQ(SerialRead(h, &b, 1), -1);
    EXPECT_EQ(SerialWrite(h, &b, 1), -1);
    int code = 0;
    EXPECT_FALSE(SerialSetDTR(h, true, &code));
    // A failing line call on an invalid handle sets a nonzero code.
    EXPECT_NE(code, 0);
    // Closing an invalid handle does nothing and leaves it kInvalidPort.
    SerialClose(h);
    EXPECT_EQ(h, kInvalidPort);
}
