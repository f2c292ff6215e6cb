#pragma once
// PageHero: the player's heroes. The roster on the left (line-up first, then by power), the
// selected hero's figure and details in the middle, and five tabs: information and bonds,
// level-up, skills, star-up, dismissal. Every value comes from the server; the page computes only
// the quoted costs, the candidate lists and the red dots (HeroRules.h).
//
// One roster list is shared by the main list, the dismissal candidates and the star-up scan, and
// each sort reorders it in place: star-up materials are taken from the end of the order last drawn.
// A training reply replaces the one hero it carries; star-up and dismissal replies also drop the
// consumed heroes. A reply is stored when it arrives, so that closing the page during the effects
// that follow loses nothing. The frame and roster are PageHero.cpp, the training tabs
// PageHeroTraining.cpp and the dismissal tab PageHeroSplit.cpp. Main thread only.

#include <optional>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageHero final : public UniPage {
public:
    // The roster reply, drawn (also how tests hand the page a roster).
    void ShowRoster(const MsgGetHeros& reply);
    // Takes a hero of a training reply into the roster and the selection.
    void UpdateHero(const Ref<DBUserHero>& hero);
    // The reply to a dismissal of the heroes `ids` (also how tests hand one).
    void DismissalArrived(const MsgBackHero& reply, const std::vector<int>& ids);
    const Ref<DBUserHero>& SelectedHero() const { return selectedHero; }
    const Refs<DBUserHero>& Heros() const { return heros; }

private:
    // Header, roster, figure and details.
    engine::Node _txtMoney, _txt_exp, _groupExp, _txt_stone, _groupStone, _txt_soul, _groupSoul, _btnAddMoney;
    engine::Node _listHeros, _groupHeros, _model, _groupModel, _eff_updrage;
    engine::Node _txt_name, _txt_power, _txt_level, _group_hero_star, _imgQuality, _img_job, _txtJob;
    engine::Node _groupDesc, _txt_desc, _groupYoke, _list_yoke, _itemYoke, _groupAttribute, _groupInfo,
        _group_hero;
    engine::Node _tab0, _tab1, _tab2, _tab3, _tab4, _txtEmpty;
    // Level-up, skills, stars.
    engine::Node _grouplevelUp, _txt_upgrade_money, _txt_upgrade_exp, _txtMaxLevel, _btnLevelUp0,
        _btnLevelUp1;
    engine::Node _groupSkill, _listSkills, _itemSkill, _imgSkill, _txtSkillLevel, _txtSkillDesc,
        _txtSkillMoney, _txtSkillStone, _btnSkillUp, _btnQuickSkill, _txtMaxSkill;
    engine::Node _groupStar, _txtStarUpInfo, _btnStarUp, _listStarHeros, _txtMaxStar, _groupStarResult,
        _btnRebron;
    // Dismissal.
    engine::Node _groupSplit, _checkQuality0, _checkQuality1, _checkQuality2, _checkQuality3, _listSplit,
        _listSplitHeros, _btnQuickPut, _btnBackHero, _btnOrder, _groupMenu;

    Refs<DBUserHero> heros;
    Refs<DBRoleYoke> yokes;
    Refs<DBUserAction> userActions;
    int soulCount = 0;
    int stoneCount = 0;
    Ref<DBUserHero> selectedHero;
    Ref<DBSkill> selectedSkill;
    int heroSortKind = 0;
    int tab = 0;
    bool drawn = false;
    Refs<DropItem> pendingItems;  // the rewards of a dismissal whose pop-up is still to come

    void Start() override;
    void Destroyed() override;
    void GetData();
    void UpdateInfo();
    void ShowHeros();
    void ShowHero(bool reloadSpine);
    void Select(const Ref<DBUserHero>& hero);
    void ShowYokes();
    void SortHeros();
    std::string GetHeroSort();
    void SetHeroSort(int kind);
    void Leave();
    bool GuideUnfinished() const;

    // Training (PageHeroTraining.cpp).
    void ShowLevelUp();
    void ShowSkills();
    void ShowSkill();
    void ShowStarUpInfo();
    void ShowStartResult(const DBUserHero& oldHero, const DBUserHero& newHero);
    void StarUp(const std::vector<int>& ids);
    void PlayLevelUpEffect();
    void CheckHint();
    void AfterTraining(const Ref<DBUser>& user, const Ref<DBUserHero>& hero);
    // After one skill or all of them went up a level: the stones left, the page and the toast.
    void AfterSkillUp(int stones, const Ref<DBUser>& user, const Ref<DBUserHero>& hero);

    // Dismissal (PageHeroSplit.cpp).
    void RestoreQualityBoxes();
    void ShowSplitHeros();
    void PushHero(const Ref<DBUserHero>& hero);
    void ClearSplit();
    void UpdateSplitTitle();

    void ClickTab(const TouchEvent& e);
    void ClickBtnBack();
    void ClickBtnTeam();
    void ClickBtnAddMoney();
    void ClickBtnLevelUp(const TouchEvent& e);
    void ClickBtnSkillUp();
    void ClickBtnQuickSkill();
    void ClickBtnStarUp();
    void ClickBtnRebron();
    void ClickBtnCloseStarResult();
    void ClickCheckQuality(const TouchEvent& e);
    void ClickBtnQuickPut();
    void ClickBtnBackHero();
    void ClickBtnOrder();
    void ClickMenu(const TouchEvent& e);
    void EventUpdateMyInfo();

    VELKOR_PAGE(PageHero, _txtMoney, _txt_exp, _groupExp, _txt_stone, _groupStone, _txt_soul, _groupSoul,
                _btnAddMoney, _listHeros, _groupHeros, _model, _groupModel, _eff_updrage, _txt_name,
                _txt_power, _txt_level, _group_hero_star, _imgQuality, _img_job, _txtJob, _groupDesc,
                _txt_desc, _groupYoke, _list_yoke, _itemYoke, _groupAttribute, _groupInfo, _group_hero, _tab0,
                _tab1, _tab2, _tab3, _tab4, _txtEmpty, _grouplevelUp, _txt_upgrade_money, _txt_upgrade_exp,
                _txtMaxLevel, _btnLevelUp0, _btnLevelUp1, _groupSkill, _listSkills, _itemSkill, _imgSkill,
                _txtSkillLevel, _txtSkillDesc, _txtSkillMoney, _txtSkillStone, _btnSkillUp, _btnQuickSkill,
                _txtMaxSkill, _groupStar, _txtStarUpInfo, _btnStarUp, _listStarHeros, _txtMaxStar,
                _groupStarResult, _btnRebron, _groupSplit, _checkQuality0, _checkQuality1, _checkQuality2,
                _checkQuality3, _listSplit, _listSplitHeros, _btnQuickPut, _btnBackHero, _btnOrder,
                _groupMenu, ClickTab, ClickBtnBack, ClickBtnTeam, ClickBtnAddMoney, ClickBtnLevelUp,
                ClickBtnSkillUp, ClickBtnQuickSkill, ClickBtnStarUp, ClickBtnRebron, ClickBtnCloseStarResult,
                ClickCheckQuality, ClickBtnQuickPut, ClickBtnBackHero, ClickBtnOrder, ClickMenu,
                EventUpdateMyInfo);
};

}  // namespace scripts
