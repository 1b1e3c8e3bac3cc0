/*
 * Turns printf-style calls into single text lines and hands each to an installed sink or, without
 * one, to stderr. Both entry points build their text first and then meet in writeLine, which holds
 * the mutex it shares with setSink while it delivers. The quiet flag silences stderr alone; a sink
 * still gets each line.
 */
#include "platform/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Trace::Sink& sinkSlot() {
    static Trace::Sink sink;
    return sink;
}

std::atomic<bool>& quietFlag() {
    static std::atomic<bool> quiet{false};
    return quiet;
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its list, so it gets the copy and args stays fresh for the
    // writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

void Trace::message(const char* function, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    writeLine(std::string(function) + "[" + std::to_string(line) + "]: \"" + text + "\"");
}

void Trace::failed(const char* function, int line) {
    writeLine(std::string(function) + " Failed Line:" + std::to_string(line) + " ");
}

void Trace::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void Trace::setQuiet(bool quiet) { quietFlag() = quiet; }

void Trace::writeLine(const std::string& text) {
    std::lock_guard lock(sinkMutex());
    // The sink runs with the mutex held, so it must not trace or call setSink itself.
    if (sinkSlot()) {
        sinkSlot()(text);
        return;
    }
    if (!quietFlag()) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace platform
