#pragma once
// All game state of the local server: accounts and players, with look-ups, kept as records and
// saved through a Store. Only the thread that runs the server touches it.
//
// A request changes the state in place and is answered only after Commit has saved it; when the
// save fails the change is undone, so nothing is acknowledged that a restart would lose.

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "localserver/Clock.h"
#include "localserver/ServerRecords.h"
#include "localserver/Store.h"
#include "localserver/Tables.h"

namespace localserver {

class State {
public:
    // Reads the save; throws SaveFileError when it cannot. `tables` were read from `tablesFolder`.
    State(Store& store, Tables& tables, std::filesystem::path tablesFolder, Clock& clock, std::uint64_t seed,
          bool veteran);

    const Tables& tables() const { return tables_; }
    // Reads the tables again and puts them in place; on failure the old ones stay and `why` says
    // what is wrong. Records taken from the old tables stay valid.
    bool ReloadTables(std::string* why);
    Clock& clock() { return clock_; }
    // The seeded generator: every random choice of the game comes from it.
    std::mt19937_64& random() { return random_; }
    // The seed it started from, for parts that keep a stream of their own.
    std::uint64_t seed() const { return seed_; }
    bool veteran() const { return veteran_; }

    SavedAccount* Account(int id);
    SavedAccount* AccountByName(std::string_view userName);
    // The account whose current login token this is.
    SavedAccount* AccountByToken(std::string_view token);
    SavedAccount& AddAccount(std::string userName, std::string road);
    // Gives the account a fresh login token and returns it; the previous one stops working.
    std::string NewToken(SavedAccount& account);

    SavedPlayer* Player(int userId);
    SavedPlayer* PlayerOfAccount(int accountId);
    SavedPlayer* PlayerByNickName(std::string_view nickName);
    // A new player for the account, without a role yet (state 1), or with the veteran's role. A
    // resident, whom the server plays, never gets the veteran's start.
    SavedPlayer& AddPlayer(const SavedAccount& account, bool resident = false);
    // Call after changing a player's nickName.
    void Renamed(SavedPlayer& player, std::string_view oldName);

    Refs<scripts::DBFeedBack>& FeedBacks() { return save_->feedbacks; }
    int NextFeedBackId() { return ++save_->lastFeedBackId; }
    int NextPropId() { return ++save_->lastPropId; }
    // Of DBUserEquip, across all players.
    int NextEquipId() {
        if (!save_->hero) save_->hero = std::make_shared<SharedHero>();
        return ++save_->hero->lastEquipId;
    }
    // The single-use gift codes that someone has redeemed.
    List<int>& SpentCodes() { return save_->spentCodes; }

    // Lord experience needed from `level` to the next.
    int NextLevelExp(int level) const;

    // Ends a change. With `keep`, saves the state, and when that fails puts back the last saved
    // state and gives false. Without it, puts back the last saved state: a refusal changes nothing.
    bool Commit(bool keep = true);
    std::string StorePath() const { return store_.Path().string(); }

    const SaveFile& save() const { return *save_; }
    // The same for the controllers that keep server-wide sections (SaveFile::world ...).
    SaveFile& save() { return *save_; }

private:
    void Index();
    void Restore();

    Store& store_;
    Tables& tables_;
    std::filesystem::path tablesFolder_;
    Clock& clock_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    bool veteran_;
    Ref<SaveFile> save_;
    std::unordered_map<int, SavedAccount*> accounts_;
    std::unordered_map<std::string, SavedAccount*> accountsByName_;
    std::unordered_map<std::string, SavedAccount*> accountsByToken_;  // by token hash
    std::unordered_map<int, SavedPlayer*> players_;
    std::unordered_map<int, SavedPlayer*> playersByAccount_;
    std::unordered_map<std::string, SavedPlayer*> playersByName_;
};

}  // namespace localserver
