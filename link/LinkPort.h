// The instrument's serial port: opening per device type, the reader thread
// that feeds the state machine, sending commands, closing.
// OpenPort, ClosePort, ResetRxLine and the senders run on the UI thread.
#pragma once

#include "link/LinkState.h"
#include "platform/serial/SerialPort.h"

#include <atomic>
#include <memory>

// The port handle; -1 while the port is closed. While the port is open it
// holds the descriptor number, which the reader owns until it ends.
extern std::atomic<int> g_hComm;

// The window system's delivery for the reader and the port's boxes; set
// once at start-up. nullptr installs a host that drops everything.
void SetLinkHost(LinkHost* host);
LinkHost& CurrentLinkHost();

// Line settings and time-outs of a device type in this build.
SerialLine LineSettingsFor(int deviceType);
SerialTimeouts LinkTimeouts();

// 1: opened and the reader started; 0: failed, a box was shown, the port is
// closed. Callers open only when g_hComm is -1.
int OpenPort(const char16_t* portName, int deviceType);
// 1 closed; 0 when h was -1. Afterwards g_hComm is -1. Never waits for the
// reader, so it may run inside a notification the reader is waiting on.
int ClosePort(int h);
// Desktop: two bytes per character (UTF-16LE) in one write; handheld: the
// low byte of each character by WriteCommByte. Lost while the port is closed.
void WriteCommString(const char16_t* command);
// 1 when written, else the negative error code.
int WriteCommByte(int byte);
// Discards pending input and output of the open port.
void FlushPort(int h);

// The reader: feeds every received byte of port to the state machine until
// g_hComm no longer names it, then lets go of the port (which closes it
// unless the UI thread still holds it).
int CommReadThread(std::shared_ptr<SerialPort> port);

// Readers alive now, and the most that were ever alive at once.
int LinkReaderCount();
int LinkReaderPeak();
// UI thread: waits at most ms for the reader to end, serving synchronous
// sends meanwhile. True when no reader is left.
bool WaitForReaderEnd(unsigned ms);

// The box a vanished port gives.
inline constexpr char16_t kPortLostText[] = u"Verbindung zum Messgerät unterbrochen!";
