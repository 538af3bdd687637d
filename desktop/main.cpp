// Schallausbreitung on the desktop: sound propagation in the particle model, as a teaching
// simulation, in a window of its own.

#include "program/icon.h"
#include "program/program.h"
#include "screen/window.h"

namespace {

constexpr int ICON_SIZE = 64;

}  // namespace

int main() {
    const std::vector<std::uint32_t> icon = ballIcon(ICON_SIZE);
    const WindowIcon windowIcon{ICON_SIZE, ICON_SIZE, icon.data()};
    // Titled with the program file's name, as the package installs it and as it is started.
    return runInWindow({"schallausbreitung", "", &windowIcon}, runProgram);
}
