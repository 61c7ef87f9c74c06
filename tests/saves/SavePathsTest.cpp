// Every path that writes a whole file, with the write-failure switch at
// every byte it writes: the files it writes are, in their order, new up to
// the one the failure hit and old from there on, no temporary is left, and
// the failure is reported.
#include "currentmeter/FluegelMeas.h"
#include "salt/DataFile.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"
#include "salt/SaltReport.h"
#include "salt/Sample.h"
#include "stations/SettingsFile.h"
#include "support/TempStart.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Counts the failures the salt core reports.
struct QuietUi : SilentSaltUi {
    // For a save that reports only through the UI, a count of zero stands for success, so such
    // rows reset it before each attempt.
    int errors = 0;
    void ShowError(const char16_t*) override { ++errors; }
};

// One way of saving, described so that Check can repeat it for each byte. The order of files
// matters, because Check takes a failure to split the list into new files before it and old ones
// after it. Both disk and state must be repeatable and give the same start each time.
struct SavePath {
    const char* name;
    std::vector<fs::path> files;  // in the order the path writes them
    std::function<void()> disk;   // the old files
    std::function<void()> state;  // what the save starts from in memory
    std::function<bool()> save;   // true when it reports success
};

using Content = std::optional<std::string>;  // nullopt: no such file

class SavePaths : public TempStart {
protected:
    void SetUp() override {
        // thousands of rewrites, each synced: on a memory file system the
        // syncs cost nothing, and what is tested stays the same
        if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
        // TMPDIR is set before this call so that the base class already runs with it.
        TempStart::SetUp();
        InitPaths();
        fs::create_directories(dir_ / "RivData" / "Settings");
        fs::create_directories(Station());
        SlotCopy(g_SettingsPath, FromUtf8(SettingsFile().string()));
        // Names the same file as Meas("dmo"), in the program's own relative form with backslashes.
        // The two must agree, or Check would watch a file that the save does not touch.
        SlotCopy(g_MeasFileName, u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
        SlotCopy(g_Station.owner, u"TWEGo");
        SlotCopy(g_Station.stationNumber, u"2135");
        // The row with accepted edits writes into g_Samples. A failed assertion here keeps the
        // test body from running without that buffer.
        ASSERT_TRUE(AllocSamples());
    }
    fs::path Station() const { return dir_ / "RivData" / "TWEGo-2135"; }
    fs::path Meas(const char* ext) const { return Station() / (std::string("TWEGo-2135-1405060930.") + ext); }
    fs::path Register() const { return dir_ / "RivData" / "Settings" / "RivDataL.DIR"; }

    // A missing file gives nullopt and an empty one an empty string, so Check can tell a file that
    // was never created from one that was cut to nothing.
    static Content Read(const fs::path& p) {
        int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        std::string bytes;
        char buf[16384];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        return bytes;
    }
    // Searches the whole folder of each target file for names containing .tmp~, so a leftover is
    // found whichever target it belonged to.
    static bool TemporaryLeft(const SavePath& row) {
        for (const auto& f : row.files) {
            DIR* d = ::opendir(f.parent_path().c_str());
            if (!d) continue;
            bool found = false;
            while (dirent* e = ::readdir(d)) found = found || std::strstr(e->d_name, ".tmp~") != nullptr;
            ::closedir(d);
            if (found) return true;
        }
        return false;
    }

    // Runs the save once without failure to learn the new contents and their total size, then once
    // for each smaller byte budget. With files of 100 and 50 bytes, a budget of 120 lets the first
    // through and fails in the second, so the first must be new and the second old. An ASSERT here
    // returns from Check only.
    void Check(const SavePath& row) {
        row.disk();
        row.state();
        std::vector<Content> olds;
        for (const auto& f : row.files) olds.push_back(Read(f));
        ASSERT_TRUE(row.save()) << row.name;
        std::vector<Content> news;
        std::size_t written = 0;
        for (const auto& f : row.files) {
            news.push_back(Read(f));
            // The sum is the first budget with which the save would succeed, so the loop below
            // stops just short of it.
            written += news.back() ? news.back()->size() : 0;
        }
        // If old and new contents were equal, the comparison below would count a file as written
        // although the save never reached it.
        for (std::size_t i = 0; i < row.files.size(); ++i)
            ASSERT_TRUE(olds[i] != news[i]) << row.name << ": the path must change each of its files";
        row.disk();
        for (std::size_t budget = 0; budget < written; ++budget) {
            // Each attempt starts from the same memory, whatever the failed one before it left
            // behind.
            row.state();
            FailFileWritesAfterForTest(static_cast<long>(budget));
            bool ok = row.save();
            // Switched off before the first check, because an ASSERT that returns early would
            // otherwise leave it armed for the rows that follow.
            FailFileWritesAfterForTest(-1);
            ASSERT_FALSE(ok) << row.name << " at byte " << budget;
            // new files up to the one the failure hit, old ones from there on
            std::size_t i = 0;
            while (i < row.files.size() && Read(row.files[i]) == news[i]) ++i;
            // A save that reports failure must not have replaced all of its files.
            ASSERT_LT(i, row.files.size()) << row.name << " at byte " << budget;
            for (std::size_t k = i; k < row.files.size(); ++k)
                ASSERT_TRUE(Read(row.files[k]) == olds[k]) << row.name << " " << row.files[k] << " at byte " << budget;
            ASSERT_FALSE(TemporaryLeft(row)) << row.name << " at byte " << budget;
            // With i at 0 the checks have just shown every file in its old state, so the rewrite
            // can be skipped.
            if (i > 0) row.disk();  // files the save did write go back to their old state
        }
    }
};

// Records made here differ only in their result, so old and new files have the same size and only
// their contents tell them apart. The memset also gives the bytes not assigned below a fixed
// value, which the comparison of whole files needs.
SALTMEAS Record(float result) {
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    m.start = {2014, 5, 2, 6, 9, 30, 0, 0};
    m.end = {2014, 5, 2, 6, 9, 52, 0, 0};
    m.probeCount = 1;
    m.result = m.result2 = result;
    return m;
}

}  // namespace

