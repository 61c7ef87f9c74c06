// A fresh start directory with a data root, default settings and the test
// driver, for the station and list dialogs.
#pragma once

#include "platform/ui/TestDriver.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/SettingsFile.h"
#include "support/TempStart.h"

#include <memory>
#include <vector>

class ListsUi : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        SetDefaultSettings();
        InitPaths();
        SlotCopy(g_Settings.defaultOwner, u"TWEGo");
        fs::create_directories(dir_ / "RivData" / "Settings");
        drv = std::make_unique<TestDriver>();
        // The overview resets the current-meter dialog, which is not linked here.
        g_Wiring.clearFluegelTemplate = [] {};
    }
    void TearDown() override {
        drv.reset();
        TempStart::TearDown();
    }

    fs::path RegisterFile() const { return dir_ / "RivData" / "Settings" / "RivDataL.DIR"; }
    std::vector<STATION> RegisterRecords() const {
        std::string bytes = ReadBytes(RegisterFile());
        return StationsFromBytes(bytes.data(), bytes.size());
    }
    // A register record as the administration writes it.
    static STATION Record(const char16_t* owner, const char16_t* number, const char16_t* name) {
        STATION s;
        std::memset(&s, 0, sizeof s);
        SlotCopy(s.owner, owner);
        SlotCopy(s.stationNumber, number);
        SlotCopy(s.stationName, name);
        SlotCopy(s.loggerType, u"JQ-5");
        FormStationPaths(s);
        return s;
    }
    void WriteRegisterFile(const std::vector<STATION>& st) const {
        WriteBytes(RegisterFile(), Bytes(st.data(), st.size() * sizeof(STATION)));
    }

    std::unique_ptr<TestDriver> drv;
};
