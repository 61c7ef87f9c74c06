// Which host device a program port name opens. Only the names the program
// offers can be opened: "COM1:" to "COM8:" and, on the handheld, the ports of
// the configured external modems. Anything else opens nothing.
//
// "COM<n>:" opens the device named by the environment variable RIVORA_COM<n>,
// else /dev/ttyS<n-1>. A modem port "<NAME>:" opens the device named by
// RIVORA_<NAME> (a modem port that is itself "COM<n>:" maps as above).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The host device of a port name; empty when the name may not be opened.
std::string PortHostDevice(std::u16string_view portName, const std::vector<std::u16string>& modemPorts = {});
