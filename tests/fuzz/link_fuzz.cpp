// Feeds the scene links' reader arbitrary fragments (any bytes, as a page's address may hold them,
// and any bytes percent-encoded in them): it must stay within its limits, and a link it reads must
// be written back as one that reads to the same scene, with the same choices of the page.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "page/scene_links.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SceneLink link = readSceneLink(std::string_view(reinterpret_cast<const char*>(data), size));
    check(link.inputs.size() <= MOST_LINK_FRAMES && link.standAt >= 0 && link.standAt <= MOST_LINK_FRAMES);
    check(!link.standAt || link.standAt >= static_cast<std::int32_t>(link.inputs.size()));
    for (const std::string& note : link.notes) check(!note.empty() && note.size() < 200);

    const std::string written = sceneLinkOf(link.inputs, link.standAtOnce ? link.standAt : 0, link.page);
    if (written.size() > MOST_LINK_CHARACTERS) return 0;
    const SceneLink again = readSceneLink(written);
    check(again.notes.empty());
    std::vector<FrameInput> inputs = link.inputs;
    while (!inputs.empty() && inputs.back() == FrameInput{}) inputs.pop_back();
    check(again.inputs == inputs);
    check(!link.standAtOnce || again.standAt == link.standAt);
    check(again.page == link.page);
    return 0;
}
