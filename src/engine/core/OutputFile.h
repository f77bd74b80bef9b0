#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A file the program writes as it runs (a trace, a log, an analytics line) that notices when
// its data does not reach the disk: a full disk, a removed device, a closed pipe. stdio buffers
// writes, so a failure may only show at a later write, a flush or the close; each of them
// reports it. The file stays usable: a later write is tried again.
class OutputFile {
public:
    // Who chose the path decides how it is opened.
    enum class Place {
        Named,      // named by the user: may be a link, made with the usual permissions
        DataFolder, // one of the game's own files: never through a link, private to the user
    };
    // Opens `path` for writing, `mode` "w" (truncate) or "a" (append); false when it cannot.
    bool Open(const std::string& path, const char* mode, Place place = Place::Named);
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }

    // Each returns false when this or an earlier buffered write did not reach the file.
    bool Write(std::string_view text);
    bool Flush();
    bool Close();

    // Why the last failure happened ("No space left on device").
    std::string LastError() const;

private:
    bool Check(bool succeeded);

    std::unique_ptr<FILE, int (*)(FILE*)> m_file{nullptr, &std::fclose};
    std::string m_path;
    int m_errno = 0;
};

// Says once, through `report`, that a file cannot be written; the caller keeps going.
class WriteFailureNotice {
public:
    template <class Report> void ReportOnce(const OutputFile& file, Report report) {
        if (!m_reported) {
            m_reported = true;
            report("cannot write " + file.Path() + " (" + file.LastError() + ")");
        }
    }
    bool Reported() const { return m_reported; }

private:
    bool m_reported = false;
};

} // namespace engine
