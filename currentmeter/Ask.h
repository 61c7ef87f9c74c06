// The messages and questions of the current-meter computations go through
// this interface so that the arithmetic runs without a window system: the
// dialogs answer with real message boxes, tests answer by script.
#pragma once

#include <string_view>

enum class AskButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class AskAnswer { Ok, Cancel, Yes, No };

class Asker {
public:
    virtual ~Asker() = default;
    // Shows text with the error icon, owned by the foreground window. An
    // empty caption means the platform's default error caption.
    virtual AskAnswer Ask(std::u16string_view text, std::u16string_view caption, AskButtons buttons) = 0;
};

// Shows nothing and answers every box with its first button (OK or Yes).
class SilentAsker final : public Asker {
public:
    AskAnswer Ask(std::u16string_view, std::u16string_view, AskButtons buttons) override {
        return (buttons == AskButtons::Ok || buttons == AskButtons::OkCancel) ? AskAnswer::Ok : AskAnswer::Yes;
    }
};
