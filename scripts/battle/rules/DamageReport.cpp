/*
 * Keeps a fight's running damage per dealer and per side, and turns fight figures into shown or
 * reported values. Only Add changes state; the functions in battle work from their arguments
 * alone. Float amounts are rounded and saturated before becoming integers, and BossHpText passes
 * both HP values through ShownAmount.
 */
#include "battle/rules/DamageReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scripts {

void DamageReport::Add(battle::RoleGroup group, const Ref<DBUserHero>& hero, float amount) {
    const float a = std::fabs(amount);
    DamageDetail* line = nullptr;
    // A null hero matches no line, so each such call appends a new one.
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
    // The cut lies just under 2^63, about 9.22e18, so the cast below stays in range.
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
    // Capping before the cast keeps a huge ratio within int; 45 of 60 gives 4.5, so picture 4.
    return std::clamp(static_cast<int>(std::min(steps, 5.0)), 0, 5);
}

glm::vec2 MerchantTarget(float canvasWidth, int r1, int r2) {
    const int h = static_cast<int>(std::floor(canvasWidth / 2));
    // At width 1920, h is 960 and an r1 of 0 gives x = -9.1.
    return {static_cast<float>(50 - h + r1) / 100.0f, -1.0f - static_cast<float>(r2) / 100.0f};
}

}  // namespace battle
}  // namespace scripts
