// The node utilities of UniTransform: tree, transform, sizes, texts, pictures, fades, touch.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniImgNumber.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

namespace {
// Falls back to 1 when no engine is current, so the MoveOnFrame overloads then move at normal
// speed. A scale of 0 makes their step zero.
float TimeScale() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->TimeScale() : 1.f;
}
}  // namespace

// The whole vector is read, one component replaced and the vector written back, so the other two
// axes keep their values. `axis` is 0, 1 or 2 for x, y, z and is not checked here. `scale` picks
// the scale instead of the position.
void UniTransform::SetAxis(engine::Node node, int axis, float v, bool scale) {
    glm::vec3 p = scale ? node.Scale() : node.Position();
    p[axis] = v;
    scale ? node.SetScale(p) : node.SetPosition(p);
}

void UniTransform::SetAngle(engine::Node node, int axis, float degrees) {
    glm::vec3 r = node.Rotation();
    r[axis] = degrees;
    node.SetRotation(r);
}

// ----- tree ---------------------------------------------------------------------------------

engine::Node UniTransform::Create() {
    return engine::Node::CreateUI();
}

engine::Node UniTransform::Instantiate(engine::Node node) {
    return node.Clone();
}

// With a dead parent the child keeps the parent it has.
void UniTransform::AddChild(engine::Node node, engine::Node child) {
    if (node.Alive()) child.SetParent(node);
}

// Walks from the last child to the first, so that a child leaving the list does not shift the ones
// still to be visited. The node is tested again in each round because freeing a child may end the
// node itself.
void UniTransform::ClearChildren(engine::Node node) {
    for (int i = node.ChildCount() - 1; i >= 0 && node.Alive(); --i) {
        engine::Node child = node.Child(i);
        if (child.Alive()) Free(child, 0, 0);
    }
}

// Takes out the single child at `index`, in spite of the plural name. The child goes at the end of
// the frame, and not through Free as in ClearChildren. The index is not checked here.
void UniTransform::RemoveChildren(engine::Node node, int index) {
    node.Child(index).DestroyAtFrameEnd();
}

// Recurses up to the root and joins the names on the way back, so a button in a page in a canvas
// gives "canvas/page/button". A dead node gives an empty string.
std::string UniTransform::GetPath(engine::Node node) {
    if (!node.Alive()) return "";
    engine::Node parent = node.Parent();
    if (!parent.Alive()) return node.Name();
    return GetPath(parent) + "/" + node.Name();
}

void UniTransform::ToCenter(engine::Node node, bool active) {
    node.SetActive(active);
    node.SetPosition({0, 0, 0});
}

// ----- sizes and order ----------------------------------------------------------------------

glm::vec3 UniTransform::GetUISize(engine::Node node) {
    if (!node.Alive()) return {};
    // Even this read may change the node: one without a rect is given one first, so that there is
    // a size to return.
    if (!node.HasRect()) node.AddRect();
    glm::vec2 s = node.Size();
    return {s.x, s.y, 0};
}

void UniTransform::SetUISize(engine::Node node, float width, float height) {
    if (!node.Alive()) return;
    if (!node.HasRect()) node.AddRect();
    node.SetSize({width, height});
}

void UniTransform::SubZIndex(engine::Node node) {
    node.SetSiblingIndex(node.SiblingIndex() - 1);
}

void UniTransform::AddZindex(engine::Node node) {
    node.SetSiblingIndex(node.SiblingIndex() + 1);
}

// A higher sibling index lies further in front, so the last place is ChildCount() - 1. A node
// without a living parent has no siblings to pass and stays as it is.
void UniTransform::BringToFront(engine::Node node) {
    engine::Node parent = node.Parent();
    if (parent.Alive()) node.SetSiblingIndex(parent.ChildCount() - 1);
}

void UniTransform::SendToBack(engine::Node node) {
    node.SetSiblingIndex(0);
}

