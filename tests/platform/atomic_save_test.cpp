// The atomic save keeps what the file is to the system (a link stays a link,
// its permissions stay, a device or a FIFO is never replaced), writes back
// whole whatever it read whole, never writes over what it could not read,
// and its leftovers of a killed run, and only those, are cleared at the next
// start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/test_dir.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The temporary files of saves in `dir`.
int TempsIn(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().find(".qarv-tmp-") != std::string::npos;
    return n;
}
}  // namespace

TEST(AtomicSave, ALinkStaysALinkAndTheFileItPointsToIsUpdated) {
    TestDir dir;
    ::mkdir(dir.file("real").c_str(), 0755);
    dir.write("real/settings.ini", "[S]\nk=1\n");
    // A relative link, as "ln -s real/settings.ini qarv.ini" makes it.
    ASSERT_EQ(::symlink("real/settings.ini", dir.file("qarv.ini").c_str()), 0);
    const std::string p = dir.file("qarv.ini");
    ASSERT_TRUE(plat::ProfileWriteString("S", "k", "2", p));
    plat::ProfileBeginBatch(p);
    plat::ProfileWriteString("T", "j", "3", p);
    ASSERT_TRUE(plat::ProfileEndBatch());
    EXPECT_TRUE(IsLink(p));
    EXPECT_EQ(dir.read("real/settings.ini"), "[S]\nk=2\n\n[T]\nj=3\n");
    // The temporary file went beside the real one and is gone.
    EXPECT_EQ(TempsIn(dir.file("real")), 0);
    EXPECT_EQ(TempsIn(dir.path()), 0);

    // A chain of links ends in the same file; a loop is refused untouched.
    ASSERT_EQ(::symlink(p.c_str(), dir.file("second.ini").c_str()), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(dir.file("second.ini"), "[S]\nk=9\n"));
    EXPECT_TRUE(IsLink(dir.file("second.ini")));
    EXPECT_EQ(dir.read("real/settings.ini"), "[S]\nk=9\n");
    ASSERT_EQ(::symlink("loop2", dir.file("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", dir.file("loop2").c_str()), 0);
    std::string why;
    EXPECT_FALSE(plat::WriteFileAtomic(dir.file("loop1"), "x", &why));
    EXPECT_TRUE(IsLink(dir.file("loop1")));
    EXPECT_FALSE(why.empty());
}

TEST(AtomicSave, TheFileKeepsItsPermissions) {
    TestDir dir;
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        dir.write("qarv.ini", "[S]\nk=1\n");
        ::chmod(dir.file("qarv.ini").c_str(), mode);
        ASSERT_TRUE(plat::WriteFileAtomic(dir.file("qarv.ini"), "[S]\nk=2\n"));
        EXPECT_EQ(ModeOf(dir.file("qarv.ini")), mode);
        EXPECT_EQ(dir.read("qarv.ini"), "[S]\nk=2\n");
    }
    // Through a link the file it points to keeps its own.
    dir.write("target.rmy", "old");
    ::chmod(dir.file("target.rmy").c_str(), 0600);
    ASSERT_EQ(::symlink("target.rmy", dir.file("link.rmy").c_str()), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(dir.file("link.rmy"), "new"));
    EXPECT_EQ(ModeOf(dir.file("target.rmy")), 0600u);
    EXPECT_EQ(dir.read("target.rmy"), "new");
}

TEST(AtomicSave, AFileOver64MiBIsWrittenBackWhole) {
    TestDir dir;
    std::string text = "[First]\nk=1\n[Filler]\n";
    const std::string line = "pad=" + std::string(1019, 'x') + "\n";  // 1 KiB a line
    while (text.size() < (65u << 20)) text += line;
    text += "[Last]\nkeep=me\n";
    {
        std::ofstream out(dir.file("qarv.ini"), std::ios::binary);
        out << text;
    }
    const std::string p = dir.file("qarv.ini");
    plat::ProfileFlushCache();
    plat::ProfileBeginBatch(p);
    plat::ProfileWriteString("First", "k", "2", p);
    plat::ProfileWriteString("Last", "added", "3", p);
    ASSERT_TRUE(plat::ProfileEndBatch());
    const std::string back = dir.read("qarv.ini");
    ASSERT_EQ(back.size(), text.size() + std::string("added=3\n").size());
    EXPECT_EQ(back.rfind("[First]\nk=2\n[Filler]\n", 0), 0u);
    const std::string tail = "[Last]\nkeep=me\nadded=3\n";
    EXPECT_EQ(back.substr(back.size() - tail.size()), tail);
    EXPECT_EQ(plat::ProfileReadString("Last", "keep", "", p), "me");
}

TEST(AtomicSave, AFileThatCannotBeReadIsNeverWrittenOver) {
    TestDir dir;
    // A folder where the file should be: it cannot be read, and stays.
    ::mkdir(dir.file("qarv.ini").c_str(), 0755);
    dir.write("qarv.ini/inside", "kept");
    EXPECT_FALSE(plat::ProfileWriteString("S", "k", "1", dir.file("qarv.ini")));
    plat::ProfileBeginBatch(dir.file("qarv.ini"));
    plat::ProfileWriteString("S", "k", "1", dir.file("qarv.ini"));
    std::string why;
    EXPECT_FALSE(plat::ProfileEndBatch(&why));
    EXPECT_NE(why.find("it is a folder, not a regular file"), std::string::npos) << why;
    EXPECT_EQ(dir.read("qarv.ini/inside"), "kept");
}

