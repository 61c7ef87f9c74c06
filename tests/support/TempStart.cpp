/*
 * Runs each test in a new current directory with the settings, station and path globals zeroed,
 * and returns to the old directory afterwards. Settings files are built by way of the same global
 * settings record, which is zeroed again once the bytes are written.
 */
#include "support/TempStart.h"

#include "platform/Build.h"
#include "stations/SettingsFile.h"

void TempStart::SetUp() {
    saved_ = fs::current_path();
    temp_.emplace();
    dir_ = temp_->Path();
    fs::current_path(dir_);
    SetPathBase(u"");
    std::memset(&g_Settings, 0, sizeof g_Settings);
    std::memset(&g_Station, 0, sizeof g_Station);
    std::memset(&g_EditStation, 0, sizeof g_EditStation);
    // slot is a pointer here, so sizeof slot would not give the size of the buffer.
    for (auto* slot : {g_DataRoot, g_SettingsPath, g_StationListPath, g_StartDir}) std::memset(slot, 0, kPathSlot * 2);
    g_Wiring = Wiring{};
    SetPasswordCostForTest(1);
}

void TempStart::TearDown() {
    FailFileWritesAfterForTest(-1);
    // Leaves the scratch folder before the reset below removes it.
    fs::current_path(saved_);
    SetPathBase(u"");
    temp_.reset();
}

fs::path TempStart::SettingsFile() const {
    return dir_ / "RivData" / "Settings" / (kHandheld ? "RivData.SET" : "RivDataWin.SET");
}

void TempStart::WriteSettings(std::u16string_view owner, const std::function<void(SETTINGS&)>& change) const {
    std::memset(&g_Settings, 0, sizeof g_Settings);
    SetDefaultSettings();
    SlotCopy(g_Settings.defaultOwner, owner);
    // Runs last, so it can override the defaults and the owner.
    if (change) change(g_Settings);
    SETTINGS image;
    SettingsImage(g_Settings, image);
    WriteBytes(SettingsFile(), Bytes(&image, sizeof image));
    std::memset(&g_Settings, 0, sizeof g_Settings);
}
