// QuarvexHost: the project's command-line host of DirectX audio effects (usage: QuarvexHost help).
#include "QuarvexHost/HostCommands.h"

#include <objbase.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::cerr << "QuarvexHost: COM cannot be initialised\n";
        return QuarvexHost::kExitFailure;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int result = QuarvexHost::RunHost(arguments, std::cout, std::cerr);
    std::cout.flush();
    CoUninitialize();
    return result;
}
