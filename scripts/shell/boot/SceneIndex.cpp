/*
 * Runs the boot sequence as a chain: Start leads to AfterCopy, at once or when the resource copy
 * reports its end, and AfterCopy leads to GoLogin or ShowError, which both load the login scene.
 * An empty error string stands for success. The patch loader is shared by the whole process and
 * has to be set before AfterCopy runs to take effect. SceneLoading is separate and takes its
 * target from a static string.
 */
#include "shell/boot/SceneIndex.h"

#include <filesystem>
#include <fstream>

#include "engine/tween/Tween.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/patch/HotPatch.h"
#include "shell/update/UniUpdate.h"

namespace scripts {

namespace {
SceneIndex::PatchLoader& Loader() {
    // Built on first use, so a loader can be installed even during static initialisation.
    static SceneIndex::PatchLoader loader;
    return loader;
}
// A path of child names, active or not.
engine::Node At(engine::Node root, std::string_view path) {
    return NodeAt(root, path);
}

}  // namespace

// Read in SceneLoading::Start, so it must be set before that page starts.
std::string SceneLoading::scene;

void SceneIndex::SetPatchLoader(PatchLoader loader) {
    Loader() = std::move(loader);
}

bool SceneIndex::HasPatchLoader() {
    return static_cast<bool>(Loader());
}

std::string SceneIndex::PatchPath() {
    return UniUpdate::PersistentDataPath().string() + "/GameLogic.patch.bytes";
}

void SceneIndex::Start() {
    engine::Node root = GetNode();
    for (const char* path : {"Panel/plate", "Panel/text", "Panel/Image", "Panel/progress"})
        UniTransform::SetActive(At(root, path), false);
    UniTransform::SetText(At(root, "text"), "");
    if (Config::Get().streamingAssetsPath) {
        AfterCopy("");
        return;
    }
    UniHelper::log("开始检测是否复制资源文件");
    // The copy may outlive the scene's page: then it draws nothing and goes nowhere.
    UniUpdate::CopyFiles(
        [root](float fraction) {
            if (!root) return;
            for (const char* path : {"Panel/plate", "Panel/text", "Panel/Image", "Panel/progress"})
                UniTransform::SetActive(At(root, path), true);
            UniTransform::SetProgress(At(root, "Panel/progress"), fraction);
        },
        [this, root](const std::string& error) {
            // `root` is tested before `this` is used, because the page may be gone when the copy
            // ends.
            if (root) AfterCopy(error);
        });
}

void SceneIndex::AfterCopy(const std::string& error) {
    if (!error.empty()) {
        UniHelper::error("资源复制出错", error);
        ShowError("资源复制出错\n" + error);
        return;
    }
    try {
        std::string path = PatchPath();
        // A missing file or an unset loader is no error: either way the login follows.
        if (std::filesystem::exists(path) && Loader()) {
            std::ifstream in(path, std::ios::binary);
            if (!in) throw std::runtime_error("无法打开" + path);
            Loader()(in);
            UniHelper::log(path + "补丁文件已加载。");
        } else {
            UniHelper::log(path + "补丁文件不存在。");
        }
    } catch (const std::exception& e) {
        // Catching by reference keeps the thrown type, so a PatchError still yields its trace;
        // other exceptions give an empty one.
        auto* patch = dynamic_cast<const PatchError*>(&e);
        const std::string trace = patch ? patch->trace() : std::string();
        UniHelper::error("加载补丁出错");
        UniHelper::error(e.what());
        UniHelper::error(trace);
        ShowError(std::string("加载补丁出错\n") + e.what() + "\n" + trace);
        return;
    }
    GoLogin();
}

void SceneIndex::ShowError(const std::string& text) {
    UniTransform::SetText(At(GetNode(), "text"), text);
    UniHelper::SetTimeout([] { UniAsset::LoadScene("login"); }, kErrorTime);
}

void SceneIndex::GoLogin() {
    UniAsset::LoadScene("login");
}

void SceneLoading::Start() {
    engine::KillAllTweens();
    // The local copy lets the progress callback hold the node instead of this page.
    engine::Node progress = _progress;
    UniAsset::LoadSceneAsync(scene,
                             [progress](float fraction) { UniTransform::SetProgress(progress, fraction); });
}

}  // namespace scripts
