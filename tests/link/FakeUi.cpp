/*
 * Runs a one-queue message loop for tests. Notifications from the reader go to the base class
 * first and are then queued; the thread in Pump or ServeSends takes them out and calls the dialog.
 * A send blocks its caller until that has happened, so another thread must be serving the queue.
 */
#include "FakeUi.h"

#include <chrono>

void FakeUi::Push(const std::shared_ptr<Item>& item) {
    {
        std::lock_guard<std::mutex> l(qm_);
        queue_.push_back(item);
    }
    qcv_.notify_all();
}

void FakeUi::Post(LinkTarget target, int code) {
    Recorder::Post(target, code);
    Push(std::make_shared<Item>(Item{code, nullptr, false}));
}

void FakeUi::PostToSelf(int code) { Push(std::make_shared<Item>(Item{code, nullptr, false})); }

void FakeUi::Send(LinkTarget target, int code, const char16_t* lParam) {
    Recorder::Send(target, code, lParam);
    auto item = std::make_shared<Item>(Item{code, lParam, true});
    Push(item);
    std::unique_lock<std::mutex> l(qm_);
    qcv_.wait(l, [&] { return item->handled; });
}

void FakeUi::Handle(bool syncOnly) {
    for (;;) {
        std::shared_ptr<Item> item;
        {
            std::lock_guard<std::mutex> l(qm_);
            for (auto it = queue_.begin(); it != queue_.end(); ++it)
                if (!syncOnly || (*it)->sync) {
                    item = *it;
                    queue_.erase(it);
                    break;
                }
        }
        if (!item) return;
        // Called with qm_ released, so the dialog can post to itself, which locks qm_ again.
        if (dialog_) dialog_(item->code, item->lParam);
        {
            std::lock_guard<std::mutex> l(qm_);
            item->handled = true;
        }
        qcv_.notify_all();
    }
}

bool FakeUi::Pump(const std::function<bool()>& done, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Handle(false);
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock<std::mutex> l(qm_);
        // The 5 ms limit lets done() be checked again even when no item arrives, as when it waits
        // for a reader to end.
        qcv_.wait_for(l, std::chrono::milliseconds(5), [&] { return !queue_.empty(); });
    }
}
