#pragma once
// PageEmpty: a page with nothing on it and no behaviour of its own.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class PageEmpty final : public UniPage {
    VELKOR_PAGE(PageEmpty);
};

}  // namespace scripts
