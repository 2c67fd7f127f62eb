// The settings file through whole runs of the program: a file grown large
// by another program's sections and a value longer than its field both come
// back from a start and close exactly as they were.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include <string>

#include "common/program_runner.h"
#include "common/test_dir.h"

namespace {
std::string ForeignSections(std::size_t bytes) {
    std::string text;
    for (int s = 0; text.size() < bytes; ++s) {
        text += "[OTHER PROGRAM " + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 40; ++k) text += "Entry" + std::to_string(k) + "=value of another program\r\n";
    }
    return text;
}
}  // namespace

TEST(SettingsFile, ALargeFileAndAnOverlongCallSignComeBackUnchanged) {
    TestDir dir;
    const std::string foreign = ForeignSections(4u << 20);
    const std::string call(5000, 'W');
    dir.write("qarv.ini", foreign + "[OPERATING STATUS]\r\nCALLSIGN=" + call + "\r\n");
    {
        ProgramRunner qarv(dir.path());
        ASSERT_TRUE(qarv.WaitForText("comms.txt", "OnCreate exit", 20000));
        EXPECT_EQ(qarv.StopWith(SIGTERM, 20000), 0);
    }
    const std::string settled = dir.read("qarv.ini");
    EXPECT_EQ(settled.compare(0, foreign.size(), foreign), 0);
    EXPECT_NE(settled.find("CALLSIGN=" + call + "\r\n"), std::string::npos);
    EXPECT_NE(dir.read("comms.txt").find("CALLSIGN is longer than 39 characters"), std::string::npos);

    // Closed while it still loads: the close waits for the window, and a
    // run that changed nothing leaves the file as it was.
    ProgramRunner qarv(dir.path());
    ASSERT_TRUE(qarv.WaitForHandler(SIGTERM, 10000));
    EXPECT_EQ(qarv.StopWith(SIGTERM, 20000), 0);
    EXPECT_EQ(dir.read("qarv.ini"), settled);
    EXPECT_NE(dir.read("comms.txt").find("back from saveoper"), std::string::npos);
}

// The scripts' helper tells a missing file, a missing key and a failed write
// from an empty value: by its status and a line on stderr.
TEST(SettingsFile, TheScriptsHelperSaysWhyItFails) {
    TestDir dir;
    auto run = [&](const std::string& args, std::string* out) {
        const std::string cmd = "cd '" + dir.path() + "' && " QARV_BUILD_DIR "/qarv-ini " + args + " 2>&1";
        std::FILE* p = popen(cmd.c_str(), "r");
        char buf[256];
        out->clear();
        while (p && std::fgets(buf, sizeof buf, p)) *out += buf;
        const int status = p ? pclose(p) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("q.ini INTERFACE COMPORT", &out), 3);
    EXPECT_EQ(out, "qarv-ini: cannot read q.ini: cannot open: No such file or directory\n");
    EXPECT_EQ(run("q.ini INTERFACE COMPORT ''", &out), 0);
    EXPECT_EQ(run("q.ini INTERFACE COMPORT", &out), 0);
    EXPECT_EQ(out, "\n");
    EXPECT_EQ(run("q.ini INTERFACE BAUD", &out), 4);
    EXPECT_EQ(out, "qarv-ini: q.ini has no key \"BAUD\" in [INTERFACE]\n");
    EXPECT_EQ(run("missing/q.ini INTERFACE BAUD 19200", &out), 1);
    EXPECT_EQ(out, "qarv-ini: cannot write missing/q.ini: cannot reach the folder: No such file or directory\n");
}
