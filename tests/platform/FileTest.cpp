/*
 * Exercises the file layer against a real temporary folder: mapping backslash paths to host paths,
 * judging whether a path lies in a folder, sharing rules on open, wildcard search and replacement
 * of whole files. The fixture enters a fresh folder and makes it the path base, so relative paths
 * given to the calls and the dir_ paths used by the checks meet in one place. Write failures come
 * from a byte budget set through FailFileWritesAfterForTest, where -1 lifts the limit. Budget,
 * path base and current directory outlive a single test, so TearDown resets them. The last test
 * covers the clock hooks and needs no fixture.
 */
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fs::current_path();
        temp_.emplace("rivf");
        dir_ = temp_->Path();
        fs::current_path(dir_);
        // Comes after the change of directory, because the base is taken from the current
        // directory at this moment.
        SetPathBase(CurrentDirectory());
    }
    void TearDown() override {
        // Repeated here because a failed ASSERT leaves a test early, possibly with a budget still
        // in force for the next one.
        FailFileWritesAfterForTest(-1);
        // The process has to step out of the temporary folder before temp_ is reset below.
        fs::current_path(saved_);
        SetPathBase(u"");
        temp_.reset();
    }
    fs::path dir_, saved_;

private:
    // Optional, so that the folder's lifetime starts in SetUp and ends at a chosen point in
    // TearDown rather than with the fixture object.
    std::optional<TempDir> temp_;
};
}  // namespace

