// The training tabs of the hero page: level-up, skills, star-up and rebirth, and the red dots.

#include <fmt/format.h>

#include <cstdint>
#include <unordered_map>

#include "framework/UniHelper.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniSpine.h"
#include "heroes/HeroNodes.h"
#include "heroes/HeroRules.h"
#include "heroes/hero/PageHero.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

using heronodes::At;

namespace {

// Shows what each kind of training costs, sends the request and folds the reply back into the
// page. The click handlers compare the cached balances or the available copies with the cost, so
// that a shortage ends in a toast without a request. Level-up, skill and rebirth replies pass
// through AfterTraining, which stores the user and the hero before redrawing; star-up does the
// same itself because it also removes the consumed heroes. CheckHint comes after the balances and
// the hero are stored, as it works out the red dots from both. Until the hero setup is loaded,
// costs are computed from a default one.
const DBSetupHero& Tuning() {
    static const DBSetupHero none{};
    const auto& setup = Config::Get().setupHero;
    return setup ? *setup : none;
}

// Without a setup the cap is 0, and ShowSkill then offers no upgrade for a level of 0 or more.
int MaxLevel() {
    return Config::Get().setup ? Config::Get().setup->userMaxLevel : 0;
}

// Writes a cost and colours it red when the balance falls short; a balance equal to the cost
// counts as enough.
void Cost(engine::Node label, std::int64_t cost, std::int64_t have) {
    UniTransform::SetText(label, std::to_string(cost));
    UniTransform::SetColor(label, have < cost ? "#bf4747" : "#FFF9E4");
}

}  // namespace

void PageHero::ShowLevelUp() {
    // A missing user counts as a balance of 0. The selected hero is read unchecked, so callers
    // must have one.
    const Ref<DBUser>& me = Config::Get().me;
    Cost(_txt_upgrade_money, LevelUpMoney(Tuning(), selectedHero->level), me ? me->money : 0);
    Cost(_txt_upgrade_exp, LevelUpExp(Tuning(), selectedHero->level), me ? me->heroExp : 0);
}

// The balances and the new hero are stored before ShowHero, which would otherwise draw the old
// values. The false keeps the figure that is already loaded, since training does not change the
// role.
void PageHero::AfterTraining(const Ref<DBUser>& user, const Ref<DBUserHero>& hero) {
    Manager::UpdateMyInfo(user);
    UpdateInfo();
    UpdateHero(hero);
    ShowHero(false);
}

void PageHero::ClickBtnLevelUp(const TouchEvent& e) {
    if (!selectedHero) return;
    // A button without an index asks for one level; otherwise the index is the number of levels
    // requested.
    int n = e.Index() < 0 ? 1 : e.Index();
    const Ref<DBUser>& me = Config::Get().me;
    // Both checks price the step from the current level only, even when more levels are requested.
    // How far the hero really rose is taken from the reply.
    if (!me || me->money < LevelUpMoney(Tuning(), selectedHero->level)) {
        Manager::Toast("升级武将所需的银币不足。");
        return;
    }
    if (me->heroExp < LevelUpExp(Tuning(), selectedHero->level)) {
        Manager::Toast("升级武将所需的经验不足。");
        return;
    }
    Request(MsgHeroLevelUp{.userHeroId = selectedHero->id, .level = n}, [this](const MsgHeroLevelUp& reply) {
        AfterTraining(reply.user, reply.hero);
        PageServices::PlaySound("sound_level_up");
        PlayLevelUpEffect();
        CheckHint();
    });
}

void PageHero::PlayLevelUpEffect() {
    UniSpine* effect = _eff_updrage.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::技能, "013", 0.8f, true);
    // The animation plays once and frees itself from its own end callback, so the pointer must not
    // be kept beyond that.
    effect->Play("skill", false, [effect] { effect->Free(true); });
}

