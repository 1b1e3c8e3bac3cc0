/*
 * Keeps a process-wide map from font names to installed families, guarded by one mutex. Lookups
 * add unknown names to the map, so reading can also write and takes the same lock as setEntry().
 */
#include "platform/view/FontTable.h"

#include <QHash>
#include <mutex>

#include "platform/Trace.h"

namespace platform {

namespace {

std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}

// Callers hold tableLock() for as long as they use the reference or an iterator into it.
QHash<QString, FontTable::Entry>& table() {
    static QHash<QString, FontTable::Entry> entries{
        {"DINEngschriftStd", {"DejaVu Sans", QFont::Normal, QFont::Condensed}},
        {"AppleSDGothicNeo-Bold", {"Noto Sans CJK KR", QFont::Bold}},
        {"AppleSDGothicNeo-Regular", {"Noto Sans CJK KR", QFont::Normal}},
        {"HiraKakuProN-W3", {"Noto Sans CJK JP", QFont::Normal}},
        {"HiraKakuProN-W6", {"Noto Sans CJK JP", QFont::Bold}},
        {"System", {"DejaVu Sans", QFont::Normal}},
        {"System-Bold", {"DejaVu Sans", QFont::Bold}},
        {"Helvetica", {"DejaVu Sans", QFont::Normal}},
        {"Helvetica-Bold", {"DejaVu Sans", QFont::Bold}},
        {"HelveticaNeue", {"DejaVu Sans", QFont::Normal}},
        {"HelveticaNeue-Bold", {"DejaVu Sans", QFont::Bold}},
    };
    return entries;
}

}  // namespace

// Returns a copy, which stays valid when a later insert rearranges the hash.
FontTable::Entry FontTable::lookup(const QString& name) {
    std::lock_guard lock(tableLock());
    auto it = table().constFind(name);
    if (it != table().constEnd()) return *it;
    MX_TRACE("no font entry for %s", qPrintable(name));
    Entry fallback{"DejaVu Sans", QFont::Normal};
    // Storing the fallback means an unknown name is traced only on its first lookup; setEntry()
    // can still replace it.
    table().insert(name, fallback);
    return fallback;
}

void FontTable::setEntry(const QString& name, const Entry& entry) {
    std::lock_guard lock(tableLock());
    table().insert(name, entry);
}

}  // namespace platform
