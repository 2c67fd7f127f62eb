// Saves at close that fail are told (a box naming the file and the reason,
// a line on stderr) and end the program with a failure status; a damaged
// memory file stays the one to load; leftovers of killed saves, and no
// other file, are cleared at start-up; a termination signal ends a start-up
// busy with a large list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/close_sequence.h"
#include "app/main_frame.h"
#include "app/started_app.h"
#include "base/memory_options.h"
#include "base/settings_store.h"
#include "common/program_runner.h"
#include "common/test_dir.h"
#include "memories/radio_memories.h"
#include "memories/station_archive.h"
#include "memories/station_cdf.h"
#include "memories/stations.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {
// Builds a station with only its name and frequency in MHz set; every other field keeps the
// default from CStation's constructor.
CStation St(const std::string& name, double mhz) {
    CStation s;
    s.name = name;
    s.frequency = mhz;
    return s;
}

// Closes the started program by a signal and runs the close to its end.
void CloseBySignal() {
    // kCloseBySignal marks the close as coming from a termination signal; advancing the manual
    // clock by 600 lets the close's timed steps run, so Closed() holds only once the whole close,
    // saves included, is over.
    g_mainwin->SendMessage(plat::WM_CLOSE, plat::kCloseBySignal);
    plat::manual_clock::Advance(600);
    ASSERT_TRUE(g_mainwin->Closed());
}

// Scans every message box shown so far and returns the first whose caption is "Error- Save
// Failed", or nullptr when none was shown; the pointer refers into History().
const plat::message_box_script::Shown* SaveFailedBox() {
    for (const auto& b : plat::message_box_script::History())
        if (b.caption == "Error- Save Failed") return &b;
    return nullptr;
}
}  // namespace

