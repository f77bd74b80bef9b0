#pragma once

#include "engine/core/OutputFile.h"

#include <cstdint>
#include <string>

namespace app {

// Writes the run's trace: one JSON object per frame (after the frame's late calls) and one per
// match event as it happens. Field names are a contract with the tools that read the trace.
// A write that fails (a full disk) is reported once; the run goes on.
class TraceWriter {
public:
    // Opens `path` for writing; false when it cannot be opened.
    bool Open(const std::string& path);
    ~TraceWriter();
    // Closes the trace; false when some of it did not reach the file.
    bool Close();

    void WriteFrame();

private:
    void WriteLine(std::string line);
    void ReportWriteFailure();

    engine::OutputFile m_file;
    engine::WriteFailureNotice m_writeFailure;
};

// The trace's frame object for the frame that just ran, as one line of JSON.
std::string TraceFrameLine();
// A hash of that line: the state a recording's check lines hold.
uint64_t TraceStateHash();

} // namespace app