void PageHero::ShowSkills() {
    UniTransform::ClearChildren(_listSkills);
    _itemSkill.SetActive(false);
    const Refs<DBSkill>& skills = selectedHero->roleData->skillList;
    std::vector<int> levels = SkillLevelList(*selectedHero);
    // The selection is matched by id and then replaced by this hero's own skill object, because
    // the marks and the index search in ShowSkill compare references. A skill this hero lacks
    // leaves the selection empty, and the first skill is taken further down.
    Ref<DBSkill> keep;
    if (selectedSkill)
        for (const auto& s : skills)
            if (s && s->id == selectedSkill->id) keep = s;
    selectedSkill = keep;
    int i = 0;
    for (const auto& skill : skills) {
        int level = i < static_cast<int>(levels.size()) ? levels[i] : 1;
        // Counts empty entries too, so that levels stay aligned with skills: for skills A, empty,
        // C and levels 3, 5, 7, C gets 7. Skills beyond the end of the level list count as level
        // 1.
        ++i;
        if (!skill) continue;
        engine::Node cell = UniTransform::Instantiate(_itemSkill);
        UniTransform::AddChild(_listSkills, cell);
        // The template was hidden above, so its copy has to be switched on.
        cell.SetActive(true);
        UniTransform::SetText(cell.FindChild("level"),
                              skill->type == 2 ? "MAX" : fmt::format("LV.{}", level));
        UniTransform::SetImage(cell.FindChild("kind"),
                               resPath() + fmt::format("skillKind{}", skill->type <= 1 ? skill->type : 2));
        UniTransform::SetImage(cell.FindChild("skill"), "imgs/skill/" + skill->icon.str());
        cell.FindChild("selected").SetActive(false);
        UniTransform::SetData(cell, skill);
        UniTransform::AddClick(cell, [this, skill](const TouchEvent&) {
            selectedSkill = skill;
            ShowSkill();
        });
    }
    if (!selectedSkill && !skills.empty()) selectedSkill = *skills.begin();
    ShowSkill();
    // Wide enough for any levels and cap the server sends.
    std::int64_t sum = 0;
    for (int level : levels) sum += level;
    // With a cap of 60 the limit is 121, which levels of 60, 60 and 1 just reach. The label for
    // fully trained skills and the quick upgrade button exclude each other.
    _txtMaxSkill.SetActive(sum >= 2 * std::int64_t{MaxLevel()} + 1);
    _btnQuickSkill.SetActive(!_txtMaxSkill.ActiveSelf());
}

void PageHero::ShowSkill() {
    if (!selectedSkill) return;
    const DBSkill& skill = *selectedSkill;
    const Refs<DBSkill>& skills = selectedHero->roleData->skillList;
    std::vector<int> levels = SkillLevelList(*selectedHero);
    int index = 0;
    // Finds the position of the selected skill, which is also its place in the level list. If it
    // is not found, the index ends at the size of the skill list.
    for (const auto& s : skills) {
        if (s == selectedSkill) break;
        ++index;
    }
    int level = index < static_cast<int>(levels.size()) ? levels[index] : 1;
    // Moves the selection mark on the existing cells, so choosing a skill does not rebuild the
    // list.
    for (engine::Node cell : _listSkills.Children()) {
        const auto* s = UniTransform::GetData<Ref<DBSkill>>(cell);
        cell.FindChild("selected").SetActive(s && *s == selectedSkill);
    }
    UniTransform::SetImage(_imgSkill.FindChild("skill"), "imgs/skill/" + skill.icon.str());
    UniTransform::SetText(_txtSkillLevel, skill.type == 2 ? "MAX" : fmt::format("LV.{}", level));
    UniTransform::SetText(_txtSkillDesc, SkillText(skill, level, Tuning().heroSkillLevelAddRate));
    const Ref<DBUser>& me = Config::Get().me;
    Cost(_txtSkillMoney, SkillUpgradeMoney(Tuning(), level), me ? me->money : 0);
    UniTransform::SetText(_txtSkillStone, "1");
    // An upgrade takes a single stone, so the label turns red only when none is left.
    UniTransform::SetColor(_txtSkillStone, stoneCount == 0 ? "#bf4747" : "#FFF9E4");
    // Skills of type 2 are shown as "MAX" and have no upgrade; the others can rise until they
    // reach the cap.
    _btnSkillUp.SetActive(skill.type <= 1 && level < MaxLevel());
}

