/*
 * Builds the game state from the store's save and keeps maps of raw pointers into its records.
 * `save_` owns the accounts and players, and Index rebuilds the maps when that object is loaded or
 * replaced. A request finds records through the maps, changes them in place and ends with Commit,
 * which writes the save or goes back to the store's last text. Going back makes new records, so
 * pointers and references taken before it must be looked up again.
 */
#include "localserver/State.h"

#include <boost/json.hpp>

#include <cmath>
#include <stdexcept>

#include "localserver/Crypto.h"
#include "localserver/Equips.h"
#include "localserver/Heroes.h"
#include "localserver/Rewards.h"

namespace localserver {
namespace {

// The record under `key` of one of the state's indexes, or null.
template <class Index, class Key>
typename Index::mapped_type Found(const Index& index, const Key& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

State::State(Store& store, Tables& tables, std::filesystem::path tablesFolder, Clock& clock,
             std::uint64_t seed, bool veteran)
    : store_(store),
      tables_(tables),
      tablesFolder_(std::move(tablesFolder)),
      clock_(clock),
      seed_(seed),
      random_(seed),
      veteran_(veteran),
      save_(store.Load()) {
    Index();
    // A first save makes sure the folder takes writes before anyone is told the server is ready.
    if (store_.LastText().empty() && !store_.Save(*save_))
        throw std::runtime_error("存档无法写入: " + store_.Path().string());
}

// The new set is complete before the assignment, so a TableError leaves the old tables as they
// were. `tables_` refers to the caller's object, whose other holders see the change too.
bool State::ReloadTables(std::string* why) {
    try {
        tables_ = Tables::Load(tablesFolder_);
        return true;
    } catch (const TableError& e) {
        if (why) *why = e.what();
        return false;
    }
}

// Entries without a record and players without a user get no look-up. Where two share a key, the
// later one wins.
void State::Index() {
    accounts_.clear();
    accountsByName_.clear();
    accountsByToken_.clear();
    players_.clear();
    playersByAccount_.clear();
    playersByName_.clear();
    for (auto& a : save_->accounts) {
        if (!a) continue;
        accounts_[a->id] = a.get();
        accountsByName_[a->userName.str()] = a.get();
        // An account without a token has an empty hash; leaving it out keeps such accounts from
        // sharing one key.
        if (!a->tokenHash.empty()) accountsByToken_[a->tokenHash.str()] = a.get();
    }
    for (auto& p : save_->players) {
        if (!p || !p->user) continue;
        players_[p->user->id] = p.get();
        playersByAccount_[p->user->accountId] = p.get();
        if (!p->user->nickName.empty()) playersByName_[p->user->nickName.str()] = p.get();
    }
}

SavedAccount* State::Account(int id) {
    return Found(accounts_, id);
}

SavedAccount* State::AccountByName(std::string_view userName) {
    return Found(accountsByName_, std::string(userName));
}

SavedAccount* State::AccountByToken(std::string_view token) {
    if (token.empty()) return nullptr;
    // The index is keyed by hash, since the save keeps no token text.
    return Found(accountsByToken_, Sha256Hex(token));
}

SavedAccount& State::AddAccount(std::string userName, std::string road) {
    auto account = std::make_shared<SavedAccount>();
    account->id = ++save_->lastAccountId;
    account->userName = std::move(userName);
    account->road = std::move(road);
    account->salt = "";
    account->secretHash = "";
    account->tokenHash = "";
    account->platform = "";
    account->createTime = clock_.NowText();
    // The list may move its Refs as it grows, but the account stays where it is, so the raw
    // pointers in the maps hold.
    save_->accounts.push_back(account);
    accounts_[account->id] = account.get();
    accountsByName_[account->userName.str()] = account.get();
    return *account;
}

std::string State::NewToken(SavedAccount& account) {
    // The old hash must leave the index before it is overwritten, or the old token would still
    // find the account.
    if (!account.tokenHash.empty()) accountsByToken_.erase(account.tokenHash.str());
    std::string token = RandomSecret(32);
    account.tokenHash = Sha256Hex(token);
    accountsByToken_[account.tokenHash.str()] = &account;
    return token;
}

SavedPlayer* State::Player(int userId) {
    return Found(players_, userId);
}

SavedPlayer* State::PlayerOfAccount(int accountId) {
    return Found(playersByAccount_, accountId);
}

SavedPlayer* State::PlayerByNickName(std::string_view nickName) {
    return Found(playersByName_, std::string(nickName));
}

SavedPlayer& State::AddPlayer(const SavedAccount& account, bool resident) {
    const bool asVeteran = veteran_ && !resident;
    auto user = std::make_shared<scripts::DBUser>();
    const auto& setup = *tables_.setup.setup;
    user->id = ++save_->lastUserId;
    user->accountId = account.id;
    user->nickName = "";
    user->face = 1;
    user->sex = 0;
    user->level = 1;
    user->nextLevelExp = NextLevelExp(1);
    user->maxHero = "";
    user->phone = "";
    user->ip = "127.0.0.1";
    user->state = 1;
    user->createTime = clock_.NowText();
    user->loginTime = user->createTime;
    user->loginDay = 1;
    user->blacks = "";
    user->lastPayTime = "";
    user->money = setup.regMoney;
    user->diamond = setup.regDiamond;
    user->channel = account.road;
    user->UnFreezingTime = "";
    user->freezingReason = "";

    if (asVeteran) {
        // The veteran's values are laid over the new role member by member.
        boost::json::value base = boost::json::parse(scripts::ToJson(*user));
        boost::json::object& fields = base.as_object();
        boost::json::value veteran = boost::json::parse(tables_.veteran.user.str());
        for (const auto& [key, value] : veteran.as_object()) fields[key] = value;
        std::string prefix =
            fields["nickName"].is_string() ? std::string(fields["nickName"].as_string()) : "";
        // With prefix "Hero" and id 12 the tries are Hero12, Hero12x2, Hero12x3 and so on until
        // one is free.
        std::string name = prefix + std::to_string(user->id);
        // A player may have taken the made name already.
        for (int n = 2; PlayerByNickName(name); ++n)
            name = prefix + std::to_string(user->id) + "x" + std::to_string(n);
        fields["nickName"] = name;
        if (auto veteranUser = scripts::FromJson<scripts::DBUser>(boost::json::serialize(base)))
            user = veteranUser;
        // State 1 means a player without a role, and the veteran has one. His level came from the
        // table, so the experience goal is worked out again.
        user->state = 0;
        user->nextLevelExp = NextLevelExp(user->level);
    }

    auto player = std::make_shared<SavedPlayer>();
    player->user = user;
    player->counters.SetEmpty();
    player->props.SetEmpty();
    player->heroes.SetEmpty();
    player->actions.SetEmpty();
    player->usedCodes.SetEmpty();
    save_->players.push_back(player);
    players_[user->id] = player.get();
    playersByAccount_[user->accountId] = player.get();
    if (!user->nickName.empty()) playersByName_[user->nickName.str()] = player.get();
    if (asVeteran) GiveItems(*this, *player, tables_.veteran.props);
    if (asVeteran) {
        GiveVeteranHeroes(*this, *player);
        // The pieces the veteran's heroes wear count in the power he enters with.
        Equips(*this, *player);
    }
    return *player;
}

// `nickName` must hold the new name already. An empty name, as before a role is made, is not
// indexed.
void State::Renamed(SavedPlayer& player, std::string_view oldName) {
    if (!oldName.empty()) playersByName_.erase(std::string(oldName));
    if (!player.user->nickName.empty()) playersByName_[player.user->nickName.str()] = &player;
}

// The growth is compound: with a first level of 100 and a rate of 20, level 3 needs 100 * 1.2 *
// 1.2 = 144. The cap of 2.0e9 keeps the result within int.
int State::NextLevelExp(int level) const {
    double rate = tables_.setup.setup->userLevelUpValue;
    double value = tables_.rules.firstLevelExp * std::pow(1.0 + rate / 100.0, std::max(0, level - 1));
    return static_cast<int>(std::min(std::nearbyint(value), 2.0e9));
}

bool State::Commit(bool keep) {
    if (keep) {
        if (store_.Save(*save_)) return true;
        Restore();
        return false;
    }
    // Comparing the texts spares a refusal that changed nothing from replacing all records and
    // look-ups.
    if (scripts::ToJson(*save_) != store_.LastText()) Restore();
    return true;
}

void State::Restore() {
    // Ids drawn since the last save are given back, as their counters are part of it; the random
    // generator is not rewound.
    if (auto previous = scripts::FromJson<SaveFile>(store_.LastText())) save_ = previous;
    Index();
}

}  // namespace localserver