TEST_F(SavePaths, EveryWholeFileSaveLeavesTheOldFileAndSaysSo) {
    QuietUi ui;
    // A fill of 7 differs from the zeroed settings that the first row saves.
    const std::string oldSettings(sizeof(SETTINGS), '\x07');
    std::string plainSettings = oldSettings;
    SlotCopy(reinterpret_cast<SETTINGS*>(plainSettings.data())->password, u"alt123");
    SETTINGS converted;
    std::memcpy(&converted, plainSettings.data(), sizeof converted);
    // The conversion runs once, outside the rows. Its result is kept as the starting state, so
    // each attempt tests only the storing of the converted password over a file that still holds
    // the clear text.
    g_Settings = converted;
    ASSERT_TRUE(PasswordConvertPlainText());
    converted = g_Settings;
    const SALTMEAS oldRecord = Record(1.0f);
    const std::string oldRecordBytes = Bytes(&oldRecord, sizeof oldRecord);
    STATION st;
    std::memset(&st, 0, sizeof st);
    SlotCopy(st.owner, u"TWEGo");
    SlotCopy(st.stationNumber, u"2135");
    // Each row lists its files, then the steps disk, state and save. Old and new contents have to
    // differ in every file, so the register row, for one, starts with a single station and saves
    // two.
    const std::vector<SavePath> rows = {
        {"settings at \"&Beenden\"", {SettingsFile()},
         [&] { WriteBytes(SettingsFile(), oldSettings); },
         [&] {
             std::memset(&g_Settings, 0, sizeof g_Settings);
             g_Settings.deviceType = DEV_VX5;
         },
         [] { return SaveSettings(); }},
        {"settings after a clear-text password", {SettingsFile()},
         [&] { WriteBytes(SettingsFile(), plainSettings); },
         [&] { g_Settings = converted; },
         [] { return StoreConvertedPassword(); }},
        {"register at \"Beenden\"", {Register()},
         [&] { WriteBytes(Register(), Bytes(&st, sizeof st)); },
         [] {},
         [&] { return WriteRegister({st, st}); }},
        {"register converted from the old one", {Register()},
         [&] {
             // The new register must be absent at the start of each attempt, so its old content is
             // nullopt and a failed conversion has to leave it absent. The source file with two
             // old records is input only and not in the list of checked files.
             fs::remove(Register());
             WriteBytes(dir_ / "RivData" / "Settings" / "RivData.DIR", std::string(2 * kStationOldSize, 'A'));
         },
         [] {},
         // the converted register missing is what makes the next start try again
         [&] {
             ConvertOldRegister();
             return fs::exists(Register());
         }},
        {"salt record", {Meas("dmo")},
         [&] { WriteBytes(Meas("dmo"), oldRecordBytes); },
         [] { g_SaltMeas = Record(2.0f); },
         [] { return WriteSaltMeas(SlotView(g_MeasFileName), g_SaltMeas); }},
        {"salt record when a measurement finishes", {Meas("dmo")},
         [&] { WriteBytes(Meas("dmo"), oldRecordBytes); },
         [&] {
             g_SaltMeas = Record(2.0f);
             ui.errors = 0;
         },
         [&] {
             // The outcome is read from the error count, which the state step has just set back to
             // 0.
             FinishSaltMeasurement(ui);
             return ui.errors == 0;
         }},
        {"accepted edits: backup, data file, record", {Meas("omd"), Meas("dmd"), Meas("dmo")},
         [&] {
             WriteBytes(Meas("dmd"), "\x01 as recorded \x03\x04");
             // The backup does not exist before the save, so its old state is nullopt. After a
             // failure in the data file the backup is new while data file and record are old; this
             // step then removes the backup again for the next attempt.
             fs::remove(Meas("omd"));
             WriteBytes(Meas("dmo"), oldRecordBytes);
         },
         [&] {
             g_SaltMeas = Record(2.0f);
             g_SampleCount = 2;
             g_ChannelCount = 1;
             g_Samples[0] = SAMPLE{};
             g_Samples[1] = SAMPLE{};
             g_Samples[1].value[0] = 250.0f;
             // Set for each attempt together with the samples, so every save starts with edits
             // pending.
             g_SamplesEdited = 1;
             ui.errors = 0;
         },
         [&] { return SaveEditedSamples(ui) && ui.errors == 0; }},
        {"current-meter record", {Meas("dmo")},
         [&] { WriteBytes(Meas("dmo"), oldRecordBytes); },
         [] {},
         [] {
             FLUEGELMEAS h;
             std::memset(&h, 0, sizeof h);
             h.kind = DEV_VX5;
             VERTICAL v;
             // Header and verticals are zeroed so that each attempt writes the same bytes; Check
             // compares them with those of the first run. The file replaced is a salt record under
             // the same name, which makes old and new differ.
             std::memset(&v, 0, sizeof v);
             const VERTICAL* vs[] = {&v, &v};
             return WriteFluegelMeas(SlotView(g_MeasFileName), h, vs, false);
         }},
        {"text export", {Meas("txt")},
         [&] { WriteBytes(Meas("txt"), "an earlier export\r\n"); },
         [] { g_SaltMeas = Record(2.0f); },
         [&] {
             return WriteExportFile(FromUtf8(Meas("txt").string()),
                                    SaltExportLines(g_SaltMeas, g_Station, g_Samples, 2, 1)) == EXPORT_OK;
         }},
    };
    // A row that fails ends its own Check, and the remaining rows still run.
    for (const SavePath& row : rows) Check(row);
}
