// What the salt core asks of the measuring dialog and the link. The dialog
// implements it; tests record the calls.
#pragma once

struct SaltUi {
    virtual ~SaltUi() = default;
    // Ticks or unticks a probe's cloud box without running its command.
    virtual void SetCloudBox(int probe, bool ticked) = 0;
    virtual void DisableCloudBox(int probe) = 0;
    virtual void RefreshStatusLine(int probe) = 0;
    // The readout shows the probe's discharge text.
    virtual void ShowProbeDischarge(int probe) = 0;
    // The readout shows the current reading of the shown probe.
    virtual void ShowReading() = 0;
    virtual int ShownProbe() = 0;
    // Link state not idle.
    virtual bool LinkActive() = 0;
    // Automatic end: "Stop\r" as it is, link state idle, port closed when open.
    virtual void StopInstrument() = 0;
    // "Pegel bestätigen", modal; edits startLevel and endLevel of g_SaltMeas.
    virtual void ConfirmLevels() = 0;
    // The result box "Abfluss".
    virtual void ShowResult(bool withRecalc) = 0;
    // A failure the user must know of (German text, error icon).
    virtual void ShowError(const char16_t* text) = 0;
    // Between replay samples: pacing and the question of long delays.
    // False ends the replay at once.
    virtual bool ReplayStep(unsigned /*sample*/) { return true; }
    // After the detection of a replay sample: the display follows it.
    virtual void ReplayShown(unsigned /*sample*/) {}
};

// Shows nothing, link idle: for runs over stored data without a dialog.
struct SilentSaltUi : SaltUi {
    void SetCloudBox(int, bool) override {}
    void DisableCloudBox(int) override {}
    void RefreshStatusLine(int) override {}
    void ShowProbeDischarge(int) override {}
    void ShowReading() override {}
    int ShownProbe() override { return 0; }
    bool LinkActive() override { return false; }
    void StopInstrument() override {}
    void ConfirmLevels() override {}
    void ShowResult(bool) override {}
    void ShowError(const char16_t*) override {}
};