TEST(SaveFailure, ASettingsSaveThatFailsAtCloseIsToldAndTheStatusIsNotZero) {
    TestDir dir;
    // qarv.ini links into a folder that is gone: nothing can be written there,
    // whoever runs the program.
    ASSERT_EQ(::symlink("gone/qarv.ini", dir.file("qarv.ini").c_str()), 0);
    // Capturing starts before the program does so that the close's line on stderr is caught; it is
    // read only after StartedApp's scope has ended.
    testing::internal::CaptureStderr();
    {
        StartedApp s;
        g_mutealways = 1;
        CloseBySignal();
        EXPECT_EQ(CloseExitStatus(), 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string file = dir.file("qarv.ini");
    EXPECT_NE(err.find("qarv: could not save " + file + ": "), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    const auto* box = SaveFailedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->text.find(file), std::string::npos);
    EXPECT_NE(box->text.find("No such file or directory"), std::string::npos);
}

TEST(SaveFailure, AReadOnlyFolderFailsTheSettingsAndTheMemorySave) {
    // Root ignores the folder's mode bits, so a read-only folder would not make the saves fail.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind for root";
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\nMEMORY FILE=list.rmy\n");
    testing::internal::CaptureStderr();
    {
        StartedApp s;
        g_stationlist = {St("New", 9.5)};
        // Marks the list as changed, so the close has a memory file to write as well as the
        // settings.
        StationListChanged(true);
        ::chmod(dir.path().c_str(), 0555);
        CloseBySignal();
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(CloseExitStatus(), 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not save " + dir.file("qarv.ini")), std::string::npos) << err;
    EXPECT_NE(err.find("could not save " + dir.file("list.rmy")), std::string::npos) << err;
    EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
}

TEST(SaveFailure, AMemorySaveThatFailsAtASignalCloseIsToldToo) {
    TestDir dir;
    // Only the memory file sits under a missing folder, so the settings save succeeds while the
    // memory save fails, and the close still reports failure.
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\nMEMORY FILE=gone/list.rmy\n");
    testing::internal::CaptureStderr();
    {
        StartedApp s;
        g_stationlist = {St("New", 9.5)};
        StationListChanged(true);
        CloseBySignal();
        EXPECT_EQ(CloseExitStatus(), 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("qarv: could not save " + dir.file("gone/list.rmy") + ": "), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    ASSERT_NE(SaveFailedBox(), nullptr);
    // The settings went through.
    EXPECT_NE(dir.read("qarv.ini").find("VERSION=V3.52"), std::string::npos);
}

TEST(SaveFailure, ACleanCloseEndsWithStatusZeroAndNoBox) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\n");
    StartedApp s;
    CloseBySignal();
    EXPECT_EQ(CloseExitStatus(), 0);
    EXPECT_EQ(SaveFailedBox(), nullptr);
}

TEST(SaveFailure, ADamagedMemoryFileStaysTheOneToLoadNext) {
    TestDir dir;
    const std::string good = WriteStationArchive({St("Kept", 9.5)});
    // Cutting the last 4 bytes leaves an archive that loads to an empty list; the close must keep
    // MEMORY FILE pointing at it and leave its bytes untouched.
    dir.write("damaged.rmy", good.substr(0, good.size() - 4));
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\nMEMORY FILE=damaged.rmy\n");
    {
        StartedApp s;
        EXPECT_TRUE(g_stationlist.empty());
        CloseBySignal();
    }
    EXPECT_NE(dir.read("qarv.ini").find("MEMORY FILE=damaged.rmy"), std::string::npos) << dir.read("qarv.ini");
    EXPECT_EQ(dir.read("damaged.rmy"), good.substr(0, good.size() - 4));
}

TEST(SaveFailure, LeftoversOfAKilledSaveAreRemovedAtStartUp) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\n");
    const std::string mine = plat::TempFileName("qarv.ini");
    // The two calls must give different names, since one file is expected gone and the other kept.
    const std::string other = plat::TempFileName("qarv.ini");
    dir.write(mine, "[OPERATING STATUS]\nMUTE");
    dir.write(other, "another run saving now");
    // A save running holds its file locked.
    const int held = ::open(dir.file(other).c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0);
    StartedApp s;
    EXPECT_FALSE(dir.exists(mine));
    EXPECT_TRUE(dir.exists(other));
    ::close(held);
}

TEST(SaveFailure, AStartRemovesTheLeftoversOfItsOwnSavesAndNoFileThatOnlyLooksLikeOne) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\n[INTERFACE]\nCOMPORT=COM0\n");
    // Once reaped, the child's pid names no living process, so a name ending in it does not belong
    // to a running save.
    const pid_t child = ::fork();  // an id no process has once it is reaped
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    // The operator's: an editor's backup, a file two hours old of process 1.
    const std::vector<std::string> theirs = {"WORLD.RMY.tmp" + dead, "notes.txt.tmp1", "qarv.ini.tmp" + dead};
    for (const auto& f : theirs) dir.write(f, "the operator's");
    dir.write("notes.txt", "");
    // utimes takes the access time then the modification time; both are set two hours back.
    timeval old[2];
    ::gettimeofday(&old[0], nullptr);
    old[0].tv_sec -= 2 * 3600;
    old[1] = old[0];
    ::utimes(dir.file("notes.txt.tmp1").c_str(), old);
    // What saves cut short by a kill left.
    const std::vector<std::string> ours = {plat::TempFileName("WORLD.RMY"), plat::TempFileName("qarv.ini"),
                                           plat::TempFileName("notes.txt")};
    for (const auto& f : ours) dir.write(f, "cut short");
    // Runs the real program in the folder; "OnCreate exit" in comms.txt shows start-up, and its
    // clean-up of leftovers, is done.
    ProgramRunner qarv(dir.path());
    ASSERT_TRUE(qarv.WaitForText("comms.txt", "OnCreate exit", 20000));
    for (const auto& f : theirs) EXPECT_EQ(dir.read(f), "the operator's") << f;
    for (const auto& f : ours) EXPECT_FALSE(dir.exists(f)) << f;
    EXPECT_EQ(qarv.StopWith(SIGTERM, 20000), 0);
}

TEST(SaveFailure, TheProgramEndsWithAFailureStatusWhenItsSettingsCannotBeSaved) {
    TestDir dir;
    ASSERT_EQ(::symlink("gone/qarv.ini", dir.file("qarv.ini").c_str()), 0);
    ProgramRunner qarv(dir.path());
    ASSERT_GT(qarv.pid(), 0);
    ASSERT_TRUE(qarv.WaitForText("comms.txt", "OnCreate exit", 20000));
    // A SIGTERM close whose settings save fails must end the process with status 1.
    EXPECT_EQ(qarv.StopWith(SIGTERM, 20000), 1);
}

TEST(SaveFailure, ASignalDuringTheLoadOfAVeryLargeListEndsTheProgram) {
    TestDir dir;
    StationList list;
    // Frequencies cycle through 29000 values in 1 kHz steps from 0.5 MHz; for example i = 30234
    // gives 0.5 + 1.234 = 1.734 MHz.
    for (int i = 0; i < 300000; ++i) list.push_back(St("Station " + std::to_string(i), 0.5 + (i % 29000) * 0.001));
    dir.write("big.rmy", WriteStationArchive(list));
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\nMEMORY FILE=big.rmy\n");
    ProgramRunner qarv(dir.path());
    ASSERT_GT(qarv.pid(), 0);
    // The progress marker shows the load has begun, so the signal arrives during it; the close
    // must still save the settings and leave big.rmy byte for byte as written.
    ASSERT_TRUE(qarv.WaitForText("comms.txt", "Create progress 1.1.1", 20000));
    // A bound for a loaded machine: the load stops within 1024 rows.
    EXPECT_EQ(qarv.StopWith(SIGTERM, 40000), 0);
    EXPECT_NE(dir.read("comms.txt").find("calling saveoper"), std::string::npos);
    EXPECT_EQ(dir.read("big.rmy"), WriteStationArchive(list));
}

TEST(SaveFailure, AHugeRadioMemoryOrStationFileIsRefusedAtOnceWithItsNameAndSize) {
    TestDir dir;
    dir.write("qarv.ini", "[OPERATING STATUS]\nMUTE ALWAYS=1\n");
    dir.write("huge.cdf", "Memory 001,14.200000,USB,2,,\n");
    // 1 << 30 is 1073741824 bytes; the file is sparse, so the test uses little disk.
    ASSERT_EQ(::truncate(dir.file("huge.cdf").c_str(), 1l << 30), 0);  // 1 GiB, sparse
    StartedApp s;
    rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    RestoreRadioMemories(2, dir.file("huge.cdf"));
    // The restore is refused before any transfer starts, so g_memtransfer stays 0.
    EXPECT_EQ(g_memtransfer, 0);
    ImportCdf(2, dir.file("huge.cdf"));
    rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is in kilobytes, so the bound is 64 MiB of peak growth, far below the
    // file's size.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);  // kB: nothing near the file's size was held
    const auto& shown = plat::message_box_script::History();
    ASSERT_EQ(shown.size(), 2u);
    // Each box must name the file and give its size in bytes on the next line.
    for (const auto& b : shown) EXPECT_NE(b.text.find(dir.file("huge.cdf") + "\nit is 1073741824 bytes"), std::string::npos) << b.text;
    EXPECT_EQ(shown[0].caption, "Restore Qarv Memories");
    EXPECT_EQ(shown[1].caption, "Import");
}
