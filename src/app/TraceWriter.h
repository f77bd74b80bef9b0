#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace app {

// Writes the run's trace: one JSON object per frame (after the frame's late calls) and one per
// match event as it happens. Field names are a contract with the tools that read the trace.
class TraceWriter {
public:
    // Opens `path` for writing; false when it cannot be opened.
    bool Open(const std::string& path);
    ~TraceWriter();

    void WriteFrame();

private:
    std::unique_ptr<FILE, int (*)(FILE*)> m_file{nullptr, &std::fclose};
};

} // namespace app