// Unlike the sibling helpers above, this sets the order of a sorting group, from the height of the
// node: the lower it stands, the higher its order. At y = 1.239 the product 123.9 is cut to 123
// and the order is -123; at y = -0.5 it is 50. The cut means that nodes less than 0.01 apart can
// share an order. It must be called again after the node moves.
void UniTransform::SetZIndex(engine::Node node) {
    if (auto* group = node.GetOrAdd<engine::SortingGroup>())
        group->SetOrder(-static_cast<int>(std::trunc(node.Position().y * 100)));
}

// ----- texts --------------------------------------------------------------------------------

std::string UniTransform::GetText(engine::Node node) {
    // A label wins over an input field when a node has both. SetText tests in the same order, so a
    // read returns what was written.
    if (auto* label = node.Get<engine::Label>()) return label->Text();
    if (auto* field = node.Get<engine::InputField>()) return field->Text();
    return "";
}

void UniTransform::SetText(engine::Node node, std::string_view text) {
    if (auto* label = node.Get<engine::Label>()) {
        label->SetText(text);
    } else if (auto* field = node.Get<engine::InputField>()) {
        field->SetText(text);
    }
}

void UniTransform::SetImgText(engine::Node node, std::string_view path, std::int64_t number) {
    if (!node.Alive()) return;
    if (auto* digits = node.GetOrAdd<UniImgNumber>()) digits->SetNumber(path, number);
}

// Turns every character into a sprite tag for a label that draws its text with pictures: "1:3"
// becomes "<sprite=1><sprite=10><sprite=3>". The result goes through SetText, so GetText
// afterwards returns the tags and not the plain text.
void UniTransform::SetTextMesh(engine::Node node, std::string_view text) {
    if (!node.Alive()) return;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // One character: a UTF-8 sequence is passed on whole.
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence. The tests must run from the highest
        // limit down, since a lead of 0xF0 also passes the two lower ones. ASCII bytes stay at
        // length 1.
        if (lead >= 0xF0) {
            n = 4;
        } else if (lead >= 0xE0) {
            n = 3;
        } else if (lead >= 0xC0) {
            n = 2;
        }
        std::string_view c = text.substr(i, n);
        out += "<sprite=";
        // The colon has no digit of its own to name its sprite, so it takes index 10, after the
        // digits 0 to 9.
        out += c == ":" ? std::string_view("10") : c;
        out += ">";
        // Advances by what was really taken: substr shortens a sequence that is cut off at the end
        // of the text, and `n` would then count too far.
        i += c.size();
    }
    SetText(node, out);
}

// ----- pictures and colours -----------------------------------------------------------------

void UniTransform::SetImage(engine::Node node, std::string_view name) {
    if (!node.Alive()) return;
    engine::SpritePtr sprite = engine::LoadSprite(name);
    // The picture is loaded before the component is touched, so a missing one is only logged: the
    // node keeps its old picture and gains no empty image.
    if (!sprite) {
        engine::Log::Info("{}图片未找到。", name);
        return;
    }
    auto* image = node.GetOrAdd<engine::Image>();
    image->SetSprite(sprite);
    // The name is stored beside the sprite because GetImageName answers from it.
    image->SetSpriteName(std::string(name));
}

std::string UniTransform::GetImageName(engine::Node node) {
    auto* image = node.Get<engine::Image>();
    return image ? image->SpriteName() : std::string();
}

// The counterpart of SetImage for nodes in the world: it fills a SpriteRenderer instead of a UI
// Image. GetSpriteName reads the name back.
void UniTransform::SetSprite(engine::Node node, std::string_view name) {
    if (!node.Alive()) return;
    engine::SpritePtr sprite = engine::LoadSprite(name);
    if (!sprite) {
        engine::Log::Info("{}图片未找到。", name);
        return;
    }
    auto* renderer = node.GetOrAdd<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSpriteName(std::string(name));
}

