/*
 * Translates between transition types and their names through one table that both lookups scan.
 */
#include "platform/anim/Transition.h"

#include <array>
#include <utility>

namespace platform {

namespace {
// The size must equal the number of rows: too small does not compile, and too large leaves rows
// with a null name.
const std::array<std::pair<TransitionType, const char*>, 7> kNames{{
    {TransitionType::Fade, "fade"},
    {TransitionType::Push, "push"},
    {TransitionType::MoveIn, "moveIn"},
    {TransitionType::Reveal, "reveal"},
    {TransitionType::Cube, "cube"},
    {TransitionType::PageCurl, "pageCurl"},
    {TransitionType::PageUnCurl, "pageUnCurl"},
}};
}  // namespace

QString Transition::typeName(TransitionType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) return QString::fromLatin1(name);
    }
    return QString();
}

TransitionType Transition::typeFromName(const QString& name, bool* known) {
    for (const auto& [value, text] : kNames) {
        if (name == QLatin1String(text)) {
            if (known) *known = true;
            return value;
        }
    }
    // Fade is also a valid answer, so only known tells an unrecognised name from "fade".
    if (known) *known = false;
    return TransitionType::Fade;
}

}  // namespace platform