TEST(AtomicSave, AFileWithoutReadPermissionIsNeverWrittenOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind for root";
    TestDir dir;
    dir.write("locked.ini", "[S]\nk=old\n");
    ::chmod(dir.file("locked.ini").c_str(), 0200);  // writable, not readable
    EXPECT_FALSE(plat::ProfileWriteString("S", "k", "new", dir.file("locked.ini")));
    ::chmod(dir.file("locked.ini").c_str(), 0600);
    EXPECT_EQ(dir.read("locked.ini"), "[S]\nk=old\n");
}

TEST(AtomicSave, AFailureSaysWhyAndLeavesNothingBehind) {
    TestDir dir;
    // A name with no room left for a temporary name beside it.
    const std::string longName(250, 'q');
    dir.write(longName, "[S]\nk=1\n");
    std::string why;
    EXPECT_FALSE(plat::WriteFileAtomic(dir.file(longName), "new", &why));
    EXPECT_NE(why.find("File name too long"), std::string::npos) << why;
    EXPECT_EQ(dir.read(longName), "[S]\nk=1\n");
    // A link into a folder that is not there.
    ASSERT_EQ(::symlink("gone/qarv.ini", dir.file("dangling.ini").c_str()), 0);
    EXPECT_FALSE(plat::WriteFileAtomic(dir.file("dangling.ini"), "new", &why));
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    EXPECT_TRUE(IsLink(dir.file("dangling.ini")));
}

TEST(AtomicSave, StaleTemporaryFilesOfItsOwnAreRemoved) {
    TestDir dir;
    const std::string ini = dir.file("qarv.ini");
    const std::string cut = plat::TempFileName("qarv.ini"), busy = plat::TempFileName("qarv.ini");
    dir.write(cut, "cut");                     // killed mid-save
    dir.write("qarv.ini.qarv-tmp-4711", "cut");  // an older run's, named by its process
    dir.write(busy, "busy");                   // a save running now holds its file
    const int held = ::open(dir.file(busy).c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0);
    dir.write("events.txt", "");
    const std::string events = plat::TempFileName("events.txt"), notes = plat::TempFileName("notes");
    dir.write(events, "cut");
    dir.write(notes, "not ours");  // no file "notes" here
    dir.write("backup.tmpx1", "not ours");
    // What editors and other programs leave looks alike, but is not ours.
    dir.write("qarv.ini.tmp4711", "the operator's");
    dir.write("qarv.ini.qarv-tmp-backup", "the operator's");
    const std::string folder = plat::TempFileName("dir");
    ::mkdir(dir.file(folder).c_str(), 0755);
    dir.write("dir", "");

    EXPECT_EQ(plat::RemoveStaleTempFiles(ini), 2);
    EXPECT_FALSE(dir.exists(cut) || dir.exists("qarv.ini.qarv-tmp-4711"));
    EXPECT_EQ(plat::RemoveStaleTempFilesIn(dir.path()), 1);
    EXPECT_FALSE(dir.exists(events));
    EXPECT_EQ(dir.read(busy), "busy");
    for (const char* f : {"backup.tmpx1", "qarv.ini.tmp4711", "qarv.ini.qarv-tmp-backup"}) EXPECT_TRUE(dir.exists(f)) << f;
    EXPECT_TRUE(dir.exists(notes) && dir.exists(folder));
    // Once its save has ended, it is a leftover too.
    ::close(held);
    EXPECT_EQ(plat::RemoveStaleTempFiles(ini), 1);

    // Through a link the leftovers lie beside the real file.
    ::mkdir(dir.file("real").c_str(), 0755);
    dir.write("real/list.rmy", "");
    const std::string real = plat::TempFileName("real/list.rmy");
    dir.write(real, "cut");
    ASSERT_EQ(::symlink("real/list.rmy", dir.file("list.rmy").c_str()), 0);
    EXPECT_EQ(plat::RemoveStaleTempFiles(dir.file("list.rmy")), 1);
    EXPECT_FALSE(dir.exists(real));
}

TEST(AtomicSave, AFifoSwappedInAtTheNameMeanwhileIsNeverOpenedNorReplaced) {
    TestDir dir;
    const std::string ini = dir.file("qarv.ini"), fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dir.write("qarv.ini", "[S]\nk=0\n");
    std::atomic<bool> done{false};
    std::atomic<int> opened{0};
    // Another program keeps putting the FIFO at the name for a moment.
    auto isFifo = [](const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    std::thread swapper([&] {
        while (!done) {
            if (isFifo(fifo)) ::renameat2(AT_FDCWD, fifo.c_str(), AT_FDCWD, ini.c_str(), RENAME_EXCHANGE);
            // A writer's open of a FIFO succeeds only while someone has it open to read.
            for (int i = 0; i < 20; ++i) {
                const int w = ::open(ini.c_str(), O_WRONLY | O_NONBLOCK);
                struct stat st {};
                opened += w >= 0 && ::fstat(w, &st) == 0 && S_ISFIFO(st.st_mode);
                if (w >= 0) ::close(w);
            }
            if (isFifo(ini)) ::renameat2(AT_FDCWD, fifo.c_str(), AT_FDCWD, ini.c_str(), RENAME_EXCHANGE);
        }
    });
    int saved = 0;
    // Bounded by time, not tries: saves refused while the FIFO sits at the
    // name come fast, however long the swapper is kept off the processor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; saved < 200 && std::chrono::steady_clock::now() < deadline; ++i) {
        plat::ReadWholeFile(ini);
        saved += plat::WriteFileAtomic(ini, "[S]\nk=" + std::to_string(i) + "\n");
    }
    done = true;
    swapper.join();
    EXPECT_EQ(saved, 200);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(isFifo(fifo) || isFifo(ini));
}
