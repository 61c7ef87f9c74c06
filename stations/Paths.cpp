#include "stations/Paths.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Settings.h"

char16_t g_DataRoot[kPathSlot];
char16_t g_SettingsPath[kPathSlot];
char16_t g_StationListPath[kPathSlot];
char16_t g_StartDir[kPathSlot];
bool g_DataFolderRefused = false;

namespace {
constexpr std::u16string_view kDefaultRoot = u".\\RivData";

std::u16string Str(std::u16string_view s) { return std::u16string(s); }
}  // namespace

bool FormStationListPath(std::u16string_view root, char16_t (&out)[kPathSlot]) {
    if (root.size() > kPathSlot - 1) return false;
    return FormatFits(out, kPathSlot, u"%s\\Settings\\RivDataL.DIR", Str(root).c_str());
}

int InitPaths() {
    SlotCopy(g_DataRoot, kDefaultRoot);
    SlotFormat(g_SettingsPath, u"%s\\Settings\\RivDataWin.SET", g_DataRoot);
    FormStationListPath(kDefaultRoot, g_StationListPath);
    return 1;
}

#if !RIV_HANDHELD
int ApplyDataRoot() {
    g_DataFolderRefused = false;
    std::u16string_view folder = SlotView(g_Settings.dataFolder);
    if (folder.size() <= 3) {
        SlotCopy(g_Settings.dataFolder, SlotView(g_DataRoot));
        return 1;
    }
    // A folder too long for the root would be cut into another folder:
    // refuse it and keep the root in force.
    char16_t list[kPathSlot];
    if (!FormStationListPath(folder, list)) {
        g_DataFolderRefused = true;
        return 0;
    }
    SlotCopy(g_DataRoot, folder);
    SlotCopy(g_StationListPath, list);
    CreateFolder(Format(u"%s\\Settings", g_DataRoot));
    return 1;
}
#endif

void RememberStartDir() {
    std::u16string cwd = CurrentDirectory();
    SlotCopy(g_StartDir, cwd);
    SetPathBase(cwd);  // the whole directory, even where the slot is too short
}

int HandheldInitPathsFrom(std::u16string_view programFile) {
    if (programFile.size() > 512) programFile = programFile.substr(0, 512);
    std::size_t cut = programFile.find_last_of(u'\\');
    std::u16string folder(cut == std::u16string_view::npos ? std::u16string_view() : programFile.substr(0, cut));
    std::u16string root = Format(u"%s\\RivData", folder.c_str());
    // a program folder too deep for the slots leaves the paths empty, so
    // nothing is created in a cut folder
    char16_t list[kPathSlot];
    if (root.size() > kPathSlot - 1 || !FormStationListPath(root, list)) {
        SlotCopy(g_DataRoot, u"");
        SlotCopy(g_SettingsPath, u"");
        SlotCopy(g_StationListPath, u"");
        return 1;
    }
    SlotCopy(g_DataRoot, root);
    SlotFormat(g_SettingsPath, u"%s\\Settings\\RivData.SET", g_DataRoot);
    SlotCopy(g_StationListPath, list);
    return 1;
}

int HandheldInitPaths() { return HandheldInitPathsFrom(ExecutablePath()); }
