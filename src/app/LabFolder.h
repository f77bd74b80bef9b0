#pragma once

#include <string>

namespace app {

// The lab's own data folder, $TMPDIR/skater-lab-XXXXXX, removed with everything in it. It
// holds a "pid" file naming the lab's process, so that a later lab can tell the folder of a
// lab that was killed outright from one still playing.
class LabFolder {
public:
    LabFolder() = default;
    LabFolder(const LabFolder&) = delete;
    LabFolder& operator=(const LabFolder&) = delete;
    ~LabFolder() { Remove(); }

    bool Make(std::string& error);
    void Remove();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Removes the lab folders of this user whose lab process has gone (a lab killed by a signal
// it cannot catch leaves its folder behind). Returns how many it removed.
int RemoveStaleLabFolders();

} // namespace app
