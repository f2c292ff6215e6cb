#include "shell/gm/PageGM.h"

#include <SDL.h>
#include <fmt/format.h>

#include <charconv>
#include <string>

#include "shell/Manager.h"

namespace scripts {

namespace {

// Whether the current OpenGL context offers the extension; false without one (the software
// renderer draws no compressed textures at all).
bool HasExtension(const char* name) {
    return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

}  // namespace

std::string PageGM::FormatReport(const bool (&supported)[6]) {
    auto word = [](bool b) { return b ? "True" : "False"; };
    return fmt::format(
        "是否支持ASTC4X4:{}\n是否支持ASTC6X6:{}\n是否支持ASTC12X12:{}\n是否支持ETC:{}\n是否支持ETC2:{}"
        "\n是否支持PVRTC4:{}"
        "\n",
        word(supported[0]), word(supported[1]), word(supported[2]), word(supported[3]), word(supported[4]),
        word(supported[5]));
}

void PageGM::Start() {
    UniTransform::SetActive(_itemRole, false);
    Request(MsgGMGetRoles{}, [this](const MsgGMGetRoles& reply) {
        roles = reply.roles;
        for (const Ref<DBRole>& role : roles) {
            if (!role) continue;
            engine::Node row = _itemRole.Clone(_list_roles);
            row.SetName("role" + std::to_string(role->id));
            row.SetActive(true);
            UniTransform::SetText(row.FindChild("txt"), role->name.str());
            UniTransform::AddClick(
                row, [this, role](const TouchEvent&) { OnRoleListChanged(role); }, true);
        }
        // A server that keeps the developer messages closed sends no template: say so rather than
        // leave an empty list under its tip.
        const bool none = _list_roles.ChildCount() == 0;
        _dialog.FindChild("emptyRoles").SetActive(none);
        _dialog.FindChild("tipRoles").SetActive(!none);
        Show(_dialog);
    });
}

void PageGM::OnRoleListChanged(const Ref<DBRole>& role) {
    if (role) Call(role->id);
}

void PageGM::ClickBtnGMCall() {
    std::string text = UniTransform::GetText(_editRoleId);
    int id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return;
    Call(id);
}

void PageGM::Call(int roleId) {
    Request(MsgGMCall{.roleId = roleId}, [](const MsgGMCall& reply) {
        if (!reply.hero) return;
        auto drop = std::make_shared<DropItem>();
        drop->kind = 2;
        drop->count = 1;
        drop->data = RawJson(ToJson(*reply.hero));
        if (auto& getHero = Manager::GetHooks().getHero) getHero(drop);
    });
}

void PageGM::ClickBtnReload() {
    Request(MsgGMReload{});
    Manager::Toast("服务端数据已重载");
}

void PageGM::ClickBtnCall() {
    const bool supported[6] = {
        HasExtension("GL_KHR_texture_compression_astc_ldr"),
        HasExtension("GL_KHR_texture_compression_astc_ldr"),
        HasExtension("GL_KHR_texture_compression_astc_ldr"),
        HasExtension("GL_OES_compressed_ETC1_RGB8_texture"),
        HasExtension("GL_ARB_ES3_compatibility"),
        HasExtension("GL_IMG_texture_compression_pvrtc"),
    };
    _txtLog.Parent().FindChild("idle").SetActive(false);
    UniTransform::SetText(_txtLog, FormatReport(supported));
}

void PageGM::ClickBtnClose() {
    Free(0.3f);
}

}  // namespace scripts