void PageHero::ClickBtnSkillUp() {
    if (!selectedHero || !selectedSkill) return;
    const Refs<DBSkill>& skills = selectedHero->roleData->skillList;
    // The request names the skill by its position in the hero's skill list, not by its id, so
    // empty entries have to be counted here as well.
    int index = 0;
    for (const auto& s : skills) {
        if (s == selectedSkill) break;
        ++index;
    }
    std::vector<int> levels = SkillLevelList(*selectedHero);
    int level = index < static_cast<int>(levels.size()) ? levels[index] : 1;
    const Ref<DBUser>& me = Config::Get().me;
    if (!me || me->money < SkillUpgradeMoney(Tuning(), level)) {
        Manager::Toast("升级技能所需银币不足。");
        return;
    }
    Request(
        MsgHeroUpdrageSkill{.heroId = selectedHero->id, .skillIndex = index},
        [this](const MsgHeroUpdrageSkill& reply) { AfterSkillUp(reply.stoneCount, reply.user, reply.hero); });
}

void PageHero::AfterSkillUp(int stones, const Ref<DBUser>& user, const Ref<DBUserHero>& hero) {
    // The stone count goes in first, because ShowSkills colours the stone cost by it and CheckHint
    // puts it in the purse.
    stoneCount = stones;
    AfterTraining(user, hero);
    PageServices::PlaySound("skill_level_up");
    ShowSkills();
    CheckHint();
    Manager::Toast("武将技能升级成功。");
}

void PageHero::ClickBtnQuickSkill() {
    if (!selectedHero) return;
    Request(MsgQuickHeroSkillUpdrage{.heroId = selectedHero->id},
            [this](const MsgQuickHeroSkillUpdrage& reply) {
                // A count of 0 means nothing was raised, so the page keeps its data and only the
                // toast appears.
                if (reply.updrageCount == 0) {
                    Manager::Toast("没有可升级的技能。");
                    return;
                }
                AfterSkillUp(reply.stoneCount, reply.user, reply.hero);
            });
}

void PageHero::ShowStarUpInfo() {
    UniTransform::ClearChildren(_listStarHeros);
    // Six stars is the top. The list has already been cleared, so at the top only the notice
    // remains and no cost is computed.
    bool top = selectedHero->star >= 6;
    _listStarHeros.SetActive(!top);
    _btnStarUp.SetActive(!top);
    _txtStarUpInfo.SetActive(!top);
    _txtMaxStar.SetActive(top);
    if (selectedHero->star > 5) return;
    int need = StarNeed(Tuning(), selectedHero->star);
    // The cells show the first candidates in the order StarCandidates gives. ClickBtnStarUp asks
    // again with the same roster, so it takes the heroes shown here as long as no sort comes
    // between.
    Refs<DBUserHero> found = StarCandidates(heros, *selectedHero);
    int made = 0;
    for (const auto& h : found) {
        if (made >= need) break;
        ItemHero::Of(Manager::CreateUserHero(_listStarHeros, h))->Show(h);
        ++made;
    }
    // The count shown stops at the need: with 3 needed, 5 copies read as 3/3 with no placeholder,
    // and 1 copy reads as 1/3 followed by two placeholders.
    int have = std::min(static_cast<int>(found.size()), need);
    UniTransform::SetText(_txtStarUpInfo,
                          fmt::format("升星需要消耗<color=#bf4747>{}</color>/{}个相同武将", have, need));
    for (int k = have; k < need; ++k) {
        engine::Node cell = PageServices::LoadTemplate("components/itemHero/itemHero", _listStarHeros);
        // The placeholder borrows the selected hero's picture, since the material must be the same
        // role; its stars and power are hidden because no real hero stands behind it.
        ItemHero::Of(cell)->Show(selectedHero);
        engine::Node level = cell.FindChild("level");
        level.SetActive(true);
        UniTransform::SetText(level, "不足");
        cell.FindChild("stars").SetActive(false);
        cell.FindChild("fight").SetActive(false);
        // A missing copy is drawn in grey, so that it reads as a place still to fill.
        UniTransform::SetGray(cell.FindChild("img"), true);
    }
}

