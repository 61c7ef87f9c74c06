// A stand-in for the UI kit's delivery: posts queue up, sends from the
// reader wait until the test's UI thread has handled them, and the "dialog"
// is a function the UI thread calls for each notification.
#pragma once

#include "Recorder.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class FakeUi : public Recorder {
public:
    using Dialog = std::function<void(int code, const char16_t* lParam)>;
    void SetDialog(Dialog d) { dialog_ = std::move(d); }

    void Post(LinkTarget target, int code) override;
    void Send(LinkTarget target, int code, const char16_t* lParam) override;
    void ServeSends() override { Handle(true); }

    // UI thread: the dialog posting to itself.
    void PostToSelf(int code);
    // UI thread: handle notifications until done() holds or ms passed.
    bool Pump(const std::function<bool()>& done, int ms = 10000);

private:
    struct Item {
        int code;
        const char16_t* lParam;
        bool sync;
        bool handled = false;
    };
    void Push(const std::shared_ptr<Item>& item);
    void Handle(bool syncOnly);

    Dialog dialog_;
    std::mutex qm_;
    std::condition_variable qcv_;
    std::deque<std::shared_ptr<Item>> queue_;
};
