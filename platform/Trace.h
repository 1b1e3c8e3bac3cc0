#pragma once

#include <functional>
#include <string>

namespace platform {

// One console line per trace, "function[line]: "message"", or "function Failed Line:N ".
class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void message(const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void failed(const char* function, int line);

    // Tests capture the lines; an empty sink restores the console.
    static void setSink(Sink sink);
    static void setQuiet(bool quiet);

private:
    static void writeLine(const std::string& text);
};

}  // namespace platform

#define MX_TRACE(...) ::platform::Trace::message(__func__, __LINE__, __VA_ARGS__)
#define MX_TRACE_FAILED() ::platform::Trace::failed(__func__, __LINE__)