std::string UniTransform::GetSpriteName(engine::Node node) {
    auto* renderer = node.Get<engine::SpriteRenderer>();
    return renderer ? renderer->SpriteName() : std::string();
}

// The leading "#" is optional: "5e5e5f" and "#5e5e5f" give the same colour. This overload colours
// the label and the image when a node has both.
void UniTransform::SetColor(engine::Node node, std::string_view color) {
    std::string hex = color.starts_with('#') ? std::string(color) : "#" + std::string(color);
    glm::vec4 c = UniHelper::HexToColor(hex);
    if (auto* label = node.Get<engine::Label>()) label->SetColor(c);
    if (auto* image = node.Get<engine::Image>()) image->SetColor(c);
}

// Colours only the label when there is one, and the image otherwise. GetColor looks in the same
// order, so it returns the colour set here.
void UniTransform::SetColor(engine::Node node, glm::vec4 color) {
    if (auto* label = node.Get<engine::Label>()) {
        label->SetColor(color);
    } else if (auto* image = node.Get<engine::Image>()) {
        image->SetColor(color);
    }
}

glm::vec4 UniTransform::GetColor(engine::Node node) {
    if (auto* label = node.Get<engine::Label>()) return label->Color();
    if (auto* image = node.Get<engine::Image>()) return image->Color();
    return {1, 1, 1, 1};
}

// Gray is a look of the image, not a colour, so the tint set by SetColor is not touched. Turning
// it off sets the default UI look, whatever look the image had before. GetGray compares against
// the same material name, so the two must change together.
void UniTransform::SetGray(engine::Node node, bool value) {
    if (auto* image = node.Get<engine::Image>())
        image->SetLook(engine::LookForMaterial(value ? "Custom/ImageGrayShader" : "UI/Default"));
}

bool UniTransform::GetGray(engine::Node node) {
    auto* image = node.Get<engine::Image>();
    return image && image->GetLook() == engine::LookForMaterial("Custom/ImageGrayShader");
}

// Grays the node's own image and recolours the text of its child "txt". The normal text colour is
// the fixed one given here; a colour set earlier on that text is not restored.
void UniTransform::SetButtonGray(engine::Node node, bool value) {
    SetGray(node, value);
    SetColor(node.FindChild("txt"), std::string_view(value ? "#5e5e5f" : "#542B00"));
}

// ----- opacity and fades --------------------------------------------------------------------

float UniTransform::GetOpacity(engine::Node node) {
    auto* group = node.Get<engine::CanvasGroup>();
    return group ? group->Alpha() : 1.f;
}

void UniTransform::SetOpacity(engine::Node node, float opacity) {
    if (auto* group = node.GetOrAdd<engine::CanvasGroup>()) group->SetAlpha(opacity);
}

// A tween of the node for a Show or Hide (UniTransform.cpp): it kills the one still in progress.
UniTweenPtr CreateFade(engine::Node node);

// A Show or Hide ends the one still in progress on the node, so that the later one decides: a
// dialog shown again while it fades out stays. Pages and dialogs open and close in real time: a
// paused fight (time scale 0) must not leave a dialog that it opened transparent, or one that it
// closed on screen, taking every press.
UniTweenPtr UniTransform::Show(engine::Node node) {
    UniTweenPtr t = CreateFade(node);
    t->Sequence()->SetUnscaled(true);
    t->FadeIn(0.3f).Start(false);
    return t;
}

UniTweenPtr UniTransform::Hide(engine::Node node) {
    UniTweenPtr t = CreateFade(node);
    t->Sequence()->SetUnscaled(true);
    // The target is not freed: FadeOut's completion action only deactivates it, so the same node
    // can be shown again later.
    t->FadeOut(0.3f).Start(false);
    return t;
}

