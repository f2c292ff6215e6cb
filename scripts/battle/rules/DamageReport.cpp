#include "battle/rules/DamageReport.h"

#include <cmath>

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

glm::vec2 MerchantTarget(float canvasWidth, int r1, int r2) {
    const int h = static_cast<int>(std::floor(canvasWidth / 2));
    return {static_cast<float>(50 - h + r1) / 100.0f, -1.0f - static_cast<float>(r2) / 100.0f};
}

}  // namespace battle
}  // namespace scripts
