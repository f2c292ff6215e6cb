#include "battle/rules/DamageReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scripts {

void DamageReport::Add(battle::RoleGroup group, const Ref<DBUserHero>& hero, float amount) {
    const float a = std::fabs(amount);
    DamageDetail* line = nullptr;
    for (DamageDetail& d : detail)
        if (d.group == group && d.hero && hero && d.hero->id == hero->id && d.hero->pos == hero->pos)
            line = &d;
    if (line) {
        line->damage += a;
    } else {
        detail.push_back(DamageDetail{group, a, hero});
    }
    if (group == battle::RoleGroup::敌方)
        EnemyTotalDamage += a;
    else
        heroTotalDamage += a;
}

namespace battle {

int CountStars(int heroes, int alive, int roundHeroDie, int time, int roundFinishTime) {
    int star = 1;
    if (heroes - alive <= roundHeroDie) ++star;
    if (time <= roundFinishTime) ++star;
    return star;
}

int ReportedDamage(float amount) {
    if (!std::isfinite(amount)) return 0;
    const double r = std::nearbyint(static_cast<double>(amount));
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

std::int64_t ShownAmount(double amount) {
    if (!std::isfinite(amount)) return 0;
    const double r = std::nearbyint(amount);
    if (r >= 9.2e18) return INT64_MAX;
    if (r <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(r);
}

std::string BossHpText(float hp, float full) {
    const double share = full > 0 ? static_cast<double>(hp / full) * 100 : 0;
    return fmt::format("{}/{}({:.2f}%)", ShownAmount(hp), ShownAmount(full),
                       std::isfinite(share) ? share : 0);
}

int MoneyPile(int time, int limit) {
    if (limit <= 0) return 5;
    const double steps = static_cast<double>(time) / static_cast<double>(limit) * 6;
    return std::clamp(static_cast<int>(std::min(steps, 5.0)), 0, 5);
}

glm::vec2 MerchantTarget(float canvasWidth, int r1, int r2) {
    const int h = static_cast<int>(std::floor(canvasWidth / 2));
    return {static_cast<float>(50 - h + r1) / 100.0f, -1.0f - static_cast<float>(r2) / 100.0f};
}

float NumberHalfWidth(int digits) {
    constexpr float kDigit = 24, kPad = 6;
    return static_cast<float>(std::max(digits, 1)) * kDigit / 2 + kPad;
}

namespace {
constexpr float kLine = 40;  // a settled number's height, with a little air
}  // namespace

glm::vec2 PlaceNumber(std::vector<ShownNumber>& live, glm::vec2 over, float halfWidth, double now,
                      double seconds, int key) {
    static constexpr glm::vec2 kSteps[] = {{0, 0},    {-70, 40},   {70, 40},   {0, 80},  {-70, 120},
                                           {70, 120}, {0, 160},    {-140, 0},  {140, 0}, {-140, 80},
                                           {140, 80}, {-140, 160}, {140, 160}, {0, 200}};
    std::erase_if(live, [now](const ShownNumber& n) { return n.until < now; });
    const auto covered = [&](glm::vec2 at) {
        float area = 0;
        for (const ShownNumber& n : live) {
            const float w = std::min(at.x + halfWidth, n.at.x + n.halfWidth) -
                            std::max(at.x - halfWidth, n.at.x - n.halfWidth);
            const float h = kLine - std::abs(at.y - n.at.y);
            if (w > 0 && h > 0) area += w * h;
        }
        return area;
    };
    glm::vec2 best = over;
    float least = -1;
    for (glm::vec2 step : kSteps) {
        const glm::vec2 at = over + step;
        const float area = covered(at);
        if (least < 0 || area < least) {
            least = area;
            best = at;
        }
        if (area <= 0) break;
    }
    live.push_back({best, halfWidth, now + seconds, key});
    return best;
}

std::vector<int> NumbersUnder(const std::vector<ShownNumber>& live, const ShownNumber& fresh, float scale) {
    std::vector<int> under;
    const float half = fresh.halfWidth * scale, line = kLine * scale;
    for (const ShownNumber& n : live) {
        if (n.key == fresh.key) continue;
        const bool apartX = std::abs(n.at.x - fresh.at.x) >= n.halfWidth + half;
        const bool apartY = std::abs(n.at.y - fresh.at.y) >= (kLine + line) / 2;
        if (!apartX && !apartY) under.push_back(n.key);
    }
    return under;
}

}  // namespace battle
}  // namespace scripts
