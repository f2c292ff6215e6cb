#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include "../support/TempFolder.h"

namespace app_test {

struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("velkor-app") {}
};

}  // namespace app_test
