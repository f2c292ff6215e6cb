#pragma once
// SceneIndex: the boot scene. It seeds the writable data folder with the packaged resources
// (showing the copy's progress), hands the hot-patch file, when there is one and a loader is set,
// to the loader, and goes on to the login scene. A copy that cannot finish or a patch that fails
// shows its error for 2 s; the login follows all the same.

#include <functional>
#include <istream>
#include <string>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class SceneIndex final : public UniPage {
public:
    static constexpr float kErrorTime = 2.0f;
    // Installs a patch from its open stream; throws on failure. Empty: patches are not loaded.
    using PatchLoader = std::function<void(std::istream& patch)>;
    static void SetPatchLoader(PatchLoader loader);
    static bool HasPatchLoader();
    // The writable platform folder + "/GameLogic.patch.bytes".
    static std::string PatchPath();

protected:
    void Start() override;

private:
    void AfterCopy(const std::string& error);
    void ShowError(const std::string& text);
    void GoLogin();

    VELKOR_PAGE(SceneIndex);
};

// SceneLoading: the page between two game scenes. It loads `scene` and shows the progress in
// `_progress` when the template has one.
class SceneLoading final : public UniPage {
public:
    static std::string scene;

protected:
    void Start() override;

private:
    engine::Node _progress;
    VELKOR_PAGE(SceneLoading, _progress);
};

}  // namespace scripts
