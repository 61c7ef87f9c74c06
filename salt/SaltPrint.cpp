#include "salt/SaltPrint.h"

#if !RIV_HANDHELD

#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "salt/PrintJob.h"
#include "salt/SaltMeasureDlg.h"

namespace {

constexpr int IDS_VERSION = 40037;

class SaltPrintJob : public PrintJob {
public:
    explicit SaltPrintJob(SALT_PRINT_DATA data) : data_(std::move(data)) {}
    bool AsksForPrinter() const override { return true; }
    bool Details() const override { return data_.printDetails == 1; }
    std::u16string DocumentName() const override {
        char16_t owner[9], number[24], name[23];
        SlotCopy(owner, data_.owner);
        SlotCopy(number, data_.stationNumber);
        SlotCopy(name, data_.stationName);
        return Format(u"%s %s %s", owner, number, name);
    }
    void PrepareScales(const PAGE_RECT& page) override { PrepareSaltPrintScales(data_, page); }
    void DrawPages(PrinterContext& dc, const PAGE_RECT& page) override { DrawSaltPage(dc, page, data_, PrintGoOn); }

private:
    SALT_PRINT_DATA data_;
};

}  // namespace

bool StartSaltPrintJob(Window hDlg, SALT_PRINT_DATA data) {
    return StartPrintJob(hDlg, std::make_unique<SaltPrintJob>(std::move(data)));
}

void StartSaltPrintFromDialog(Window hDlg) {
    StartSaltPrintJob(hDlg, TakeSaltPrintData(g_PrintBaseLine, ResourceString(IDS_VERSION)));
}

#endif
