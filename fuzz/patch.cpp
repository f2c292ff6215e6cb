// Hot patches. With the first byte even, the rest is a patch script, signed here with a fixed test
// key, loaded into the sandbox and its replacements of one page's click handler and receiver
// called; with it odd, the rest is a whole patch file, envelope and signature included, checked
// against the same key.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/support/PatchSigner.h"
#include "Stage.h"
#include "Targets.h"
#include "engine/ui/Label.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/Overrides.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/TouchEvent.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "shell/patch/HotPatch.h"

namespace velkor_fuzz {
namespace {

// The fixed private key of the fuzzer's patches; it signs nothing else.
constexpr unsigned char kTestKey[32] = {0x9d, 0x61, 0xb1, 0x9d, 0xef, 0xfd, 0x5a, 0x60, 0xba, 0x84, 0x4a,
                                        0xf4, 0x92, 0xec, 0x2c, 0xc4, 0x44, 0x49, 0xc5, 0x69, 0x7b, 0x32,
                                        0x69, 0x19, 0x70, 0x3b, 0xac, 0x03, 0x1c, 0xae, 0x7f, 0x60};

class PageFuzz final : public scripts::UniPage {
public:
    int clicks = 0;
    int events = 0;
    engine::Node _txtTitle;

private:
    void ClickBtnBuy() { ++clicks; }
    void EventUpdateMyInfo() { ++events; }
    VELKOR_PAGE(PageFuzz, _txtTitle, ClickBtnBuy, EventUpdateMyInfo);
};

struct Services {
    scripts::UniBus bus;
    scripts::patch_test::Signer signer{kTestKey};
};

}  // namespace

void Patch(std::string_view input) {
    if (input.empty()) return;
    Stage& stage = Stage::Get();
    static Services services;
    const bool whole = (input[0] & 1) != 0;
    input.remove_prefix(1);

    engine::Node root = engine::Node::CreateUI("PageFuzz", stage.canvas);
    root.SetActive(false);
    engine::Node button = engine::Node::CreateUI("btnBuy@", root);
    engine::Node::CreateUI("_txtTitle", root).Add<engine::Label>();
    root.Add<PageFuzz>();
    root.SetActive(true);
    {
        scripts::HotPatch patch(services.signer.PublicKey());
        std::istringstream in(whole ? std::string(input) : services.signer.Sign(input));
        bool loaded = false;
        try {
            patch.Load(in);
            loaded = true;
        } catch (const scripts::PatchError& e) {
            FUZZ_CHECK(scripts::Overrides::Empty());
            FUZZ_CHECK(*e.what() != '\0');
        }
        if (loaded) {
            FUZZ_CHECK(patch.Installed() > 0 || scripts::Overrides::Empty());
            if (auto* b = button.Get<scripts::UniButton>(); b && b->onClick)
                b->onClick(scripts::TouchEvent{{}, button, {}});
            scripts::UniBus::Post<scripts::BusEventType::EventUpdateMyInfo>();
            stage.engine.Step(1.0 / 60);
        }
    }
    FUZZ_CHECK(scripts::Overrides::Empty());
    if (root.Alive()) root.Destroy();
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Patch)
