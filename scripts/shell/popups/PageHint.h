#pragma once
// PageHint: the tooltip page. A transparent page over the whole screen with four prepared boxes
// (equipment, plain text, reward or prop, hero), one of which is filled and placed beside the tap
// point; a tap anywhere closes it. Callers open it with Open() and call one Show operation at once;
// the page fades in on its first frame with the box already filled.
//
// Positions are tap positions as the click event carries them (canvas coordinates, origin at the
// centre); only x and y count. A box's reference point is the middle of its top edge. SetPos keeps
// the tapped cell in sight: the box stands 4 units above the cell when it fits under the top of
// the screen, else 4 units below it when it fits above the bottom, else beside it on the side
// with room. Above or below, it reaches 60 units past the tap on the side of the nearer screen
// edge and the rest of its width towards the middle. It always stays 20 units inside the screen's
// edges. The cell is the node given to Beside() before the Show call; without one, a cell-sized
// square around the tap stands for it. A worn piece to compare stands in a second box 340 units
// left of the first, or right of it when the left one would cover the cell.
//
// The equipment box is filled by the equipment-info panel of the heroes' pages, through
// Manager::Hooks::equipInfo; until that is wired, the box shows the piece's cell, name and description.
// Main thread only.

#include <glm/vec3.hpp>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

class PageHint final : public UniPage {
public:
    // The open tooltip page, or a fresh one (opened transparent) when none is open or the open one
    // is closing.
    static PageHint* Open();

    void ShowEquip(const Ref<DBUserEquip>& equip, glm::vec3 position, bool showButton,
                   const Ref<DBUserEquip>& compareEquip, const Refs<DBUserEquip>& bodyEquips);
    void ShowHero(const Ref<DBUserHero>& hero, glm::vec3 position);
    void ShowItem(const Ref<DBItem>& item, glm::vec3 position);
    void ShowItem(const Ref<DBUserProp>& item, glm::vec3 position);
    void ShowHintText(const std::string& text, glm::vec3 position);
    void SetPos(glm::vec3 position, engine::Node group);
    // The tapped cell that the next box keeps clear of; returns this page, for the Show call.
    PageHint* Beside(engine::Node cell);

    // Fades out and frees the page; from then on it no longer counts as open.
    void Close();
    bool Closing() const { return closing_; }

private:
    engine::Node _groupEquip, _group_hint, _group_item, _groupHero;
    bool closing_ = false;
    engine::Node cell_;

    void Created() override;
    void Start() override;
    void BindClose();
    void FillEquip(engine::Node group, const Ref<DBUserEquip>& equip, bool showButton,
                   const Refs<DBUserEquip>& bodyEquips);
    void FillItemTexts(std::string_view name, std::string_view kind, std::string_view des);

    VELKOR_PAGE(PageHint, _groupEquip, _group_hint, _group_item, _groupHero);
};

}  // namespace scripts
