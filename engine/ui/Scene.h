#pragma once
// Drawing the scene. The world comes first (through the main camera), then each canvas in
// order of its sorting order, then overlay texts in screen space. The painter draws a
// frame only when something visible changed, the window was resized or exposed, or a
// screenshot is wanted; a still screen draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;
class World;
struct NodeData;

// Top-level canvas nodes in drawing order.
std::vector<NodeData*> CanvasRoots(const World& w);

struct DrawStats {
    int quads{};
    int drawCalls{};
    int dropped{};
    uint32_t frame{};  // the number that the nodes drawn were stamped with; 0 without a renderer
    bool part{};       // only the part of the canvas that changed was redrawn
    int parts{};       // in that many rectangles, none overlapping another
};

// Draws everything once; with a null renderer only walks and counts. Given `from`, a canvas
// picture that hides the whole canvas (found by the painter's walk this frame), nothing drawn
// before it is drawn. Each node drawn notes what it put on screen (NodeData::drawnFrame).
DrawStats DrawScene(World& w, Renderer* renderer, const NodeData* from = nullptr);

// The painter draws a frame when what is on screen changed by a visible amount. A picture that
// moved by less than a pixel of the window since the frame that last drew it waits, as long as
// it keeps moving, until its movement adds up to a pixel, or another change draws a frame, or it
// stops; it is always drawn where it is then. Any other change of what a picture shows (its
// texture, its colour, its children) draws at once.
//
// A frame costs what changed: when the output keeps the last frame (Renderer::Retains), a frame
// whose changes lie within part of the canvas redraws that part only, where each changed
// picture was and where it is: a rectangle around each change, those that overlap or nearly
// touch merged into one. A change of everything, a resize, a screenshot or Invalidate
// draws the whole frame.
class Painter {
public:
    explicit Painter(Engine& engine);
    void SetRenderer(Renderer* r);
    Renderer* GetRenderer() const { return renderer_; }
    // Draws on the next Draw phase even when nothing changed.
    void Invalidate() { force_ = true; }
    // Writes the next drawn frame to a PNG file.
    void RequestShot(std::string path);
    bool DrawIfNeeded();
    long long FramesDrawn() const { return drawn_; }
    // The nodes whose changes in the last Draw phase could be seen, whether they drew a frame or
    // wait for a pixel's movement: what moves or changes on screen, for tools that tell which.
    std::vector<Node> SeenChanges() const;
    DrawStats LastStats() const { return stats_; }
    glm::vec4 background{0.09f, 0.08f, 0.07f, 1};
    glm::vec4 bars{0, 0, 0, 1};

    // Screen-space text for this frame only (a frame-rate read-out): rectangle from the
    // screen's top-left corner in real pixels.
    void OverlayText(std::string text, int x, int y, int size, glm::vec4 color);

private:
    struct Overlay {
        std::string text;
        int x, y, size;
        glm::vec4 color;
        bool operator==(const Overlay&) const = default;
    };
    Engine& engine_;
    Renderer* renderer_{};
    uint64_t lastVersion_{0};
    // Nodes changed before the frame last drawn that were covered where they lay in it.
    std::vector<uint64_t> covered_;
    // Nodes that moved by less than a pixel since the frame last drawn, and that frame's number.
    struct Waiting {
        uint32_t slot;
        uint64_t id;
    };
    std::vector<Waiting> waiting_;
    std::vector<Waiting> seen_;  // see SeenChanges
    uint32_t lastFrame_{};
    bool lastChangedAll_{};  // the frame last drawn was drawn for a change of everything
    // A copy of all beneath the page drawn last, kept by the renderer: the page's id, and the
    // frame it was last good for.
    uint64_t keptFor_{};
    uint32_t keptFrame_{};
    // Draws only `top`, the page drawn last, over the copy of what lies beneath it, when every change
    // that can be seen lies within it; false, drawing nothing, otherwise. `sights` tells of each
    // mark whether it can be seen (0), is hidden wherever it lies (1) or covered (2).
    bool DrawOver(const NodeData* top, const std::vector<World::Touch>& touched,
                  const std::vector<uint8_t>& sights);
    // Ends a frame drawn by either path: sends what is batched, writes the shots asked for,
    // shows the frame and counts it.
    void FinishFrame();
    bool force_{true};
    long long drawn_{0};
    std::vector<std::string> shots_;
    std::vector<Overlay> overlay_, lastOverlay_;
    DrawStats stats_;
};

}  // namespace engine
