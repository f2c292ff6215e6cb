/*
 * Reads the touched node's data text and turns it into a number on request.
 */
#include "framework/ui/TouchEvent.h"

#include <charconv>

#include "framework/ui/UniTransform.h"

namespace scripts {

std::string TouchEvent::Data() const {
    return UniTransform::GetDataText(sender);
}

int TouchEvent::Index() const {
    const std::string text = Data();
    int value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" parses as 12 but stops early, so it gives -1.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : -1;
}

}  // namespace scripts
