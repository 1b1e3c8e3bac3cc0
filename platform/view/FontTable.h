#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Which installed family stands in for a font name the code uses: condensed Latin for the
// product's display face, Noto Sans CJK for the Korean and Japanese faces, DejaVu Sans for the
// system font and anything unknown.
class FontTable {
public:
    struct Entry {
        QString family;
        QFont::Weight weight = QFont::Normal;
        int stretch = QFont::Unstretched;
    };

    static Entry lookup(const QString& name);
    // Installs an entry (or replaces one) for a name.
    static void setEntry(const QString& name, const Entry& entry);
};

}  // namespace platform
