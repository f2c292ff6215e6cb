#pragma once
// UniImgNumber: writes a whole number with one picture per digit, side by side and centred, each
// as wide as its picture (VIP levels; the fight's damage and healing numbers). The digits of a
// sheet "…/NAME" are its sub-pictures NAME_0 to NAME_9; a character whose picture the sheet lacks
// (a minus sign) gets a node without a picture. The node sizes its width to the digits.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace scripts {

class UniImgNumber : public engine::Copyable<UniImgNumber> {
public:
    // Replaces the digits shown with those of `number`, drawn from the sheet at `numResPath`.
    void SetNumber(std::string_view numResPath, std::int64_t number);

    const char* TypeName() const override { return "UniImgNumber"; }

protected:
    void Start() override;
};

}  // namespace scripts
