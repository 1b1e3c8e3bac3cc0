/*
 * Gathers trace lines into a list through a sink that points at this object, which is why the
 * destructor puts an empty sink in its place.
 */
#pragma once

#include <QStringList>

#include "platform/Trace.h"

namespace testing_support {

// Collects the trace lines written while it lives.
class TraceLines {
public:
    TraceLines() {
        platform::Trace::setSink([this](const std::string& line) { lines << QString::fromStdString(line); });
    }
    ~TraceLines() { platform::Trace::setSink({}); }
    bool contains(const QString& part) const {
        for (const QString& line : lines) {
            if (line.contains(part)) return true;
        }
        return false;
    }
    QStringList lines;
};

}  // namespace testing_support
