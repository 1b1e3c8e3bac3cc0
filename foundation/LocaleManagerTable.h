#pragma once

#include <QString>
#include <array>
#include <map>

// The numbered texts as read from the bundled table (resources/texts/texts.json): per id,
// the text in each language, in the order Japanese, English, Korean.
class LocaleManagerTable {
public:
    using Texts = std::array<QString, 3>;

    // Loaded once, on first use, from the resources folder; empty when the file is missing
    // or malformed (traced).
    static const LocaleManagerTable& shared();
    static LocaleManagerTable fromJson(const QByteArray& json);

    // Null for an id the table does not hold.
    QString text(int textId, int language) const;
    bool contains(int textId) const { return texts_.count(textId) != 0; }
    size_t size() const { return texts_.size(); }

private:
    std::map<int, Texts> texts_;
};