void PageHero::ClickBtnStarUp() {
    if (!selectedHero) return;
    if (selectedHero->star > 5) {
        Manager::Toast("已经到达最高星级");
        return;
    }
    int need = StarNeed(Tuning(), selectedHero->star);
    std::vector<int> ids;
    bool high = false;
    for (const auto& h : StarCandidates(heros, *selectedHero)) {
        // Stops as soon as the need is met, so no surplus copy is consumed. Ending the loop with
        // fewer ids means there are too few copies.
        if (static_cast<int>(ids.size()) >= need) break;
        ids.push_back(h->id);
        // One material above one star is enough to ask for a second confirmation before the
        // request is sent.
        high = high || h->star > 1;
    }
    if (static_cast<int>(ids.size()) < need) {
        Manager::Toast("武将升星材料不足。");
        return;
    }
    std::string name = selectedHero->roleData->name.str();
    Manager::ShowConfirm(
        fmt::format("作为升星材料的武将将会消失，\n是否消耗{}个[{}]提升星级?", ids.size(), name),
        [this, ids, high] {
            if (high)
                Manager::ShowConfirm("升星材料中包含高星武将,是否继续?", [this, ids] { StarUp(ids); });
            else
                StarUp(ids);
        });
}

void PageHero::StarUp(const std::vector<int>& ids) {
    // A copy by value, kept until the reply, so that the result dialog can still show the old
    // attributes once the hero has been replaced.
    DBUserHero old = *selectedHero;
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    Request(MsgHeroStarUp{.heroId = selectedHero->id, .ids = text},
            [this, old, ids](const MsgHeroStarUp& reply) {
                Manager::UpdateMyInfo(reply.user);
                UpdateInfo();
                if (reply.hero) ShowStartResult(old, *reply.hero);
                UpdateHero(reply.hero);
                // The ids that were sent are the heroes consumed. They have to leave the roster
                // before the redraws below, or ShowStarUpInfo would offer them as material again.
                for (auto it = heros.begin(); it != heros.end();)
                    it = std::find(ids.begin(), ids.end(), (*it)->id) != ids.end() ? heros.erase(it) : it + 1;
                ShowHero(false);
                ShowHeros();
                ShowStarUpInfo();
            });
}

void PageHero::ShowStartResult(const DBUserHero& old, const DBUserHero& now) {
    engine::Node dialog = _groupStarResult.FindChild("dialog");
    engine::Node model = At(dialog, "model");
    UniTransform::SetOpacity(dialog, 0);
    UniTransform::SetOpacity(model, 0);
    UniTransform::Show(_groupStarResult);
    PageServices::PlaySound("star_up");
    UniTransform::Show(dialog);
    // One star fewer than the hero has is lit: 1 star lights none, 3 stars light the first two,
    // and 6 stars light all five.
    for (int i = 1; i <= 5; ++i) At(dialog, fmt::format("stars/star{}", i)).SetActive(i < now.star);
    // Both arrays must keep the same order, because entry k - 1 of each fills line k of the
    // dialog.
    float before[] = {old.att, old.def, old.hp, old.cirt, old.cirtDamage, old.speed, old.hit, old.dodge};
    float after[] = {now.att, now.def, now.hp, now.cirt, now.cirtDamage, now.speed, now.hit, now.dodge};
    for (int k = 1; k <= 8; ++k) {
        UniTransform::SetText(At(dialog, fmt::format("line{}/txt_curr", k)), OneDecimal(before[k - 1]));
        UniTransform::SetText(At(dialog, fmt::format("line{}/txt_to", k)), OneDecimal(after[k - 1]));
    }
    // The attributes above are shown even when the hero carries no role data; only the figure is
    // left out.
    if (now.roleData) {
        UniSpine* spine = model.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::角色,
                                                              now.roleData->fileName.str(), 0.8f, true);
        spine->SetLeft(false);
        // Not every figure has the 胜利 action, so 待机 is the fallback; either one loops while the
        // dialog is open.
        spine->Play(spine->ActionExists(SpineAction::胜利) ? SpineAction::胜利 : SpineAction::待机, true);
    }
    UniTransform::Show(model);
}