// Pops the node in from half size to full size, in real time like Show. SetEase has to follow
// Scale, because it changes only the steps that already exist; OutBack then replaces the linear
// curve and carries the scale a little past 1 before it settles.
void UniTransform::ShowScale(engine::Node node, float time) {
    if (!node.Alive()) return;
    SetScale(node, 0.5f);
    UniTweenPtr t = CreateTween(node);
    t->Sequence()->SetUnscaled(true);
    t->Scale(1, time).SetEase(engine::Ease::OutBack).Start(false);
}

// A full turn is made of two half turns because a rotation step takes the shorter arc: one step
// from 0 to 360 would not move at all. With `time` 2 each half lasts 1 s. Restart begins every
// round at the first step again. The tween comes from Make, so the node does not list it, and the
// returned pointer is the caller's way to end it.
UniTweenPtr UniTransform::RotateLoop(engine::Node node, float time) {
    UniTweenPtr t = UniTween::Make(node);
    t->RotateZ(180, time * 0.5f)
        .RotateZ(360, time * 0.5f)
        .SetLoop(true, engine::LoopType::Restart)
        .Start(false);
    return t;
}

// ----- touch and widgets --------------------------------------------------------------------

void UniTransform::AddClick(engine::Node node, std::function<void(const TouchEvent&)> cb, bool scale) {
    auto* button = node.GetOrAdd<UniButton>();
    if (!button) return;
    // Each call replaces the callback and the press scale set before, so a node has one click
    // action at a time.
    button->onClick = std::move(cb);
    button->clickScale = scale;
}

// Only the node's own image stops taking touches. Images of its children still take theirs, and a
// node without an image is left as it is.
void UniTransform::Lock(engine::Node node) {
    if (auto* image = node.Get<engine::Image>()) image->raycastTarget = false;
}

void UniTransform::UnLock(engine::Node node) {
    if (auto* image = node.Get<engine::Image>()) image->raycastTarget = true;
}

void UniTransform::PlayAnimation(engine::Node node) {
    if (auto* anim = node.Get<engine::Animator>()) anim->Play();
}

void UniTransform::StopAnimation(engine::Node node) {
    if (auto* anim = node.Get<engine::Animator>()) anim->Stop();
}

void UniTransform::SetProgress(engine::Node node, float value) {
    if (auto* slider = node.Get<engine::Slider>()) slider->SetValue(value);
}

float UniTransform::GetProgress(engine::Node node) {
    auto* slider = node.Get<engine::Slider>();
    return slider ? slider->Value() : 0.f;
}

// One frame's step along `rotation`, in degrees counted from +x toward +y. `speed` is in units per
// call and not per second: at rotation 90, speed 5 and time scale 2 the node rises by 10. Call it
// once a frame.
void UniTransform::MoveOnFrame(engine::Node node, float rotation, float speed) {
    const float a = rotation / 180 * std::numbers::pi_v<float>;
    const float scale = TimeScale();
    glm::vec3 p = node.Position();
    p.x += scale * std::cos(a) * speed;
    p.y += scale * std::sin(a) * speed;
    node.SetPosition(p);
}

// One frame's step toward `target`; returns the distance still left, and 0 once the node has
// arrived, so a caller can use the result to stop.
float UniTransform::MoveOnFrame(engine::Node node, glm::vec3 target, float speed) {
    glm::vec3 p = node.Position();
    // This angle goes straight into cos and sin, so it is in radians, unlike the degrees of the
    // other overload.
    const float a = UniHelper::GetAngle(p, target);
    const float scale = TimeScale();
    p.x += scale * std::cos(a) * speed;
    p.y += scale * std::sin(a) * speed;
    const float d = glm::distance(p, target);
    // The distance is measured after the step, and a rest no longer than `speed` is covered at
    // once, so the node cannot swing around the target. From 12 away at speed 5 and time scale 1,
    // the first call leaves 7 and returns 7; the second would leave 2, so it lands on the target
    // and returns 0.
    if (d <= speed) {
        node.SetPosition(target);
        return 0;
    }
    node.SetPosition(p);
    return d;
}

}  // namespace scripts
