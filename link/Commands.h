// Every command the programs send to the instruments, one function each.
// The fixed texts that the protocol converts pass through HostToDeviceChars;
// texts that carry user data go out in the host's codes, with "/" and
// control characters blanked so that they cannot change or split a command.
#pragma once

#include "stations/Settings.h"

#include <string>
#include <string_view>

// "Send/VData/1\r": converted as the poll, sent as it is at the data phase.
std::u16string CmdSendVData(bool convert);
// "Stop\r": the callers decide whether it is converted.
std::u16string CmdStop(bool convert);
std::u16string CmdContactCurrent(unsigned current);   // "PPar/P/1/1/%u\r", converted
std::u16string CmdPulsePreset(unsigned preset);       // "PPar/V/%u/0\r", converted
std::u16string CmdVx5Poll();                          // "PPar/V/1/0\r", converted
std::u16string CmdFreigabe();                         // "Freigabe\r"
std::u16string CmdPowerOff();                         // "PowerOff\r"
std::u16string CmdGoPar();                            // "GoPar\r", converted
std::u16string CmdAt();                               // "at\r"
// "PPar/L/1/0/%s/%0.3f/%d/0/%0.2f/%0.2f/%u/%u/%u/%u\r" from the settings.
std::u16string CmdParameters(const SETTINGS& s, int stationCount);
// "PDaz/Z/%02u.%02u.%04u/%02u:%02u:%02u\r"
std::u16string CmdDateTime(unsigned day, unsigned month, unsigned year, unsigned hour, unsigned minute,
                           unsigned second);
// "PPar/S/%u/0/%s/%s/%s/0\r": slot (1 for the first entry), owner, station number, name.
std::u16string CmdStation(unsigned slot, std::u16string_view owner, std::u16string_view number,
                          std::u16string_view name);
std::u16string CmdOk();      // "ok\r"
std::u16string CmdLogoff();  // "logoff\r"

// User text for a command field: "/", control characters and characters
// that have no 8-bit code become blanks.
std::u16string CommandFieldText(std::u16string_view text);