void PageHero::ClickBtnCloseStarResult() {
    UniTransform::Hide(_groupStarResult);
}

void PageHero::ClickBtnRebron() {
    if (!selectedHero) return;
    Manager::ShowConfirm(
        fmt::format("武将重生需要花费元宝{}个，\n重生后返还所有培养材料并将武将和技能等级重置为1级，\n武将"
                    "星级将会保留，是否确定重生？",
                    Tuning().rebronNeedDiamod),
        [this] {
            Request(MsgHeroRebron{.userHeroId = selectedHero->id}, [this](const MsgHeroRebron& reply) {
                // Stored before CheckHint, whose skill dots depend on the stones given back.
                stoneCount = reply.stoneCount;
                AfterTraining(reply.user, reply.hero);
                PageServices::PlaySound("sound_level_up");
                CheckHint();
                // The pop-up opens last of the page's updates, once the reset hero and the new
                // balances are already drawn behind it.
                if (PageGetItems* page = PageGetItems::Open()) page->Init(reply.items);
                if (reply.hero && reply.hero->roleData)
                    Manager::Toast("武将" + reply.hero->roleData->name.str() + "已重生。");
            });
        });
}

void PageHero::CheckHint() {
    if (!selectedHero) return;
    const Ref<DBUser>& me = Config::Get().me;
    // One snapshot of the balances serves every cell and tab, so all dots are judged by the same
    // amounts. Without a user the money, experience and level count as 0.
    Purse purse{me ? me->money : 0, me ? me->heroExp : 0, me ? me->level : 0, stoneCount};
    const DBSetupHero& setup = Tuning();
    // Copies per role outside the line-up, so that the star dot of each cell costs no scan.
    std::unordered_map<int, std::vector<int>> benchStars;
    for (const auto& h : heros)
        if (h && h->pos == 0) benchStars[h->roleId].push_back(h->star);
    auto starReady = [&](const DBUserHero& h) {
        if (h.star > 5) return false;
        int count = 0;
        // Only copies with no more stars than the hero itself count as material.
        for (int star : benchStars[h.roleId]) count += star <= h.star ? 1 : 0;
        // A hero outside the line-up was counted among its own copies. With three equal copies on
        // the bench each one sees 3 - 1 = 2, while a hero in the line-up sees all 3.
        if (h.pos == 0) --count;  // not itself
        return count >= StarNeed(setup, h.star);
    };
    for (engine::Node cell : _listHeros.Children()) {
        // Cells without hero data are passed over and keep their dot as it is.
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        if (!h) continue;
        bool ready = LevelUpReady(setup, purse, **h) || SkillReady(setup, purse, **h) || starReady(**h);
        cell.FindChild("hint").SetActive(ready);
    }
    // Worked out once for the tab and both level-up buttons, so their dots agree.
    bool level = LevelUpReady(setup, purse, *selectedHero);
    _tab1.FindChild("hint").SetActive(level);
    _tab2.FindChild("hint").SetActive(SkillReady(setup, purse, *selectedHero));
    _tab3.FindChild("hint").SetActive(starReady(*selectedHero));
    _btnLevelUp0.FindChild("hint").SetActive(level);
    _btnLevelUp1.FindChild("hint").SetActive(level);
    // Takes over the state of the tab's dot, set just above, instead of counting the copies again.
    _btnStarUp.FindChild("hint").SetActive(_tab3.FindChild("hint").ActiveSelf());
}

}  // namespace scripts
