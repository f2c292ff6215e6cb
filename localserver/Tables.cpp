#include "localserver/Tables.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace localserver {
namespace {

template <class T>
T Read(const std::filesystem::path& folder, const char* name) {
    std::filesystem::path path = folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TableError("数据表无法打开: " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    scripts::JsonError error;
    auto table = scripts::FromJson<T>(text.str(), &error);
    if (!table) throw TableError("数据表无法读取: " + path.string() + ": " + error.Message());
    return *table;
}

void Require(bool ok, const std::filesystem::path& folder, const char* name, const char* what) {
    if (!ok) throw TableError("数据表不完整: " + (folder / name).string() + ": " + what);
}

}  // namespace

Tables Tables::Load(const std::filesystem::path& folder) {
    Tables t;
    t.setup = Read<SetupTable>(folder, "Setup.json");
    Require(t.setup.setup && t.setup.setupFight && t.setup.setupHero && t.setup.setupEquip &&
                t.setup.setupTrial && t.setup.setupActivity,
            folder, "Setup.json", "all six tuning records are needed");
    t.servers = Read<ServerTable>(folder, "Servers.json");
    Require(!t.servers.servers.empty() && !t.servers.serverGroups.empty(), folder, "Servers.json",
            "at least one group and one server are needed");
    t.rules = Read<ServerRules>(folder, "Rules.json");
    Require(t.rules.nickNameMinLength > 0 && t.rules.nickNameMaxLength >= t.rules.nickNameMinLength &&
                t.rules.firstLevelExp > 0,
            folder, "Rules.json", "name lengths and the first level's experience");
    t.veteran = Read<VeteranTable>(folder, "Veteran.json");
    Require(t.veteran.user.str().starts_with("{"), folder, "Veteran.json", "the veteran's user");
    t.mainTasks = Read<MainTaskTable>(folder, "MainTasks.json");
    return t;
}

std::filesystem::path Tables::DefaultFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "data" / "localserver";
        if (std::filesystem::exists(beside / "Setup.json")) return beside;
    }
    return VELKOR_LOCALSERVER_DATA;
}

}  // namespace localserver
