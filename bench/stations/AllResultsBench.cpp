// Filling the list of all results: 200 stations with 50 measurement files
// each, read, formatted and placed as the sorted list places its lines.
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "resources/ids/AllResultsIds.h"
#include "salt/SaltMeas.h"
#include "stations/MeasListDialogs.h"
#include "stations/MeasListing.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// With 50 files per station this makes 10000 measurement files.
constexpr int kStations = 200;
constexpr int kFilesPerStation = 50;

// A temporary data folder with register, station folders and measurement files, built by the
// constructor and deleted by the destructor. The benchmarks hold it as a static, so it is built on
// first use and lasts until the process ends. Each instance points the global path base at its own
// folder.
struct DataRoot {
    fs::path dir;
    DataRoot() {
        std::string tmpl = (fs::temp_directory_path() / "rivbenchXXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable string that ends in them.
        dir = mkdtemp(tmpl.data());
        // The base is set before any station path is formed or the register written, so that these
        // land in the temporary folder.
        SetPathBase(FromUtf8(dir.string()));
        InitPaths();
        fs::create_directories(dir / "RivData" / "Settings");
        std::vector<STATION> stations;
        for (int s = 0; s < kStations; ++s) {
            STATION st;
            std::memset(&st, 0, sizeof st);
            SlotCopy(st.owner, u"TWEGo");
            SlotCopy(st.stationNumber, Format(u"%u", 1000u + static_cast<unsigned>(s)));
            SlotFormat(st.stationName, u"Station %u", static_cast<unsigned>(s));
            FormStationPaths(st);
            stations.push_back(st);
            fs::path folder = dir / "RivData" / ("TWEGo-" + std::to_string(1000 + s));
            fs::create_directories(folder);
            for (int f = 0; f < kFilesPerStation; ++f) {
                SALTMEAS m;
                std::memset(&m, 0, sizeof m);
                // Years run from 2010 to 2019, months from 1 to 12 and days from 1 to 28, so every
                // combination is a real date. File 0 gets 1 January 2010, file 49 gets 22 February
                // 2019.
                m.start = {static_cast<std::uint16_t>(2010 + f % 10), static_cast<std::uint16_t>(1 + f % 12), 0,
                           static_cast<std::uint16_t>(1 + f % 28), 9, 30, 0, 0};
                m.startLevel = 0.5f + static_cast<float>(f) / 10.0f;
                m.result2 = 100.0f + static_cast<float>(s * f);
                // The step of 100 gives each file of a station its own number, from 1001010000 to
                // 1001014900.
                std::uint32_t nr = 1001010000u + static_cast<std::uint32_t>(f) * 100u;
                // The file holds the bare bytes of the record, so its layout is that of SALTMEAS
                // in this build.
                std::ofstream(folder / ("TWEGo-" + std::to_string(1000 + s) + "-" + std::to_string(nr) + ".dmo"),
                              std::ios::binary)
                    .write(reinterpret_cast<const char*>(&m), sizeof m);
            }
        }
        WriteRegister(stations);
    }
    ~DataRoot() {
        // The overload with an error code does not throw on a failed deletion, which would
        // otherwise end the program from within a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_FillAllResults(benchmark::State& state) {
    // The library may call this function several times to find its iteration count; the static
    // keeps the files from being written anew each time.
    static DataRoot root;
    std::size_t lines = 0;
    for (auto _ : state) {
        std::vector<std::u16string> list;
        // The callback ignores its argument and works on g_Station, the record handed in here,
        // whose folder is formed before its measurements are listed.
        ForEachStation(RegisterOpen::MustExist, g_Station, [&](const STATION&) {
            FormStationFolder(g_Station.folder, SlotView(g_Station.owner), SlotView(g_Station.stationNumber));
            ListStationMeasurements(MEASLIST_ALL_RESULTS, LISTSORT_DATE, [&](const auto& text, const auto&) {
                // the sorted list control places each line after its equals
                auto at = std::upper_bound(list.begin(), list.end(), text, [](const auto& a, const auto& b) {
                    return TextCompareNoCase(a, b) < 0;
                });
                // Inserting in the middle moves all lines behind it. That cost is part of the
                // measured time and grows with the length of the list.
                list.insert(at, text);
                return true;
            });
        });
        lines = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_FillAllResults)->Unit(benchmark::kMillisecond);

// The same through the dialog: open "Alle Messresultate", fill its sorted
// list control, close.
void BM_AllResultsDialog(benchmark::State& state) {
    static DataRoot root;
    // Set before the driver and the dialog exist, so that the user interface starts without a
    // display; a value already in the environment is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestDriver drv;
    std::size_t lines = 0;
    for (auto _ : state) {
        // The script is laid down before RunDialog is called: it counts the lines while the dialog
        // is open and then closes it, which lets the call return.
        drv.OnDialog(IDD_ALL_RESULTS).Do([&](Window h) { lines = drv.Lines(h, AllResultsIds::IDC_ALL_LIST).size(); }).Close();
        RunDialog(IDD_ALL_RESULTS, kNoWindow, AllResultsDlgProc);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AllResultsDialog)->Unit(benchmark::kMillisecond);

}  // namespace
