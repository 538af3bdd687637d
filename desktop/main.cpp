// Schallausbreitung on the desktop: sound propagation in the particle model, as a teaching
// simulation, in a window of its own.

#include <string>
#include <string_view>

#include "program/icon.h"
#include "program/program.h"
#include "screen/window.h"

namespace {

constexpr int ICON_SIZE = 64;

// The window's title: the name of the program file as it was started (`startedAs`, the first
// word of its command line), without its folder and cut before the name's last full stop, so that
// "dir.with.dots/wave.v2.bin" is titled "wave.v2". A name that the cut would leave empty (".wave")
// is kept whole; without a name at all the window is titled as the package installs the program.
std::string titleOf(const char* startedAs) {
    std::string_view name = startedAs ? startedAs : "";
    name.remove_prefix(name.find_last_of('/') + 1);  // npos + 1 is 0: no folder
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name.empty() ? "schallausbreitung" : name);
}

}  // namespace

int main(int, char** argv) {
    const std::vector<std::uint32_t> icon = ballIcon(ICON_SIZE);
    const WindowIcon windowIcon{ICON_SIZE, ICON_SIZE, icon.data()};
    const std::string title = titleOf(argv[0]);
    return runInWindow({title.c_str(), "", &windowIcon}, runProgram);
}