TEST_F(Files, HostPathMapping) {
    MapDrive(u'D', "/mnt/d");
    std::string base = dir_.string();
    struct Case {
        std::u16string_view path;
        std::string want;
    };
    // Drive letters match in either case, a doubled backslash counts as one, and a bare drive root
    // gives the mapped folder without a trailing slash.
    const Case cases[] = {
        {u".\\RivData\\Settings\\RivDataL.DIR", base + "/RivData/Settings/RivDataL.DIR"},
        {u"RivData", base + "/RivData"},
        {u"D:\\Hydro\\\\Settings\\RivDataL.DIR", "/mnt/d/Hydro/Settings/RivDataL.DIR"},
        {u"d:\\x", "/mnt/d/x"},
        {u"\\Programme\\Feld\\RivData", "/Programme/Feld/RivData"},
        {u"D:\\", "/mnt/d"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPath(c.path), c.want) << ToUtf8(c.path);
    // relative paths keep the start directory after the current one moved
    fs::create_directories(dir_ / "other");
    fs::current_path(dir_ / "other");
    EXPECT_EQ(HostPath(u".\\RivData"), base + "/RivData");
    // a relative start directory resolves against the current one (no recursion)
    SetPathBase(u"rel");
    EXPECT_EQ(HostPath(u"x"), (dir_ / "other" / "rel" / "x").string());
}

TEST_F(Files, PathIsInsideAFolder) {
    fs::create_directories(dir_ / "RivData" / "A");
    fs::create_directories(dir_ / "elsewhere");
    fs::create_symlink(dir_ / "elsewhere", dir_ / "RivData" / "link");
    MapDrive(u'E', dir_.string());
    struct Case {
        std::u16string_view path;
        bool inside;
    };
    // The folder does not count as inside itself, and RivData2 shows that a common name prefix is
    // not enough. Dot-dot steps are resolved before judging: .\RivData\A\..\..\x climbs two levels
    // and ends beside RivData.
    const Case cases[] = {
        {u".\\RivData\\A", true},
        {u".\\RivData\\\\A\\", true},
        {u"E:\\RivData\\not-there", true},  // a missing folder is judged by its name
        {u".\\RivData", false},
        {u".\\RivData2\\A", false},
        {u".\\RivData\\..\\elsewhere", false},
        {u".\\RivData\\A\\..\\..\\x", false},
        {u".\\RivData\\link", false},  // a link that leads out
        {u"\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PathIsInside(c.path, u".\\RivData"), c.inside) << ToUtf8(c.path);
}

TEST_F(Files, DoubledBackslashNamesTheSameFile) {
    ASSERT_TRUE(CreateFolder(u".\\a"));
    EXPECT_TRUE(CreateFolder(u".\\a"));  // an existing folder is no error
    WriteBytes(dir_ / "a" / "f.bin", "xyz");
    EXPECT_TRUE(FileExists(u".\\a\\\\f.bin"));
    EXPECT_FALSE(FileExists(u".\\a"));  // a folder is not a file
    EXPECT_TRUE(FolderExists(u".\\a\\"));
}

TEST_F(Files, ExclusiveOpenKeepsOutEveryOtherOpen) {
    FileHandle a = FileOpen(u"f.bin", FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE);
    ASSERT_NE(a, kNoFile);
    EXPECT_EQ(FileOpen(u"f.bin", FILE_READ | FILE_EXCLUSIVE), kNoFile);
    EXPECT_EQ(FileOpen(u"f.bin", FILE_READ), kNoFile);
    // Replacing the file is refused as well while the exclusive handle is open, not just opening
    // it.
    EXPECT_FALSE(ReplaceFile(u"f.bin", "new", 3));
    EXPECT_TRUE(FileClose(a));
    FileHandle b = FileOpen(u"f.bin", FILE_READ);
    ASSERT_NE(b, kNoFile);
    FileHandle c = FileOpen(u"f.bin", FILE_READ);  // shared opens allow each other
    EXPECT_NE(c, kNoFile);
    // Exclusion works in both directions: an exclusive open also fails while shared handles exist.
    EXPECT_EQ(FileOpen(u"f.bin", FILE_READ | FILE_EXCLUSIVE), kNoFile);
    FileClose(b);
    FileClose(c);
}

TEST_F(Files, OpenModes) {
    EXPECT_EQ(FileOpen(u"missing.bin", FILE_READ), kNoFile);
    FileHandle f = FileOpen(u"m.bin", FILE_READ | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE);  // read-only, created
    ASSERT_NE(f, kNoFile);
    FileClose(f);
    EXPECT_EQ(fs::file_size(dir_ / "m.bin"), 0u);
    WriteBytes(dir_ / "m.bin", "abcdef");
    // FILE_CREATE_ALWAYS empties an existing file, so the six bytes written above are gone and the
    // size is 0.
    f = FileOpen(u"m.bin", FILE_READ | FILE_WRITE | FILE_CREATE_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    ASSERT_NE(f, kNoFile);
    EXPECT_EQ(FileSize(f), 0);
    EXPECT_EQ(FileWrite(f, "12", 2), 2);
    char buf[8];
    // The write left the position at 2; without going back to 0 the read would start at the end
    // and find nothing.
    FileSeek(f, 0);
    EXPECT_EQ(FileRead(f, buf, 8), 2);  // a short read at the end only
    FileClose(f);
    fs::create_directories(dir_ / "d");
    EXPECT_EQ(FileOpen(u"d", FILE_READ), kNoFile);  // a folder does not open as a file
}

TEST_F(Files, FindFilesListsRegularFilesOnly) {
    fs::create_directories(dir_ / "st");
    WriteBytes(dir_ / "st" / "TWEGo-2135-1405060930.dmo", "");
    WriteBytes(dir_ / "st" / "TWEGo-2135-1405060931.DMO", "");
    WriteBytes(dir_ / "st" / "TWEGo-2135-1405060930.dmd", "");
    WriteBytes(dir_ / "st" / "TWEGo-21350-1.dmo", "");
    fs::create_directories(dir_ / "st" / "TWEGo-2135-999.dmo");
    // The hyphen before the star keeps out TWEGo-21350-1.dmo. The extension matches in either
    // case, so the .DMO file is found, while the folder with a matching name is left out.
    auto found = FindFiles(u".\\st\\TWEGo-2135-*.dmo");
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::u16string>{u"TWEGo-2135-1405060930.dmo", u"TWEGo-2135-1405060931.DMO"}));
    EXPECT_TRUE(FindFiles(u".\\nothere\\*.dmo").empty());
}

TEST_F(Files, ReplaceFileIsAllOrNothing) {
    WriteBytes(dir_ / "r.bin", "old content");
    const std::string next(5000, 'n');
    // Failure is tried from before the first byte up to 4999, where just the last of the 5000
    // bytes is refused.
    for (long budget : {0L, 1L, 4096L, 4999L}) {
        FailFileWritesAfterForTest(budget);
        EXPECT_FALSE(ReplaceFile(u".\\r.bin", next.data(), next.size())) << budget;
        FailFileWritesAfterForTest(-1);
        EXPECT_EQ(ReadBytes(dir_ / "r.bin"), "old content") << budget;
        EXPECT_FALSE(fs::exists(dir_ / "r.bin.tmp~"));
    }
    // A missing parent folder makes the call fail; it is not created on the way.
    EXPECT_FALSE(ReplaceFile(u".\\nofolder\\r.bin", "x", 1));
    EXPECT_TRUE(ReplaceFile(u".\\r.bin", next.data(), next.size()));
    EXPECT_EQ(ReadBytes(dir_ / "r.bin"), next);
    // A null pointer is accepted together with length 0 and yields an empty file, not an error.
    EXPECT_TRUE(ReplaceFile(u".\\empty.bin", nullptr, 0));
    EXPECT_EQ(fs::file_size(dir_ / "empty.bin"), 0u);
}

TEST_F(Files, ReplaceFileIgnoresAPlantedTemporaryAndKeepsTheMode) {
    // a link at the old fixed temporary name points outside the folder
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "outside");
    WriteBytes(dir_ / "outside" / "target", "not yours");
    WriteBytes(dir_ / "data" / "s.bin", "old");
    // Differs from the 0644 expected of a new file further down, so finding 0600 after the
    // replacement shows that the mode was carried over.
    fs::permissions(dir_ / "data" / "s.bin", fs::perms(0600));
    fs::create_symlink(dir_ / "outside" / "target", dir_ / "data" / "s.bin.tmp~");
    ASSERT_TRUE(ReplaceFile(u".\\data\\s.bin", "new bytes", 9));
    EXPECT_EQ(ReadBytes(dir_ / "outside" / "target"), "not yours");
    EXPECT_FALSE(fs::is_symlink(dir_ / "data" / "s.bin"));
    EXPECT_EQ(ReadBytes(dir_ / "data" / "s.bin"), "new bytes");
    EXPECT_EQ(fs::status(dir_ / "data" / "s.bin").permissions(), fs::perms(0600));
    EXPECT_TRUE(fs::is_symlink(dir_ / "data" / "s.bin.tmp~"));  // left alone
    // a new file gets the ordinary mode; a failed one leaves no temporary behind
    ASSERT_TRUE(ReplaceFile(u".\\data\\n.bin", "x", 1));
    EXPECT_EQ(fs::status(dir_ / "data" / "n.bin").permissions(), fs::perms(0644));
    FailFileWritesAfterForTest(3);
    EXPECT_FALSE(ReplaceFile(u".\\data\\s.bin", "0123456789", 10));
    FailFileWritesAfterForTest(-1);
    // The three entries are s.bin, the planted link and n.bin; a leftover temporary from the
    // failed call would make a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator()), 3);
}

TEST_F(Files, WriteFailureSwitchWritesEachByteOnce) {
    // the budget counts the bytes that reach the file; a write it covers lands once
    struct Case {
        long budget;
        bool ok;
        std::string want;
    };
    const Case cases[] = {{100, true, "0123456789"}, {10, true, "0123456789"}, {4, false, "0123"}, {0, false, ""}};
    for (const Case& c : cases) {
        FailFileWritesAfterForTest(c.budget);
        bool ok = ReplaceFile(u".\\w.bin", "0123456789", 10);
        FailFileWritesAfterForTest(-1);
        EXPECT_EQ(ok, c.ok) << c.budget;
        // The content is compared on success only. A failed replacement does not put its partial
        // bytes under the target name, unlike the direct write to raw.bin below.
        if (c.ok) {
            EXPECT_EQ(ReadBytes(dir_ / "w.bin"), c.want) << c.budget;
        }
        FileHandle f = FileOpen(u".\\raw.bin", FILE_WRITE | FILE_CREATE_ALWAYS);
        ASSERT_NE(f, kNoFile);
        FailFileWritesAfterForTest(c.budget);
        long n = FileWrite(f, "0123456789", 10);
        FailFileWritesAfterForTest(-1);
        FileClose(f);
        // A write cut short reports -1, not the number of bytes that landed: with a budget of 4
        // the file holds "0123" and the result is still -1.
        EXPECT_EQ(n, c.ok ? 10 : -1) << c.budget;
        EXPECT_EQ(ReadBytes(dir_ / "raw.bin"), c.want) << c.budget;
    }
    // The budget runs on across calls: the first write uses 10 of the 15, the second gets 5 bytes
    // down, "abcde", and then fails.
    FailFileWritesAfterForTest(15);
    FileHandle f = FileOpen(u".\\two.bin", FILE_WRITE | FILE_CREATE_ALWAYS);
    EXPECT_EQ(FileWrite(f, "0123456789", 10), 10);
    EXPECT_EQ(FileWrite(f, "abcdefghij", 10), -1);
    FailFileWritesAfterForTest(-1);
    FileClose(f);
    EXPECT_EQ(ReadBytes(dir_ / "two.bin"), "0123456789abcde");
}

TEST(Clock, TestHooksFixTimeAndTicks) {
    SYSTEMTIME t{2042, 12, 3, 31, 23, 59, 58, 7};
    SetLocalTimeForTest(&t);
    SYSTEMTIME got = LocalTimeNow();
    EXPECT_EQ(got.year, 2042);
    EXPECT_EQ(got.minute, 59);
    SetLocalTimeForTest(nullptr);
    got = LocalTimeNow();
    // With the hook cleared the real clock answers, so only plausible bounds can be checked.
    EXPECT_GE(got.year, 2024);
    EXPECT_GE(got.month, 1);
    EXPECT_LE(got.month, 12);
    // Lies 16 below the point where a 32-bit count wraps, so the value needs the full unsigned
    // range.
    SetTickCountForTest(0xFFFFFFF0u);
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    SetTickCountForTest(5);
    EXPECT_EQ(TickCount(), 5u);
    ClearTickCountForTest();
}
