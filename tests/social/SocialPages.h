#pragma once
// What the social page tests share: the scripted page fixture with the chat and friend tuning,
// and nodes found by path whether active or not.

#include <string>
#include <string_view>

#include "../support/ScriptedPages.h"
#include "framework/ui/PageRegistry.h"
#include "social/SocialRows.h"

namespace scripts::social_test {

using page_test::PackedAssets;

class PageFixture : public page_test::ScriptedPageFixture {
protected:
    void SetUp() override {
        RegisterUiComponents();
        ScriptedPageFixture::SetUp();
        config.setup->worldChannelChatTime = 10;
        config.setup->maxFriend = 30;
    }

    // The next request, read as M; null when another one came.
    template <class M>
    Ref<M> Next() {
        return NextAs<M>();
    }
    // A node at a path below `node`, active or not.
    static engine::Node At(engine::Node node, std::string_view path) { return social::Path(node, path); }
    static std::string Text(engine::Node page, std::string_view path) {
        return UniTransform::GetText(social::Path(page, path));
    }
};

}  // namespace scripts::social_test
